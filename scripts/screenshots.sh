#!/usr/bin/env bash
# Takes the README's screenshots from the real program on a private Xvfb.
#   screenshots.sh [path to vardel-cube]   (default: build/vardel-cube)
set -euo pipefail
cd "$(dirname "$0")/.."
app=$(realpath "${1:-build/vardel-cube}")
out=docs/screenshots
mkdir -p "$out"
source tests/e2e/lib.sh

start_xvfb
start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.5
xdotool windowfocus --sync "$main"

# crop one window out of a screenshot of the whole screen
grab() {
  local id=$1 file=$2 x y w h
  read -r x y w h < <(window_geometry "$id")
  screenshot "$E2E_TMP/screen.png"
  convert "$E2E_TMP/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$file"
  echo "screenshots: $file"
}

# a scrambled cube in turn mode
xdotool key --clearmodifiers ctrl+d ctrl+F2
sleep 0.3
grab "$main" "$out/main-window.png"

  xdotool key --clearmodifiers ctrl+e
  grab "$(wait_window "Dreh-Formular")" "$out/turn-dialog.png"
  xdotool key --clearmodifiers ctrl+e
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+l
  grab "$(wait_window "Ereignis Log")" "$out/event-log.png"
  xdotool key --clearmodifiers ctrl+l
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+a
  view=$(wait_window "3D Ansicht")
  # a short drag turns the cube; the release stops it where it is
  read -r vx vy _ _ < <(window_geometry "$view")
  xdotool mousemove $((vx + 200)) $((vy + 150)) mousedown 1
  xdotool mousemove $((vx + 170)) $((vy + 120))
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
  grab "$view" "$out/view-3d.png"
  xdotool key --clearmodifiers ctrl+a
  # the about window through its menu
  xdotool windowfocus --sync "$main"
  read -r mx my _ _ < <(window_geometry "$main")
  # "Hilfe" is the last menu: one step left of the first one
  xdotool mousemove $((mx + 20)) $((my + 10)) click 1
  sleep 0.4
  xdotool key Left
  sleep 0.3
  xdotool key Down Return
  grab "$(wait_window "Vardel Cube v1.0")" "$out/about.png"
