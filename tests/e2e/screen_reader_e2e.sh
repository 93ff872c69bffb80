#!/usr/bin/env bash
# What a blind user hears: Debian's own screen reader, orca, runs on Xvfb under openbox with a private
# D-Bus session and AT-SPI bus, speaks through speech-dispatcher's dummy module, and writes everything
# it says into its debug file. The cube is painted, turned and a faulty sequence run by keys alone,
# and each result must be in what orca says right after the key.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca_lib.sh"
app=$(realpath "${1:?path to vardel-cube}")

start_orca_session
# The solver's tables take seconds to build (far more in a sanitized build): the program shares the
# window tests' cache in the build tree when it is there (the file is written whole, then renamed).
app_cache="$XDG_CACHE_HOME"
if [ -d "$(dirname "$app")/test-cache" ]; then app_cache="$(cd "$(dirname "$app")/test-cache" && pwd)"; fi
# A process named "orca" that is not this test's, like a developer's own screen reader or a parallel
# test's, must outlive the start of the test's own orca (an orca that takes over would kill it then).
mkdir -p "$E2E_TMP/other"
cp "$(command -v sleep)" "$E2E_TMP/other/orca"
"$E2E_TMP/other/orca" 100000 &
other_orca=$!
E2E_PIDS+=("$other_orca")
start_orca
orca_pid=$ORCA_PID
kill -0 "$other_orca" 2>/dev/null || fail "starting orca ended another process named orca"
kill "$other_orca"

# No QT_LINUX_ACCESSIBILITY_ALWAYS_ON: the program finds the screen reader as a user's program does.
from=$(mark)
# The program starts in a folder of its own, where the open dialog opens: the file is
# named there, not by a path through /tmp, whose every entry the dialog's completion
# would list and announce to orca, a flood that can hold orca up for many seconds.
mkdir -p "$E2E_TMP/docs"
cd "$E2E_TMP/docs"
start_app env XDG_CACHE_HOME="$app_cache" "$app"
main=$(wait_window "Vardel Cube")
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool windowfocus --sync "$main"
expect_said "$from" "^Fläche 1" "the main window opens on face 1"

# Painting: the digit chooses the colour, Space paints the focused cell with it.
keys_then "Farbe 2: grau" "digit 2 chooses grey" 2
keys_then "^notification grau" "Space paints the cell grey" space
keys_then "Farbe 5: rot" "digit 5 chooses red" 5
keys_then "^notification rot" "Enter paints the cell red" Return

# Turning: Strg+D sets the solved cube and turn mode; a letter key says its move and the focused cell's
# new colour when it changed (R leaves face 1 alone).
keys_then "auf Standerd setzten" "Strg+D" ctrl+d
keys_then "^notification R\.?$" "R turns the right face" r
keys_then "^notification M'" "Umschalt+M turns the middle slice back" shift+m
keys_then "^notification Rückgängig: Drehen" "Strg+Z names the undone step" ctrl+z
keys_then "^notification Wiederholen: Drehen" "Strg+Y names the redone step" ctrl+y
# Space on face 1's top-left corner in turn mode pushes its column up: that column is the back layer,
# turned as B', and the corner gets the colour of face 2 below it.
keys_then "^notification B', Feld: grau" "Space turns the column and says the cell's new colour" space

# The check's verdict, in its message box.
keys_then "Der Würfel ist" "Strg+P says the check's verdict" ctrl+p
keys_then "Vardel Cube frame|^Fläche" "the message closes" Return

