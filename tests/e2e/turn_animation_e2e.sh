#!/usr/bin/env bash
# On a real X server: with "Drehungen zeigen" ticked the 3D window plays a
# scramble as layers turning and comes to rest on the new state; a right-button
# drag on a sticker of the 3D picture turns its layer, a right click does nothing.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_program "$app"
xdotool windowfocus --sync "$main"

# "Drehungen zeigen" is the last entry of "Ansicht", the second menu.
xdotool mousemove $((x + 20)) $((y + 10)) click 1
sleep 0.4
xdotool key Right
sleep 0.3
xdotool key Up Return
sleep 0.3
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+d ctrl+a
view=$(wait_window "3D Ansicht")
# Beside the main window, so the net stays in sight.
xdotool windowmove --sync "$view" 800 201
sleep 0.3
read -r vx vy _ _ < <(window_geometry "$view")
crop() { screenshot "$E2E_TMP/s.png"; convert "$E2E_TMP/s.png" -crop "436x410+$vx+$vy" +repage "$1"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
comes_to_rest() {
  crop "$E2E_TMP/prev.png"
  for _ in $(seq 25); do
    sleep 0.2
    crop "$E2E_TMP/next.png"
    same "$E2E_TMP/prev.png" "$E2E_TMP/next.png" && return 0
    mv "$E2E_TMP/next.png" "$E2E_TMP/prev.png"
  done
  return 1
}
# How many different pictures the view shows in about a second and a half.
pictures_while_playing() {
  local n=1 k
  crop "$E2E_TMP/p0.png"
  for k in 1 2 3 4 5 6 7 8; do
    crop "$E2E_TMP/p$k.png"
    same "$E2E_TMP/p$((k - 1)).png" "$E2E_TMP/p$k.png" || n=$((n + 1))
  done
  echo "$n"
}
comes_to_rest || fail "the 3D view moves with every speed at 0"
crop "$E2E_TMP/solved.png"

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+F3
seen=$(pictures_while_playing)
[ "$seen" -ge 3 ] || fail "a scramble showed $seen pictures in the 3D view, expected it to play"
comes_to_rest || fail "the scramble did not come to rest"
crop "$E2E_TMP/scrambled.png"
same "$E2E_TMP/scrambled.png" "$E2E_TMP/solved.png" && fail "the 3D view still shows the solved cube"

# Undone and redone, it plays back and forth and ends on the same picture.
xdotool key --clearmodifiers ctrl+z
comes_to_rest || fail "the undo did not come to rest"
crop "$E2E_TMP/undone.png"
same "$E2E_TMP/undone.png" "$E2E_TMP/solved.png" || fail "after the undo the 3D view is not the solved cube's"
xdotool key --clearmodifiers ctrl+y
comes_to_rest || fail "the redo did not come to rest"
crop "$E2E_TMP/redone.png"
same "$E2E_TMP/redone.png" "$E2E_TMP/scrambled.png" || fail "after the redo the 3D view is not the scramble's"

# The solved cube at angle 0: only face 3 shows, its top left sticker at
# (122..188, 100..166) of the picture. A right click there turns nothing.
xdotool key --clearmodifiers ctrl+d
comes_to_rest || fail "the solved cube did not come to rest"
cx=$((x + 120 + 2 + 15)); cy=$((top + 128 + 2 + 15))   # the net's face 3, top left cell
xdotool mousemove $((vx + 150)) $((vy + 130)) click 3
sleep 0.3
screenshot "$E2E_TMP/net.png"
got=$(pixel "$E2E_TMP/net.png" "$cx" "$cy")
[ "$got" = "255,255,0" ] || fail "a right click in the 3D view changed the net: $got"
# A right drag to the right pushes the top row right: U', face 1's green comes to the front.
xdotool mousemove $((vx + 150)) $((vy + 130)) mousedown 3
xdotool mousemove $((vx + 160)) $((vy + 131))
xdotool mousemove $((vx + 190)) $((vy + 132))
xdotool mouseup 3
expect_pixel "$cx" "$cy" "0,128,0" "after a right drag the net's face 3 top left"
expect_pixel $((cx + 31)) $((cy + 31)) "255,255,0" "after a right drag the net's face 3 middle"
comes_to_rest || fail "the drag's turn did not come to rest"
screenshot "$E2E_TMP/s.png"
got=$(pixel "$E2E_TMP/s.png" $((vx + 150)) $((vy + 130)))
[ "$got" = "0,128,0" ] || fail "the 3D view's top left sticker shows $got after the turn, expected green"
echo "turn animation e2e: ok"
