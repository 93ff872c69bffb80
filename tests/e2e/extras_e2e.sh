#!/usr/bin/env bash
# "Würfel prüfen", "Lösung" and "Verdrehen zufällig" through the real program on Xvfb.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
# The solver's tables are built once per build tree, as for the window tests.
export XDG_CACHE_HOME=${VARDEL_TEST_CACHE:-$(dirname "$(realpath "$app")")/test-cache}

start_program "$app"
read -r mx my mw mh < <(window_geometry "$main")
focus_main() { xdotool windowfocus --sync "$main"; sleep 0.1; }
differs() { local d; d=$(compare -metric AE "$1" "$2" null: 2>&1 || true); [ "${d%% *}" != "0" ]; }
boxes() { xdotool search --onlyvisible --name '^Vardel Cube$' 2>/dev/null | wc -l; }

# Strg+P: a second window titled "Vardel Cube" with the check's message; Return
# closes it. Its geometry is left in box_geometry.
check_box() {
  local id
  xdotool key --clearmodifiers ctrl+p
  for _ in $(seq 100); do [ "$(boxes)" -ge 2 ] && break; sleep 0.05; done
  [ "$(boxes)" -ge 2 ] || fail "Strg+P showed no message box ($1 cube)"
  sleep 0.3
  id=$(xdotool search --onlyvisible --name '^Vardel Cube$' | grep -v "^$main\$" | head -n 1)
  box_geometry=$(window_geometry "$id")
  xdotool key Return
  for _ in $(seq 100); do [ "$(boxes)" -eq 1 ] && break; sleep 0.05; done
  [ "$(boxes)" -eq 1 ] || fail "the check's message box did not close ($1 cube)"
}

# ---- Strg+P on the solved cube, then with one sticker painted wrong: that box
# names the problem and the likely repair, in more lines than "gültig"
focus_main
xdotool key --clearmodifiers ctrl+d
sleep 0.2
net_picture "$E2E_TMP/solved.png"
uniform_faces "$E2E_TMP/solved.png" || fail "the solved net does not read as solved"
check_box valid
read -r _ _ _ valid_h <<<"$box_geometry"
xdotool mousemove $((mx + 24 + 6)) $((top + 40 + 8)) click 1                  # "Farbe wählen" ticked
xdotool mousemove $((mx + 256 + 2 + 30 + 15)) $((top + 31 + 2 + 15)) click 1   # colour 2 in the bar
xdotool mousemove $((mx + 120 + 2 + 30 + 15)) $((top + 128 + 2 + 15)) click 1  # face 3, top middle
sleep 0.2
net_picture "$E2E_TMP/painted.png"
uniform_faces "$E2E_TMP/painted.png" && fail "the sticker was not painted"
focus_main
check_box invalid
read -r _ _ _ invalid_h <<<"$box_geometry"
[ "$invalid_h" -gt "$valid_h" ] || fail "the message for a wrong sticker is no taller than 'gültig' ($invalid_h <= $valid_h)"
xdotool key --clearmodifiers ctrl+d
sleep 0.2

# ---- Strg+R: the "Lösung" window; once the tables are there, "Alle Züge" solves a scrambled cube
focus_main
xdotool key --clearmodifiers ctrl+F2
sleep 0.3
net_picture "$E2E_TMP/scrambled.png"
uniform_faces "$E2E_TMP/scrambled.png" && fail "Strg+F2 did not scramble"
xdotool key --clearmodifiers ctrl+r
solution=$(wait_window "Lösung")
sleep 0.3
# moved where the button's place below was measured
xdotool windowmove --sync "$solution" 860 100
sleep 0.2
read -r sx sy sw sh < <(window_geometry "$solution")
# the button at the bottom right; it does nothing until a solution is shown
budget=${VARDEL_TABLES_BUDGET:-120}
solved=""
for _ in $(seq "$budget"); do
  xdotool mousemove $((sx + sw * 3 / 4)) $((sy + sh - 20)) click 1
  sleep 1
  net_picture "$E2E_TMP/now.png"
  if uniform_faces "$E2E_TMP/now.png"; then solved=yes; break; fi
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while the tables were prepared"
done
[ -n "${E2E_KEEP_NET:-}" ] && cp "$E2E_TMP/now.png" "$E2E_KEEP_NET"
[ -n "$solved" ] || fail "no solution solved the cube within ${budget} s"
[ -n "${E2E_KEEP_SCREENSHOT:-}" ] && cp "$E2E_TMP/s.png" "$E2E_KEEP_SCREENSHOT"

# ---- Strg+F4: a random state, the net changes; Strg+P still works afterwards
focus_main
xdotool key --clearmodifiers ctrl+F4
sleep 0.5
net_picture "$E2E_TMP/random.png"
uniform_faces "$E2E_TMP/random.png" && fail "Strg+F4 did not scramble the net"
[ -z "$(xdotool search --onlyvisible --name '^Vardel Cube$' 2>/dev/null | grep -v "^$main\$" || true)" ] ||
  fail "a dialog stayed open after Strg+F4 with the tables ready"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended on Strg+F4"
echo "extras: ok"
