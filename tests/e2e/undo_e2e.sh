#!/usr/bin/env bash
# Undo and redo on a real X server: Strg+Z, Strg+Y and Strg+Umschalt+Z, the
# "Bearbeiten" menu, the keys from the turn dialog, and every kind of step.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_program "$app"
read -r mx my _ _ < <(window_geometry "$main")

focus_key() { xdotool windowfocus --sync "$1"; xdotool key --clearmodifiers "${@:2}"; }
# the centre face's grid: cell (cx, cy) on the screen
cell() { echo "$((x + 120 + 2 + 31 * $1 + 15)) $((top + 128 + 2 + 31 * $2 + 15))"; }
yellow="255,255,0" grey="128,128,128" white="255,255,255" purple="128,0,128" red="255,0,0" green="0,128,0"
read -r ax ay < <(cell 0 0)   # the top-left sticker of face 3
read -r bx by < <(cell 1 1)   # its centre

focus_key "$main" ctrl+d      # solved, turn mode
expect_pixel "$ax" "$ay" "$yellow" "solved"

# ---- a press turns column 1 up: face 2's grey arrives; the keys take it back and forth
xdotool mousemove "$ax" "$ay" click 1
expect_pixel "$ax" "$ay" "$grey" "after the press"
focus_key "$main" ctrl+z
expect_pixel "$ax" "$ay" "$yellow" "Strg+Z after the turn"
focus_key "$main" ctrl+y
expect_pixel "$ax" "$ay" "$grey" "Strg+Y"
focus_key "$main" ctrl+z
expect_pixel "$ax" "$ay" "$yellow" "Strg+Z again"
focus_key "$main" ctrl+shift+z
expect_pixel "$ax" "$ay" "$grey" "Strg+Umschalt+Z"

# ---- the menu: "Bearbeiten" (menu bar 102..164), its first entry "Rückgängig: Drehen"
xdotool mousemove $((mx + 130)) $((my + 9)) click 1
sleep 0.4
xdotool mousemove $((mx + 140)) $((my + 32)) click 1
expect_pixel "$ax" "$ay" "$yellow" "Bearbeiten > Rückgängig"

# ---- the keys from the turn dialog, its first field holding the focus
focus_key "$main" ctrl+e
turn=$(wait_window "Dreh-Formular")
sleep 0.3
focus_key "$turn" ctrl+y
expect_pixel "$ax" "$ay" "$grey" "Strg+Y in the turn dialog"
focus_key "$turn" ctrl+z
expect_pixel "$ax" "$ay" "$yellow" "Strg+Z in the turn dialog"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

# ---- a whole scramble is one step: the first one puts white on this sticker
focus_key "$main" ctrl+F1
expect_pixel "$ax" "$ay" "$white" "after Verdrehen Level 1"
focus_key "$main" ctrl+z
expect_pixel "$ax" "$ay" "$yellow" "Strg+Z after the scramble"

# ---- leeren
focus_key "$main" ctrl+c
expect_pixel "$ax" "$ay" "$purple" "after leeren"
focus_key "$main" ctrl+z
expect_pixel "$ax" "$ay" "$yellow" "Strg+Z after leeren"

# ---- painting one sticker green (the colour bar's first colour)
# "Farbe wählen": the pointer comes to rest on the box before the click
xdotool mousemove $((x + 24 + 6)) $((top + 40 + 8))
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove "$bx" "$by" click 1
expect_pixel "$bx" "$by" "$green" "after painting"
focus_key "$main" ctrl+z
expect_pixel "$bx" "$by" "$yellow" "Strg+Z after painting"
focus_key "$main" ctrl+y
expect_pixel "$bx" "$by" "$green" "Strg+Y after painting"

# ---- opening a file of red stickers (last: the first click after a file dialog can go astray on a bare X server)
file="$E2E_TMP/red.cube"
printf 'w555555555555555555555555555555555555555555555555555555\r\n' >"$file"
focus_key "$main" ctrl+o
enter_path "einen Würfel Laden" "$file"
expect_pixel "$ax" "$ay" "$red" "after Öffnen"
focus_key "$main" ctrl+z
expect_pixel "$ax" "$ay" "$yellow" "Strg+Z after Öffnen"

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "undo e2e: ok"
