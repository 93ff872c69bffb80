#!/usr/bin/env bash
# What a blind user hears of the "Lösung" window's teaching and of the file dialogs' lists, with Debian's own
# screen reader, orca, on Xvfb (private buses; its words from its debug file): stepping a "Schicht für
# Schicht" plan says the move, the stage and what is played and why; Tab and flat review reach those
# lines; the move table tells played moves from open ones; Strg+Z there names the undone step; the
# Öffnen and Speichern lists read each file as the cursor reaches it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca_lib.sh"
app=$(realpath "${1:?path to vardel-cube}")

start_orca_session
app_cache="$XDG_CACHE_HOME"
if [ -d "$(dirname "$app")/test-cache" ]; then app_cache="$(cd "$(dirname "$app")/test-cache" && pwd)"; fi
start_orca

# A folder of its own with a few cube files, where the file dialogs open.
mkdir -p "$E2E_TMP/docs"
cd "$E2E_TMP/docs"
solved_file() { printf '#\r\nw%s\r\n' "$(for f in 1 2 3 4 5 6; do printf "$f%.0s" 1 2 3 4 5 6 7 8 9; done)"; }
solved_file >eins.cube
solved_file >zwei.cube
from=$(mark)
start_app env XDG_CACHE_HOME="$app_cache" "$app"
main=$(wait_window "Vardel Cube")
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool windowfocus --sync "$main"
expect_said "$from" "^Fläche 1" "the main window opens on face 1"
# A net cell says its face, row and column; the colour bar says which colour is chosen.
keys_then "^Fläche 1, Zeile 1, Spalte 2: leer" "Right in face 1 reaches a cell" Right
keys_then "gewählt" "the colour bar says the chosen colour" Tab Tab Tab Tab Tab

# The file dialogs' lists read the file the cursor reaches (Umschalt+Tab leads from the name field to the list).
file_list_reads() {
  local key=$1 title=$2 dialog from reached=""
  from=$(mark)
  xdotool key "$key"
  dialog=$(wait_window "$title")
  xdotool windowfocus --sync "$dialog"
  expect_said "$from" "$title" "the dialog $title is said" 20
  # A loaded machine may drop a key that comes before the dialog is ready: it is pressed again.
  for _ in 1 2 3; do
    from=$(mark)
    xdotool key shift+Tab
    for _ in $(seq 50); do said_since "$from" | grep -Eq "Dateien|tree|Baum" && { reached=1; break; }; sleep 0.1; done
    [ -n "$reached" ] && break
    said_since "$from" | grep -q "[a-z]" && { said_since "$from" >&2; break; }  # the key went elsewhere
  done
  [ -n "$reached" ] || fail "Umschalt+Tab in $title does not reach the file list"
  from=$(mark)
  xdotool key Down
  expect_said "$from" "^(eins|zwei)\.cube" "Down in the list of $title reads a file"
  expect_said "$from" "[Tt]ext" "and its type"
  keys_then "^eins\.cube" "Home in the list of $title reads the first file" End Home
  from=$(mark)
  xdotool key Escape
  gone_within "$title" 10 || fail "Escape did not close $title"
  xdotool windowfocus --sync "$main"
  expect_said "$from" "Vardel Cube frame|^Fläche|Farbleiste|grün" "the main window is back after $title"
}
file_list_reads ctrl+o "einen Würfel Laden"
file_list_reads ctrl+s "Würfel Speichern"

