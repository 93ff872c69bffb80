#!/usr/bin/env bash
# The "Lösung" window's methods through the real program on Xvfb: "Schicht für Schicht" stepped move by move frames
# the cross's edges in the net and ends solved; CFOP with "Alle Züge" solves a level-3 scramble.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
export XDG_CACHE_HOME=${VARDEL_TEST_CACHE:-$(dirname "$(realpath "$app")")/test-cache}

start_program "$app"
# Whether cell (cx, cy) of the face grid at (left, top) of the net shows the stage's frame: black just inside its left edge (cells of 30 pixels and a 1-pixel line).
framed() { [ "$(pixel "$1" $(($2 + 3 + 31 * $4)) $(($3 + 17 + 31 * $5)))" = "0,0,0" ]; }
# Whether face 2's four edge cells are framed in a fresh picture of the net, and its corners not.
cross_framed() {
  net_picture "$E2E_TMP/cross.png"
  for cell in "1 0" "0 1" "2 1" "1 2"; do framed "$E2E_TMP/cross.png" 120 225 $cell || return 1; done
  ! framed "$E2E_TMP/cross.png" 120 225 0 0
}
# Whether a fresh picture of the net ($1) shows every face in one colour; a loaded machine may take a while.
solved_within() {
  local file=$1 tries=$(( $2 * 5 ))
  for _ in $(seq "$tries"); do
    net_picture "$file"
    uniform_faces "$file" && return 0
    sleep 0.2
  done
  return 1
}

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+d ctrl+F3
sleep 0.3
net_picture "$E2E_TMP/scrambled.png"
uniform_faces "$E2E_TMP/scrambled.png" && fail "Strg+F3 did not scramble"
xdotool key --clearmodifiers ctrl+r
solution=$(wait_window "Lösung")
sleep 0.3
xdotool windowmove --sync "$solution" 860 100
sleep 0.3
read -r sx sy sw sh < <(window_geometry "$solution")
# "Schicht für Schicht": the second of the three choices near the top
# Face 2's four edge cells are framed while the cross is built; its corners are not. On a loaded
# machine a click that comes while the window is still settling can be lost: it is given again.
shown=0
for _ in 1 2 3; do
  xdotool mousemove $((sx + 138)) $((sy + 65)) click 1
  for _ in $(seq 50); do cross_framed && { shown=1; break; }; sleep 0.2; done
  [ "$shown" = 1 ] && break
done
[ "$shown" = 1 ] || fail "the cross's edges of face 2 are not framed, or a corner is, 10 s after each of three choices of the method"
# more clicks than the longest plan has moves; once solved the button does nothing
for _ in $(seq 180); do
  xdotool mousemove $((sx + sw / 4)) $((sy + sh - 20)) click 1
  sleep 0.02
done
solved_within "$E2E_TMP/layers.png" 10 || fail "stepping through 'Schicht für Schicht' did not solve the cube"
framed "$E2E_TMP/layers.png" 120 225 1 0 && fail "a frame stayed after the last stage"

# CFOP: the third choice, then "Alle Züge"
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+F3
sleep 0.5
net_picture "$E2E_TMP/scrambled2.png"
uniform_faces "$E2E_TMP/scrambled2.png" && fail "the second Strg+F3 did not scramble"
xdotool mousemove $((sx + 258)) $((sy + 65)) click 1
# "Alle Züge" does nothing until the plan is made, and nothing once the cube is solved.
solved=0
for _ in $(seq 20); do
  xdotool mousemove $((sx + sw * 3 / 4)) $((sy + sh - 20)) click 1
  solved_within "$E2E_TMP/cfop.png" 1 && { solved=1; break; }
done
[ "$solved" = 1 ] || fail "'Alle Züge' of CFOP did not solve the cube"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "solution methods: ok"
