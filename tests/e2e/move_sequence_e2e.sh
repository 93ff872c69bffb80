#!/usr/bin/env bash
# On a real X server: sequences typed into "Zugfolge" and performed with "Ausführen" and "Schritt",
# "Umkehren", an error that turns nothing, the letter keys on the net, and "Kopieren" read back by pasting.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_program "$app"
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

GREY=128,128,128
YELLOW=255,255,0

focus_main() { xdotool windowfocus --sync "$main"; sleep 0.1; }
# The centre of cell (cx, cy) of the face grid at client (left, top), in root coordinates.
cell() { echo "$((x + $1 + 2 + 31 * $3 + 15)) $((top + $2 + 2 + 31 * $4 + 15))"; }
front() { cell 120 128 "$1" "$2"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
expect_solved() {
  for _ in $(seq 20); do
    net_picture "$E2E_TMP/now.png"
    same "$E2E_TMP/solved.png" "$E2E_TMP/now.png" && return 0
    # The net's focus mark shows only while the main window is active.
    [ -f "$E2E_TMP/solved-inactive.png" ] && same "$E2E_TMP/solved-inactive.png" "$E2E_TMP/now.png" && return 0
    sleep 0.1
  done
  fail "$1: the net is not the solved cube"
}

focus_main
xdotool key --clearmodifiers ctrl+d   # solved, and turn mode
sleep 0.3
net_picture "$E2E_TMP/solved.png"

# ---- Strg+T shows the window right of the main window, at its top (no frames without a manager)
xdotool key --clearmodifiers ctrl+t
seq_id=$(wait_window "Zugfolge")
sleep 0.3
read -r qx qy qw qh < <(window_geometry "$seq_id")
read -r mainx mainy mainw _ < <(window_geometry "$main")
[ "$qx $qy $qw $qh" = "$((mainx + mainw)) $mainy 420 336" ] || fail "Zugfolge at '$qx $qy $qw $qh', not right of the main window"
# Moved where the buttons' places below were measured.
xdotool windowmove --sync "$seq_id" 820 150
sleep 0.2
read -r qx qy _ _ < <(window_geometry "$seq_id")
xdotool windowfocus --sync "$seq_id"
sleep 0.3
net_picture "$E2E_TMP/solved-inactive.png"

click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.2; }
button() {  # Ausführen 0, Schritt 1, Umkehren 2, Kopieren 3
  click_at $((qx + 8 + 103 * $1 + 47)) $((qy + 130 + 12))
}
# Clicks into the input and types over all of it. (Strg+A is the 3D view's shortcut.)
type_input() {
  click_at $((qx + 8 + 200)) $((qy + 24 + 10))
  xdotool key --clearmodifiers ctrl+End ctrl+shift+Home Delete
  [ -n "$1" ] && xdotool type --delay 10 "$1"
  sleep 0.2
}
error_colours() {
  screenshot "$E2E_TMP/s.png"
  convert "$E2E_TMP/s.png" -crop "404x28+$((qx + 8))+$((qy + 82))" +repage -format %k info:
}

# ---- "Ausführen" turns R: the down face's grey comes to the front's right column
type_input "R"
button 0
read -r fx fy < <(front 2 0)
expect_pixel "$fx" "$fy" "$GREY" "after R"
read -r lx ly < <(front 0 0)
expect_pixel "$lx" "$ly" "$YELLOW" "after R, the left column"

# ---- "Umkehren" makes it R', which turns it back
button 2
button 0
expect_solved "R then its inverse"

# ---- an error is shown and nothing turns
[ "$(error_colours)" = "1" ] || fail "an error text shows before any error"
type_input "R U Q"
button 0
sleep 0.2
[ "$(error_colours)" != "1" ] || fail "no error text under the input for 'R U Q'"
expect_solved "after the refused input"

# ---- "Schritt" performs one move: R only, then the rest; six rounds are the identity
type_input "R U R' U'"
[ "$(error_colours)" = "1" ] || fail "the error text stays after a new input"
button 1
expect_pixel "$fx" "$fy" "$GREY" "after one Schritt"
read -r mx2 my2 < <(front 1 0)
expect_pixel "$mx2" "$my2" "$YELLOW" "after one Schritt, the middle column"
button 1; button 1; button 1
for _ in 1 2 3 4 5; do button 0; done
expect_solved "Schritt four times and Ausführen five times"

# ---- the letter keys on the net in turn mode: r, then Shift+r
focus_main
xdotool key --clearmodifiers r
expect_pixel "$fx" "$fy" "$GREY" "after the key r"
xdotool key --clearmodifiers shift+r
expect_solved "r then Shift+r"
# x turns the whole cube: the front shows the down face's grey everywhere
xdotool key --clearmodifiers x
expect_pixel "$lx" "$ly" "$GREY" "after the key x"
read -r bx by < <(front 1 2)
expect_pixel "$bx" "$by" "$GREY" "after the key x, the bottom middle"

# ---- "Kopieren": the whole history pasted back, turned round and performed gives the solved cube
button 3
type_input ""
xdotool key --clearmodifiers ctrl+v
sleep 0.2
button 2
button 0
expect_solved "the copied history undone"

# ---- in paint mode the keys do nothing
focus_main
xdotool mousemove $((x + 24 + 8)) $((top + 40 + 8)) click 1   # "Farbe wählen"
sleep 0.2
xdotool key --clearmodifiers Tab   # from the check box on to the front face's grid
sleep 0.3
# The tick and the grid's marked cell are new: the picture to keep from here on.
net_picture "$E2E_TMP/solved.png"
rm -f "$E2E_TMP/solved-inactive.png"
xdotool key --clearmodifiers r u x shift+r
sleep 0.3
expect_solved "keys in paint mode"

# ---- Strg+T hides the window again
xdotool key --clearmodifiers ctrl+t
wait_gone "Zugfolge"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "move sequence e2e: ok"