# A cube a few moves from solved, solved by "Schicht für Schicht".
keys_then "auf Standerd setzten" "Strg+D sets the solved cube" ctrl+d
keys_then "^notification F'" "the cube is turned" r u shift+f
from=$(mark)
xdotool key ctrl+r
solution=$(wait_window "L.*sung")
xdotool windowactivate --sync "$solution" 2>/dev/null || true
xdotool windowfocus --sync "$solution"
# Three moves from solved: the shortest solution is proven at once and said once, proven.
expect_said "$from" "kürzeste Lösung: [0-9]+ Zü?ge? \\(bewiesen\\)" "the shortest solution is said, proven" 60
# The state line has the keyboard; Tab goes on to the choices, Right chooses "Schicht für Schicht".
keys_then "kürzeste Lösung" "Tab reaches the choices" Tab
from=$(mark)
xdotool key Right
# The plan is said with its first stage, the stage's goal and its first step's reason.
expect_said "$from" "Lösung in [0-9]+ Züge?n?: Stufe 1 von 7: Kreuz\. Die vier Kanten" "the plan says its first stage" 30
expect_said "$from" "Die Kante [A-Z]" "and what its first step plays and why"
# Tab reaches the three lines of the teaching, each read by what it says.
keys_then "^Stufe 1 von 7: Kreuz" "Tab reaches the stage's title" Tab
keys_then "^Die vier Kanten der unteren Fläche" "Tab reaches the stage's goal" Tab
keys_then "^Die Kante " "Tab reaches what is played and why" Tab
# The move table: its keyboard stands on the next move, which says so.
keys_then "nächster Zug" "Tab into the table says the next move" Tab
keys_then "Nächster Zug push button|Nächster Zug button" "Tab reaches Nächster Zug" Tab
# Each step says its move and how many are left; a new step says its reason, a new stage its title.
stage_said=""
for _ in $(seq 40); do
  from=$(mark)
  xdotool key space
  expect_said "$from" "Noch [0-9]+ von [0-9]+ Zügen:|Der Würfel ist gelöst" "a step is said"
  if said_since "$from" | grep -q "Der Würfel ist gelöst"; then break; fi
  expect_said "$from" "^notification [RLUDFB]['2]?\. Noch [0-9]+ von [0-9]+ Zügen:" "a step says its move and the moves left"
  if said_since "$from" | grep -Eq "Zügen: Stufe [2-7] von 7: "; then stage_said=1; fi
  said_since "$from" | grep -q "Feld:" && fail "a step in Lösung says a cell of the net"
  # The table's keyboard follows the step, but the screen reader's focus stays on the button.
  said_since "$from" | grep -q ", nächster Zug" && fail "a step in Lösung moves the screen reader into the table"
done
[ -n "$stage_said" ] || fail "no step said the title of a new stage"
said_since "$from" | grep -q "Der Würfel ist gelöst" || fail "stepping did not end solved"

# The table reads played moves as played; Strg+Pos1 reaches the first row.
keys_then "gespielt" "the table says a played move" shift+Tab Up
keys_then "1\. Kreuz" "Strg+Pos1 reaches the table's first row" ctrl+Home

# Strg+Z in "Lösung" names the undone step, then the new plan; no cell of the net is said.
from=$(mark)
xdotool key ctrl+z
expect_said "$from" "^notification Rückgängig: Drehen\. " "Strg+Z in Lösung names the undone step" 20
expect_said "$from" "Rückgängig: Drehen\. (Lösung in|Die Lösung passt nicht)" "and then the new plan" 20
said_since "$from" | grep -q "Feld:" && fail "Strg+Z in Lösung says a cell of the net"

# Flat review (the keypad's minus; its 7 and 9, Home and Page Up without Num Lock, for the line above
# and below), from the window's top, reads the teaching's lines as they show.
keys_then "Entering flat review" "flat review" KP_Subtract
for _ in 1 2 3 4 5 6 7 8; do xdotool key KP_Home; sleep 0.2; done
sleep 0.3
from=$(mark)
for _ in 1 2 3 4 5 6 7; do xdotool key KP_Page_Up; sleep 0.4; done
expect_said "$from" "Stufe [0-9] von 7: " "flat review reads the stage's title"
expect_said "$from" "^Die |^Das |^Oben |^U" "flat review reads the stage's lines"
keys_then "Leaving flat review" "leaving flat review" KP_Subtract

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the test"
echo "orca said everything it should"
