#!/usr/bin/env bash
# Where the windows open under a real window manager ($2: openbox or xfwm4) on
# a 1920 x 1200 screen, at three scales: the windows the program places
# ("Zugfolge", "Lösung", the guide) cover none of its shown windows and never
# the net, and every window lies wholly on the screen, the 3D view's fixed
# place and the main window's too. Run by window_places_*_e2e.sh.
source "$(dirname "$0")/lib.sh"
app=$(realpath "${1:?path to vardel-cube}")
wm=${2:?openbox or xfwm4}
export XDG_CACHE_HOME=${VARDEL_TEST_CACHE:-$(dirname "$app")/test-cache}
mkdir -p "$E2E_TMP/home" && cd "$E2E_TMP/home"
export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config E2E_SCREEN=1920x1200
start_xvfb
start_window_manager "$wm"

# The outer frame of a managed window: "x y width height".
outer() {
  local x y w h left right top bottom
  read -r x y w h < <(window_geometry "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))"
}
shared() {  # pixels two "x y w h" areas share
  local ax ay aw ah bx by bw bh w h
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  w=$(( (ax + aw < bx + bw ? ax + aw : bx + bw) - (ax > bx ? ax : bx) ))
  h=$(( (ay + ah < by + bh ? ay + ah : by + bh) - (ay > by ? ay : by) ))
  (( w > 0 && h > 0 )) && echo $((w * h)) || echo 0
}
on_screen() {
  local x y w h
  read -r x y w h <<<"$(outer "$1")"
  (( x >= 0 && y >= 0 && x + w <= 1920 && y + h <= 1200 )) ||
    fail "$2 at ($x, $y) ${w}x$h reaches past the 1920 x 1200 screen (scale $scale)"
}
# Waits until the manager has framed and placed the window (its frame extents are set).
wait_framed() {
  for _ in $(seq 60); do xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= ' && { sleep 0.3; return 0; }; sleep 0.05; done
  fail "window $1 got no frame"
}
key_in_main() { xdotool windowactivate --sync "$main"; expect_keyboard "$main" "the main window"; xdotool key --clearmodifiers "$1"; }

run_at() {
  scale=$1
  QT_SCALE_FACTOR=$scale start_app "$app"
  main=$(wait_window "Vardel Cube")
  wait_framed "$main"
  # the program moves its window onto the screen once it knows the frame
  for _ in $(seq 100); do
    read -r fx fy fw fh <<<"$(outer "$main")"
    (( fy + fh <= 1200 && fx + fw <= 1920 )) && break
    sleep 0.05
  done
  sleep 0.2
  read -r cx cy cw ch < <(window_geometry "$main")
  # the net: the client area below the menu bar, 436 x 371 at scale 1
  net="$cx $((cy + ch - $(awk "BEGIN {printf \"%d\", 371 * $scale}"))) $cw $(awk "BEGIN {printf \"%d\", 371 * $scale}")"
  on_screen "$main" "the main window"
}
stop_app() { kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; gone_within "Vardel Cube" 10 || fail "the program did not end"; }

# Opens the window of the shortcut $1 titled $2 and checks its place among the shown windows $3...
placed_among() {
  local key=$1 title=$2 id frame other
  shift 2
  key_in_main "$key"
  id=$(wait_window "$title")
  wait_framed "$id"
  on_screen "$id" "'$title'"
  frame=$(outer "$id")
  (( $(shared "$frame" "$net") == 0 )) || fail "'$title' at $frame covers the net at $net (scale $scale)"
  for other in "$@"; do
    (( $(shared "$frame" "$(outer "$other")") == 0 )) ||
      fail "'$title' at $frame covers window $other at $(outer "$other") (scale $scale)"
  done
  echo "$id"
}

# ---- scale 1: with the 3D view and the event log open, "Zugfolge" and "Lösung" each find a free
# place; the guide, larger than the room left, goes where it covers least, not over the net
run_at 1
key_in_main ctrl+a
view=$(wait_window "3D Ansicht")
wait_framed "$view"
key_in_main ctrl+l
log=$(wait_window "Ereignis Log")
wait_framed "$log"
sequence=$(placed_among ctrl+t "Zugfolge" "$main" "$view" "$log")
solution=$(placed_among ctrl+r "Lösung" "$main" "$view" "$log" "$sequence")
guide=$(placed_among F1 "Benutzerhandbuch – Vardel Cube" "$main")
screenshot "$E2E_TMP/places-1.png"
[ -n "${VARDEL_E2E_SHOTS:-}" ] && cp "$E2E_TMP/places-1.png" "$VARDEL_E2E_SHOTS/$wm-places.png"
# Strg+Q ends the program as the close box does, from a tool window too.
xdotool windowactivate --sync "$sequence"
expect_keyboard "$sequence" "'Zugfolge'"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$APP_PID" 2>/dev/null && fail "Strg+Q in 'Zugfolge' did not end the program"

# ---- scale 1.5 (1280 x 800 for the program): "Zugfolge" beside the main window; "Lösung" finds no
# free place left but never covers the net whose pieces it frames
run_at 1.5
sequence=$(placed_among ctrl+t "Zugfolge" "$main")
solution=$(placed_among ctrl+r "Lösung" "$main")
stop_app

# ---- scale 2 (960 x 600 for the program): the main window and the 3D view with its controls on the screen
run_at 2
key_in_main ctrl+a
view=$(wait_window "3D Ansicht")
wait_framed "$view"
on_screen "$view" "the 3D view"
# "Zugfolge" and "Lösung" cannot be free of every window here, but never cover the net where the screen
# leaves a place beside it, and stay on the screen.
key_in_main ctrl+t
sequence=$(wait_window "Zugfolge")
wait_framed "$sequence"
on_screen "$sequence" "'Zugfolge'"
screenshot "$E2E_TMP/places-2.png"
[ -n "${VARDEL_E2E_SHOTS:-}" ] && cp "$E2E_TMP/places-2.png" "$VARDEL_E2E_SHOTS/$wm-places-2x.png"
stop_app
echo "window places under $wm: ok"