# A faulty sequence in "Zugfolge": the error is said, nothing is turned.
xdotool key ctrl+t
zug=$(wait_window "Zugfolge")
xdotool windowactivate --sync "$zug" 2>/dev/null || true
xdotool windowfocus --sync "$zug"
sleep 0.3
xdotool type --delay 20 "R U Q"
keys_then "Zeichen 5: unbekannter Zug „Q“" "Ausführen refuses the faulty sequence" Tab space
# Orca's flat review (the keypad's minus; its 7 and 9, Home and Page Up without Num Lock, for the line
# above and below) read from the window's top, reads the error line as it shows and passes over the
# empty next-move line.
keys_then "Entering flat review" "flat review" KP_Subtract
for _ in 1 2 3 4 5; do xdotool key KP_Home; sleep 0.2; done
sleep 0.3
from=$(mark)
for _ in 1 2 3 4 5 6; do xdotool key KP_Page_Up; sleep 0.4; done
expect_said "$from" "^Zeichen 5: unbekannter Zug „Q“$" "flat review reads the error"
said_since "$from" | grep -q "^Nächster Zug$" && fail "flat review reads an empty line as \"Nächster Zug\""
keys_then "Leaving flat review" "leaving flat review" KP_Subtract
# Strg+A selects the input's text, typing replaces it; "Schritt" says the move and the next one.
xdotool key shift+Tab ctrl+a
xdotool type --delay 20 "R U"
keys_then "Nächster Zug: U \(2 von 2\)" "Schritt says what comes next" Tab Tab space
# The history field, reached by Tab, is named and read; the caret's keys read its moves.
keys_then "Bisherige Züge" "Tab reaches the history field" Tab Tab Tab
# The history reads "R M' B' R": Strg+Right goes to the second move, and orca reads a move
# (the one passed over or the one reached, as its timing has it).
xdotool key ctrl+Home
sleep 0.3
keys_then "^(R|M'?)$" "Strg+Right in the history reads a move" ctrl+Right

# F6 goes on to the next open window, here back to the main window.
keys_then "Vardel Cube frame|^Fläche" "F6 leads from Zugfolge to the main window" F6
# F6 until the window titled like the extended regular expression $1 is active, and orca names
# something in it (matching $2).
f6_until() {
  local title=$1 pattern=$2 what=$3 from active
  for _ in 1 2 3 4 5 6 7; do
    from=$(mark)
    xdotool key F6
    for _ in $(seq 20); do
      active=$(xdotool getactivewindow getwindowname 2>/dev/null || true)
      echo "$active" | grep -Eq -- "$title" && break
      sleep 0.05
    done
    if echo "$active" | grep -Eq -- "$title"; then
      expect_said "$from" "$pattern" "$what"
      return 0
    fi
  done
  fail "$what: F6 never led there"
}
xdotool key ctrl+e
wait_window "Dreh-Formular" >/dev/null
f6_until "^Dreh-Formular$" "^Dimension:" "the turn dialog by F6"
keys_then "^notification 2\\.?$" "Up in a spin field says its new value" Up

# Solving: the "Lösung" window, reached by F6, its last button says the cube is solved. The
# solver's tables are built first (a few seconds) in this test's own cache.
# Its state is said as it comes, or read on the state line, which has the keyboard first.
from=$(mark)
xdotool key ctrl+r
wait_window "L.*sung" >/dev/null
f6_until "^L.*sung$" "frame" "the Lösung window by F6"
for _ in $(seq 600); do
  said_since "$from" | grep -Eq "Lösung in [0-9]+ Z" && break
  sleep 0.1
done
expect_said "$from" "^(notification )?Lösung in [0-9]+ Züge?n?:" "the Lösung window says its solution" 1
tabs_from=$(mark)
reached=""
for _ in 1 2 3 4 5; do
  from=$(mark)
  xdotool key Tab
  if expect_said_quietly "$from" "Alle Züge push button"; then reached=1; break; fi
done
[ -n "$reached" ] || { said_since "$tabs_from" >&2; fail "Tab does not reach \"Alle Züge\""; }
keys_then "Der Würfel ist gelöst\." "Alle Züge solves the cube and says so" space

# Opening a file: when the open dialog closes the keyboard is back in the main window, so Tab moves
# on there and orca says where it went.
cube_file="$E2E_TMP/docs/geloest.cube"
printf '#\r\nw%s\r\n' "$(for f in 1 2 3 4 5 6; do printf "$f%.0s" 1 2 3 4 5 6 7 8 9; done)" >"$cube_file"
f6_until "^Vardel Cube$" "Vardel Cube frame|^Fläche|Farbe" "the main window by F6"
from=$(mark)
xdotool key ctrl+o
enter_path "einen Würfel Laden" "$(basename "$cube_file")"
# The dialog's folder view sends orca a flood of events, which it may work off seconds late in a
# sanitized build.
expect_said "$from" "^Vardel Cube frame" "orca hears the main window active again after Öffnen" 20
keys_then "^Fläche [1-6]|Farbe wählen|Farbleiste" "Tab after Öffnen moves on in the main window" Tab
keys_then "^Fläche [1-6]|Farbe wählen|Farbleiste" "and Tab again" Tab
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the test"
echo "orca said everything it should"
