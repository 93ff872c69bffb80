#!/usr/bin/env bash
# A typed file name that the dialog completes, accepted at an ordinary typing
# pace: once either file dialog has closed, nothing of it stays mapped on the X
# server (Qt leaves the completion list up otherwise), and the keyboard is back
# in the main window.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

work="$E2E_TMP/work"
mkdir -p "$work"
cd "$work"
start_program "$app"

only_main_mapped() {
  local ids n
  for _ in $(seq 40); do
    ids=$(mapped_windows)
    n=$(echo "$ids" | grep -c . || true)
    [ "$n" -eq 1 ] && [ "$ids" = "$(printf '0x%x' "$main")" ] && return 0
    sleep 0.05
  done
  for id in $ids; do echo "  mapped: $id $(window_geometry "$id")" >&2; done
  fail "$1: $n windows stay mapped, expected only the main window"
}

# Types the name into the dialog like a person (not all at once) and presses Enter.
type_name() {
  local dialog
  dialog=$(wait_window "$1")
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool type --delay 80 "$2"
  sleep 0.3
  xdotool key Return
}

keyboard_in_main() { [ "$(xdotool getwindowfocus)" = "$main" ] || fail "$1: the keyboard is not back in the main window"; }

# save the solved cube as test.cube
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+d
xdotool key --clearmodifiers ctrl+s
type_name "Würfel Speichern" "test.cube"
for _ in $(seq 100); do [ -f test.cube ] && break; sleep 0.05; done
[ -f test.cube ] || fail "test.cube was not saved"
sleep 0.3
xdotool key Return   # the success message
gone_within "Vardel Cube" 0 || true
sleep 0.3
only_main_mapped "after the first save"

# open it by typing its name: the list completes "test" to "test.cube"
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+c
xdotool key --clearmodifiers ctrl+o
type_name "einen Würfel Laden" "test.cube"
wait_gone "einen Würfel Laden"
sleep 0.3
only_main_mapped "after opening"
keyboard_in_main "after opening"

# save over it: the typed name completes to the existing file; answer the question with Ja
xdotool key --clearmodifiers ctrl+s
type_name "Würfel Speichern" "test.cube"
question=$(wait_window "Warnung")
xdotool windowfocus --sync "$question"
xdotool key Return
sleep 0.3
for id in $(xdotool search --onlyvisible --name '^Vardel Cube$'); do
  [ "$id" = "$main" ] || { xdotool windowfocus --sync "$id"; xdotool key Return; }
done
sleep 0.3
only_main_mapped "after saving over the file"
keyboard_in_main "after saving over the file"

# a cancelled dialog leaves nothing behind either
xdotool key --clearmodifiers ctrl+o
dialog=$(wait_window "einen Würfel Laden")
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 80 "tes"
sleep 0.3
xdotool key Escape
sleep 0.2
xdotool key Escape
wait_gone "einen Würfel Laden"
sleep 0.3
only_main_mapped "after a cancelled open"
keyboard_in_main "after a cancelled open"
echo "file dialog popup e2e: ok"
