#!/usr/bin/env bash
# On a real X server: a press in turn mode turns its slice; the 3D window turns while dragged and stops on release.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_program "$app"

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+d   # solved, and turn mode
sleep 0.2
# left press on the top-left sticker of the centre face: column 1 moves up, face 2's grey arrives
cx=$((x + 120 + 2 + 15)); cy=$((top + 128 + 2 + 15))
xdotool mousemove "$cx" "$cy" click 1
shot="$E2E_TMP/turned.png"
for _ in $(seq 20); do   # a loaded machine may take a moment to show the turn
  sleep 0.1
  screenshot "$shot"
  got=$(pixel "$shot" "$cx" "$cy")
  [ "$got" = "128,128,128" ] && break
done
[ "$got" = "128,128,128" ] || fail "after the press the cell shows $got, expected grey"
got=$(pixel "$shot" $((cx + 31)) "$cy")
[ "$got" = "255,255,0" ] || fail "the next column changed too: $got"

# the 3D window: still at speed 0, turning while dragged, still again after the release
xdotool key --clearmodifiers ctrl+a
view=$(wait_window "3D Ansicht")
read -r vx vy _ _ < <(window_geometry "$view")
[ "$vx $vy" = "444 201" ] || fail "3D window at ($vx, $vy), expected (444, 201)"
crop() { screenshot "$E2E_TMP/s.png"; convert "$E2E_TMP/s.png" -crop "436x410+$vx+$vy" +repage "$1"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# Two frames 0.2 s apart alike, within a few seconds: the first frame of a loaded
# machine may come late, but a turning cube never passes.
comes_to_rest() {
  crop "$E2E_TMP/prev.png"
  for _ in $(seq 15); do
    sleep 0.2
    crop "$E2E_TMP/next.png"
    same "$E2E_TMP/prev.png" "$E2E_TMP/next.png" && return 0
    mv "$E2E_TMP/next.png" "$E2E_TMP/prev.png"
  done
  return 1
}
turns() {
  for _ in $(seq 10); do
    crop "$E2E_TMP/c.png"; sleep 0.2; crop "$E2E_TMP/d.png"
    same "$E2E_TMP/c.png" "$E2E_TMP/d.png" || return 0
  done
  return 1
}
comes_to_rest || fail "the cube moves with all speeds at 0"
xdotool mousemove $((vx + 200)) $((vy + 150)) mousedown 1
xdotool mousemove $((vx + 170)) $((vy + 120))
turns || fail "the cube stands still while dragged"
xdotool mouseup 1
comes_to_rest || fail "the cube goes on turning after the release"
echo "turn and view e2e: ok"
