#!/usr/bin/env bash
# Files that are not what they seem, through the real program on Xvfb: the
# open dialog browsing /proc, /sys and /dev and opening /proc/kmsg (as root),
# and a named pipe in the solver tables' cache. The program answers throughout
# and ends when its main window is closed.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

work="$E2E_TMP/work"
mkdir -p "$work"
cd "$work"
# A cache of its own, with a pipe where the tables should be: reading it
# would wait for a writer that never comes.
export XDG_CACHE_HOME="$E2E_TMP/cache"
mkdir -p "$XDG_CACHE_HOME/vardel-cube"
mkfifo "$XDG_CACHE_HOME/vardel-cube/solver-tables.bin"

start_xvfb
start_openbox
start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.3
message_boxes() { xdotool search --onlyvisible --name '^Vardel Cube$' 2>/dev/null | grep -v "^$main\$" || true; }

# The text of the message box on screen, as the accessibility tree does not
# exist here: its window is told apart by its title only, so the check is that
# one appears and goes with Return.
answer_message_box() {
  local box=""
  for _ in $(seq 100); do box=$(message_boxes | head -n 1); [ -n "$box" ] && break; sleep 0.05; done
  [ -n "$box" ] || fail "$1: no message box appeared"
  xdotool windowfocus --sync "$box"
  sleep 0.2
  xdotool key Return
  for _ in $(seq 100); do [ -z "$(message_boxes)" ] && return 0; sleep 0.05; done
  fail "$1: the message box did not close"
}

# A cube file to show the program still loads files at the end.
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+d
xdotool key --clearmodifiers ctrl+s
enter_path "Würfel Speichern" "$work/solved.cube"
answer_message_box "saving solved.cube"
[ -f solved.cube ] || fail "solved.cube was not saved"

# ---- a file named in Latin-1: listed as w\xFCrfel.cube, and that name opens it
solved_line=$(grep '^w' solved.cube | tr -d '\r')
cp solved.cube "$(printf 'w\xfcrfel.cube')"
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+c
xdotool key --clearmodifiers ctrl+o
enter_path "einen Würfel Laden" 'w\xFCrfel.cube'
sleep 0.3
[ -z "$(message_boxes)" ] || fail "opening the Latin-1 name showed a message"
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+s
enter_path "Würfel Speichern" "$work/check.cube"
answer_message_box "saving check.cube"
[ "$(grep '^w' check.cube | tr -d '\r')" = "$solved_line" ] || fail "the Latin-1 file did not load: $(grep '^w' check.cube)"

# ---- the open dialog in /proc, /sys and /dev
if [ "$(id -u)" -eq 0 ]; then
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+c   # empty: the load at the end shows
  xdotool key --clearmodifiers ctrl+o
  dialog=$(wait_window "einen Würfel Laden")
  for folder in /proc/ /sys/ /dev/ /proc/; do
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$folder"
    xdotool key Return
    sleep 1   # the list fills in the background: time for it to reach kmsg
  done
  # Still answering: /proc/kmsg is opened and refused at once, even when the
  # kernel has nothing new to say.
  enter_path "einen Würfel Laden" /proc/kmsg
  answer_message_box "opening /proc/kmsg"
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+o
  enter_path "einen Würfel Laden" "$work/solved.cube"
  sleep 0.3
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended in /proc"
else
  echo "SKIP: browsing /proc and opening /proc/kmsg needs root (run as root to check it)"
fi

# ---- the tables: "Lösung" with the pipe in the cache's place
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+F1
xdotool key --clearmodifiers ctrl+r
wait_window "Lösung" >/dev/null
budget=${VARDEL_TABLES_BUDGET:-120}
for _ in $(seq "$budget"); do
  [ -f "$XDG_CACHE_HOME/vardel-cube/solver-tables.bin" ] && break
  sleep 1
done
[ -f "$XDG_CACHE_HOME/vardel-cube/solver-tables.bin" ] || fail "the tables were not rebuilt in the pipe's place within $budget s"
[ -p "$XDG_CACHE_HOME/vardel-cube/solver-tables.bin.set-aside" ] || fail "the pipe was not set aside"
ls "$XDG_CACHE_HOME/vardel-cube" | grep -q '\.tmp\.' && fail "a temporary file of the table save stayed"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while the tables were rebuilt"

# ---- closing the main window ends the program
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end within 5 s of closing its main window"
echo "odd files e2e: ok"
