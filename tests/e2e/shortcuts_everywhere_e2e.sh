#!/usr/bin/env bash
# The menu shortcuts work from every window and win over a text field's own
# Ctrl+A and Ctrl+C; inside a modal file dialog keys keep their text meaning.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_program "$app"
focus_key() { xdotool windowfocus --sync "$1"; sleep 0.1; xdotool key --clearmodifiers "${@:2}"; }

# the centre of face 3 as the screen shows it
centre3() { screenshot "$E2E_TMP/c.png"; pixel "$E2E_TMP/c.png" $((x + 120 + 2 + 31 + 15)) $((top + 128 + 2 + 31 + 15)); }
expect_centre3() {
  local got
  for _ in $(seq 20); do got=$(centre3); [ "$got" = "$2" ] && return 0; sleep 0.1; done
  fail "$1: the centre of face 3 shows $got, expected $2"
}
yellow="255,255,0"; purple="128,0,128"

# Strg+D typed into the turn dialog's spin field sets the solved cube
focus_key "$main" ctrl+e
turn=$(wait_window "Dreh-Formular")
sleep 0.3
read -r tx ty _ _ < <(window_geometry "$turn")
xdotool mousemove $((tx + 88 + 40)) $((ty + 8 + 11)) click 1
sleep 0.1
xdotool key --clearmodifiers ctrl+d
expect_centre3 "Strg+D in the turn dialog" "$yellow"

# Strg+A there switches the 3D view on instead of selecting the field's text
xdotool key --clearmodifiers ctrl+a
wait_window "3D Ansicht" >/dev/null
focus_key "$turn" ctrl+a
wait_gone "3D Ansicht"

# Strg+C in the event log empties the cube; the log keeps its lines
focus_key "$main" ctrl+l
log=$(wait_window "Ereignis Log")
sleep 0.3
read -r lx ly lw lh < <(window_geometry "$log")
xdotool mousemove $((lx + 40)) $((ly + 40)) click 1
sleep 0.2
screenshot "$E2E_TMP/s.png"
convert "$E2E_TMP/s.png" -crop "${lw}x14+$lx+$((ly + 2))" +repage "$E2E_TMP/log_before.png"
xdotool key --clearmodifiers ctrl+a   # would select all of the log's text; switches the 3D view on
wait_window "3D Ansicht" >/dev/null
focus_key "$log" ctrl+a
wait_gone "3D Ansicht"
focus_key "$log" ctrl+c
xdotool type 7                        # ... which this digit would then replace
expect_centre3 "Strg+C in the event log" "$purple"
sleep 0.3
screenshot "$E2E_TMP/s.png"
convert "$E2E_TMP/s.png" -crop "${lw}x14+$lx+$((ly + 2))" +repage "$E2E_TMP/log_after.png"
changed=$(compare -metric AE "$E2E_TMP/log_before.png" "$E2E_TMP/log_after.png" null: 2>&1 || true)
[ "${changed%% *}" = "0" ] || fail "the event log's first line changed ($changed pixels)"

# in the save dialog's name field Strg+C copies and leaves the cube alone
focus_key "$main" ctrl+d
expect_centre3 "Strg+D in the main window" "$yellow"
focus_key "$main" ctrl+s
dialog=$(wait_window "Würfel Speichern")
focus_key "$dialog" ctrl+a
xdotool type --delay 20 "name"
xdotool key --clearmodifiers ctrl+a ctrl+c
xdotool key Escape
wait_gone "Würfel Speichern"
expect_centre3 "Strg+C in the save dialog" "$yellow"
echo "shortcuts everywhere e2e: ok"
