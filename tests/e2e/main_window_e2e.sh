#!/usr/bin/env bash
# The real program on a real X server: one window, the fixed client area, the empty net where it belongs.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_xvfb
start_app "$app"
win=$(wait_window "Vardel Cube")
sleep 0.5

count=$(mapped_windows | wc -l)
[ "$count" -eq 1 ] || fail "expected exactly one mapped window, found $count"

read -r x y w h < <(window_geometry "$win")
[ "$x $y" = "337 189" ] || fail "window at ($x, $y), expected (337, 189)"
[ "$w" -eq 436 ] || fail "window is $w wide, expected 436"
menu=$((h - 371))
[ "$menu" -gt 10 ] && [ "$menu" -lt 40 ] || fail "window height $h leaves no room for a menu bar above 371 pixels"

shot="$E2E_TMP/main.png"
screenshot "$shot"
[ -n "${E2E_KEEP_SCREENSHOT:-}" ] && cp "$shot" "$E2E_KEEP_SCREENSHOT"

purple="128,0,128"
top=$((y + menu))
# every cell of every face grid shows the empty colour
for grid in "120 31" "23 128" "120 128" "216 128" "313 128" "120 225"; do
  read -r gx gy <<<"$grid"
  for cx in 0 1 2; do
    for cy in 0 1 2; do
      px=$((x + gx + 2 + 31 * cx + 15)); py=$((top + gy + 2 + 31 * cy + 15))
      got=$(pixel "$shot" "$px" "$py")
      [ "$got" = "$purple" ] || fail "grid at ($gx, $gy) cell ($cx, $cy): pixel ($px, $py) is $got, expected $purple"
    done
  done
done
# the cells end where the grids do: the pixel left of cubes1's first cell is its border
left=$(pixel "$shot" $((x + 23 + 1)) $((top + 128 + 17)))
[ "$left" != "$purple" ] || fail "cubes1 starts left of (23, 128)"
# the colour bar's first cell is green
bar=$(pixel "$shot" $((x + 256 + 17)) $((top + 31 + 17)))
[ "$bar" = "0,128,0" ] || fail "colour bar cell (0, 0) is $bar"

echo "main window e2e: ok"
