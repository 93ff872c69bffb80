#!/usr/bin/env bash
# Takes the README's screenshots from the real program on a private Xvfb.
#   screenshots.sh [path to vardel-cube]   (default: build/vardel-cube)
set -euo pipefail
cd "$(dirname "$0")/.."
app=$(realpath "${1:-build/vardel-cube}")
out=docs/screenshots
mkdir -p "$out"
source tests/e2e/lib.sh
# The solver's tables: the build tree's cache, as the tests use it.
export XDG_CACHE_HOME=${XDG_CACHE_HOME:-$(dirname "$app")/test-cache}

start_xvfb
start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.5
xdotool windowfocus --sync "$main"

# "Drehungen zeigen", the last entry of "Ansicht", the second menu.
read -r mx0 my0 _ _ < <(window_geometry "$main")
xdotool mousemove $((mx0 + 20)) $((my0 + 10)) click 1
sleep 0.4
xdotool key Right
sleep 0.3
xdotool key Up Return
sleep 0.3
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
  # the view turned further, in the middle of a turn: the level-2 scramble
  # taken back plays as 20 turns in 2 s; afterwards it is made again
  xdotool mousemove $((vx + 200)) $((vy + 150)) mousedown 1
  xdotool mousemove $((vx + 150)) $((vy + 110))
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  xdotool key --clearmodifiers ctrl+z
  sleep 0.5
  grab "$view" "$out/view-3d-turning.png"
  sleep 2
  xdotool key --clearmodifiers ctrl+y
  sleep 2.5
  xdotool key --clearmodifiers ctrl+a
  # the "Zugfolge" window, two steps into a sequence
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+t
  moves=$(wait_window "Zugfolge")
  sleep 0.3
  read -r qx qy _ _ < <(window_geometry "$moves")
  xdotool mousemove $((qx + 200)) $((qy + 34)) click 1
  xdotool type --delay 10 "[R U R', D] // Ecken tauschen"
  xdotool key Return
  xdotool type --delay 10 "(M' U)4 x y2"
  for _ in 1 2; do xdotool mousemove $((qx + 111 + 47)) $((qy + 142)) click 1; sleep 0.2; done
  grab "$moves" "$out/move-sequence.png"
  xdotool key --clearmodifiers ctrl+t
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

  # the "Lösung" window: a random state (the command waits for the solver's
  # tables), the solution shown, two of its moves done
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+d ctrl+F4
  for _ in $(seq 600); do
    [ "$(xdotool search --onlyvisible --name '^Vardel Cube$' 2>/dev/null | wc -l)" -eq 1 ] && break
    sleep 0.2
  done
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+r
  solution=$(wait_window "Lösung")
  # beside the about window, which stays on top
  xdotool windowmove --sync "$solution" 860 40
  sleep 0.5
  read -r sx sy sw sh < <(window_geometry "$solution")
  for _ in 1 2; do
    xdotool mousemove $((sx + sw / 4)) $((sy + sh - 20)) click 1
    sleep 0.3
  done
  xdotool mousemove 10 10
  sleep 0.3
  grab "$solution" "$out/solution.png"

  # "Schicht für Schicht", a few moves into its second stage: the window and the net with the stage's pieces framed
  xdotool mousemove $((sx + 140)) $((sy + 65)) click 1
  sleep 1
  for _ in $(seq 9); do
    xdotool mousemove $((sx + sw / 4)) $((sy + sh - 20)) click 1
    sleep 0.2
  done
  xdotool mousemove 10 10
  sleep 0.3
  grab "$solution" "$out/solution-stage.png"
  xdotool windowmove --sync "$solution" 700 40
  # the about window stays on top: out of the net's way
  for w in $(xdotool search --onlyvisible --name "^Vardel Cube v" 2>/dev/null || true); do
    xdotool windowmove "$w" 700 640
  done
  sleep 0.3
  xdotool windowmove --sync "$main" 40 40
  sleep 0.3
  grab "$main" "$out/main-window-stage.png"
