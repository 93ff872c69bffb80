#!/usr/bin/env bash
# Without a window manager nobody hands the keyboard on when a focused window
# goes: the X server drops it on the root window, where keys do nothing. A tool
# window closed by Escape or its shortcut, the guide, and an error box, leave it in the main window.
source "$(dirname "$0")/lib.sh"
app=$(realpath "${1:?path to vardel-cube}")
export XDG_CACHE_HOME=${VARDEL_TEST_CACHE:-$(dirname "$app")/test-cache}
start_xvfb
start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.3
focus() { echo $(($(xdotool getwindowfocus))); }
expect_focus() {
  for _ in $(seq 60); do [ "$(focus)" = "$(($1))" ] && return 0; sleep 0.05; done
  fail "$2: the X focus is on $(focus), expected $(($1)) (the root window is $(($(xwininfo -root | awk '/Window id/ {print $4}'))))"
}
xdotool windowfocus --sync "$main"
expect_focus "$main" "the main window at the start"

for how in Escape ctrl+l; do
  xdotool key --clearmodifiers ctrl+l
  log=$(wait_window "Ereignis Log")
  expect_focus "$log" "the event log shown by Strg+L"
  xdotool key --clearmodifiers "$how"
  wait_gone "Ereignis Log"
  expect_focus "$main" "the main window after the event log closed by $how"
done

xdotool key --clearmodifiers ctrl+t
sequence=$(wait_window "Zugfolge")
expect_focus "$sequence" "Zugfolge shown by Strg+T"
xdotool key --clearmodifiers ctrl+t
wait_gone "Zugfolge"
expect_focus "$main" "the main window after Zugfolge closed by Strg+T"

xdotool key --clearmodifiers F1
guide=$(wait_window "Benutzerhandbuch – Vardel Cube")
expect_focus "$guide" "the guide shown by F1"
xdotool key --clearmodifiers Escape
wait_gone "Benutzerhandbuch – Vardel Cube"
expect_focus "$main" "the main window after the guide closed by Escape"

# an error box: the file is no cube file
printf '#\nw12x\n' >"$E2E_TMP/schlecht.cube"
xdotool key --clearmodifiers ctrl+o
enter_path "einen W.*rfel Laden" "$E2E_TMP/schlecht.cube"
box=$(wait_other_window "Vardel Cube" "$main")
expect_focus "$box" "the error box"
xdotool key Return
for _ in $(seq 100); do xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break; sleep 0.05; done
expect_focus "$main" "the main window after the error box"
# and the keys work there: Strg+D sets the solved cube, a key press the root window would swallow
xdotool key --clearmodifiers ctrl+d
x=0 top=0
read -r x y _ h < <(window_geometry "$main")
top=$((y + h - 371))
for _ in $(seq 40); do net_picture "$E2E_TMP/net.png"; uniform_faces "$E2E_TMP/net.png" && [ "$(pixel "$E2E_TMP/net.png" 137 145)" != "128,0,128" ] && break; sleep 0.1; done
[ "$(pixel "$E2E_TMP/net.png" 137 145)" != "128,0,128" ] || fail "Strg+D after the error box did not reach the main window"
echo "keyboard home without a window manager: ok"
