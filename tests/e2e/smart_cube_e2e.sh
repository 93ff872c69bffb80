#!/usr/bin/env bash
# The recorded smart cubes through the real program and the real Qt Bluetooth stack: a BlueZ
# stand-in of ours (bluez_standin.py) owns org.bluez on a private system bus, advertises the
# recorded cube and replays its notifications. For each recording: "Extras → Smart-Würfel
# verbinden …", "Verbinden", the whole session played; the net is the cube's (saved and read
# back with --facelets), the event log has the connecting line and a line per turn, undo takes
# the turns and then the connecting step back, redo brings them again; a lost connection keeps
# the net and says so, "Verbinden" again takes the cube anew; then, paused half way (each
# recording is a T permutation made twice), "Lösung" with CFOP plans the second one and the
# hand's turns play it move by move. The window texts are read over AT-SPI.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
here=$(cd "$(dirname "$0")" && pwd)
expect_tool=${SMARTCUBE_EXPECT:-$(dirname "$app")/tests/smartcube_expect}
[ -x "$expect_tool" ] || fail "the helper smartcube_expect is not built ($expect_tool)"
# Debian's python3-dbus and python3-gi belong to the system's interpreter, whatever python3 comes first on PATH.
python=/usr/bin/python3
"$python" -c 'import dbus, gi' 2>/dev/null || fail "python3-dbus and python3-gi are not installed"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed"
recordings=("$here"/../data/smartcube/*.json)
# A run on a loaded machine may set fewer, e.g. SMARTCUBE_E2E_ONLY=GANicXXX.
[ -n "${SMARTCUBE_E2E_ONLY:-}" ] && recordings=("$here"/../data/smartcube/*"$SMARTCUBE_E2E_ONLY"*.json)
speed=${SMARTCUBE_E2E_SPEED:-8}

# ---- a system bus of our own: the real one (and a real bluetoothd) never sees the test
cat >"$E2E_TMP/system.conf" <<EOF
<busconfig>
  <type>system</type>
  <listen>unix:path=$E2E_TMP/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$E2E_TMP/system.conf" --nofork --nopidfile >"$E2E_TMP/system-bus.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 200); do [ -S "$E2E_TMP/system_bus_socket" ] && break; sleep 0.05; done
[ -S "$E2E_TMP/system_bus_socket" ] || fail "the private system bus did not start: $(cat "$E2E_TMP/system-bus.log")"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_TMP/system_bus_socket"
# Qt takes its BlueZ D-Bus backend without asking bluetoothd for its version.
export BLUETOOTH_FORCE_DBUS_LE_VERSION=5.66
# The remembered addresses go to the test's own folder.
export XDG_CONFIG_HOME="$E2E_TMP/config"

start_xvfb
start_accessibility_bus
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
probe() { timeout 60 "$python" "$here/smart_cube_probe.py" "$APP_PID" "$@"; }
# The event log's lines from the last one that begins with $1 on.
log_from() {
  local text
  text=$(probe log) || fail "$name: the event log cannot be read over AT-SPI"
  awk -v k="$1" 'index($0, k) == 1 {n = NR; lines = ""} n {lines = lines $0 "\n"} END {printf "%s", lines}' <<<"$text"
}
expect_label() {
  local title=$1 want=$2 what=$3 got=""
  for _ in $(seq 50); do
    got=$(probe labels "$title" || true)
    grep -qF -- "$want" <<<"$got" && return 0
    sleep 0.2
  done
  [ -n "${SMARTCUBE_E2E_SHOT:-}" ] && screenshot "$SMARTCUBE_E2E_SHOT"
  fail "$name, $what: the window \"$title\" shows $(tr '\n' '|' <<<"$got"), not \"$want\""
}
# The recorded time between the turns $1 and $1 + 1 (counted from 1).
between_turns() {
  "$python" -c 'import json, sys
moves = [e["t"] for e in json.load(open(sys.argv[1]))["events"] if e["event"]["type"] == "MOVE"]
k = int(sys.argv[2]); print((moves[k - 1] + moves[k]) / 2)' "$recording" "$1"
}

standin_call() {
  dbus-send --system --print-reply=literal --dest=org.bluez /standin "org.vardel.Standin.$1" "${@:2}" 2>/dev/null | sed 's/^ *//'
}

# Waits until the stand-in's status begins with $1 ($2 seconds at most).
wait_standin() {
  local want=$1 limit=$(( ${2:-60} * 10 )) now=""
  for _ in $(seq "$limit"); do
    now=$(standin_call Status || true)
    case "$now" in "$want"*) return 0 ;; esac
    sleep 0.1
  done
  fail "$name: the stand-in says '$now', expected '$want' (its log: $(tail -n 5 "$E2E_TMP/standin.log"))"
}

focus_key() { xdotool windowfocus --sync "$1"; xdotool key --clearmodifiers "${@:2}"; }

# The net as 54 letters: saved through "Speichern", read back by the program's --facelets.
net_facelets() {
  local file="$E2E_TMP/net-$RANDOM" id count
  focus_key "$main" ctrl+s
  enter_path "Würfel Speichern" "$file" >&2
  # The success message carries the application title, like the main window: Return closes it.
  # On a loaded machine it may be mapped a moment before it takes keys: Return again then.
  for _ in $(seq 200); do
    count=0
    for id in $(xdotool search --onlyvisible --name '^Vardel Cube$' 2>/dev/null || true); do
      count=$((count + 1))
      [ $((id)) -eq $((main)) ] && continue
      xdotool windowfocus --sync "$id" 2>/dev/null || true
      xdotool key Return
    done
    [ -s "$file.cube" ] && [ "$count" -le 1 ] && break
    sleep 0.1
  done
  "$app" --facelets "$file.cube" 2>/dev/null || true
}

expect_net() {
  local want=$1 what=$2 got=""
  for _ in 1 2 3 4 5; do
    got=$(net_facelets)
    [ "$got" = "$want" ] && return 0
    sleep 0.5
  done
  fail "$name, $what: the net reads '$got', expected '$want'"
}

# "Verbinden" in the "Smart-Würfel" window until the stand-in's replay begins: the button
# waits for the cube to be found.
press_connect() {
  local wx wy
  read -r wx wy _ _ < <(window_geometry "$smart")
  for _ in $(seq 60); do
    xdotool mousemove $((wx + 77)) $((wy + 176)) click 1
    sleep 0.5
    case "$(standin_call Status || true)" in playing* | paused* | done*) return 0 ;; esac
  done
  fail "$name: \"Verbinden\" did not connect (stand-in: $(tail -n 5 "$E2E_TMP/standin.log"))"
}

# Opens "Extras → Smart-Würfel verbinden …" (the menu right of "Bearbeiten", its last entry); sets smart.
open_smart_cube_window() {
  local mx my
  read -r mx my _ _ < <(window_geometry "$main")
  smart=""
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$main"
    xdotool mousemove $((mx + 185)) $((my + 9)) click 1
    sleep 0.6
    xdotool key Up
    sleep 0.2
    xdotool key Return
    for _ in $(seq 40); do
      smart=$(xdotool search --onlyvisible --name "^Smart-Würfel\$" 2>/dev/null | head -n 1 || true)
      [ -n "$smart" ] && break 2
      sleep 0.05
    done
  done
  [ -n "$smart" ] || fail "$name: \"Smart-Würfel verbinden …\" showed no window"
  sleep 0.3
}

# ---- no adapter (nobody owns org.bluez), then Bluetooth switched off: one sentence, the net as it was
name="no adapter"
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.3
focus_key "$main" ctrl+d
open_smart_cube_window
expect_label "Smart-Würfel" "Dieser Rechner hat keinen Bluetooth-Adapter." "without an adapter"
expect_net UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB "without an adapter"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true
name="Bluetooth off"
"$python" "$here/bluez_standin.py" "${recordings[0]}" "$speed" off >"$E2E_TMP/standin.log" 2>&1 &
standin_pid=$!
E2E_PIDS+=("$standin_pid")
wait_standin waiting 20
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.3
open_smart_cube_window
expect_label "Smart-Würfel" "Bluetooth ist ausgeschaltet." "with Bluetooth off"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true
kill "$standin_pid"; wait "$standin_pid" 2>/dev/null || true
echo "ok: no adapter, Bluetooth off"

for recording in "${recordings[@]}"; do
  name=$(basename "$recording" .json)
  mapfile -t expected < <("$expect_tool" "$recording")
  first=${expected[0]} final=${expected[1]} moves=${expected[2]} half=${expected[3]}
  [ ${#first} -eq 54 ] && [ ${#final} -eq 54 ] || fail "$name: no expectation from $expect_tool"

  "$python" "$here/bluez_standin.py" "$recording" "$speed" >"$E2E_TMP/standin.log" 2>&1 &
  standin_pid=$!
  E2E_PIDS+=("$standin_pid")
  wait_standin waiting 20

  QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$app"
  main=$(wait_window "Vardel Cube")
  sleep 0.3
  cube=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["device"]["name"].strip())' "$recording")
  connected_line="Smart-Würfel $cube verbunden: Zustand übernommen"
  read -r mx my _ _ < <(window_geometry "$main")
  # A scrambled cube before connecting, so undoing the connecting step shows.
  focus_key "$main" ctrl+d
  focus_key "$main" ctrl+F1
  before=$(net_facelets)
  [ ${#before} -eq 54 ] || fail "$name: the scrambled net reads '$before'"

  open_smart_cube_window
  press_connect
  wait_standin done 120
  expect_net "$final" "after the session"
  expect_label "Smart-Würfel" "Verbunden mit $cube" "connected"
  focus_key "$main" ctrl+l
  lines=$(log_from "$connected_line")
  [ "$(grep -cxF -- "$connected_line" <<<"$lines")" = 1 ] || fail "$name: the log has no line \"$connected_line\": $(probe log | tail -n 3)"
  [ "$(grep -c '^Drehe: ' <<<"$lines")" = "$moves" ] || fail "$name: the log has not one line per turn after connecting"
  [ "$(wc -l <<<"$lines")" = $((moves + 1)) ] || fail "$name: the log has other lines after connecting: $lines"

  # ---- undo: each turn, then the connecting step back to the solved cube; redo brings it all again
  xdotool windowfocus --sync "$main"
  for _ in $(seq $((moves - moves / 2))); do xdotool key --clearmodifiers ctrl+z; done
  expect_net "$half" "half the turns undone"
  xdotool windowfocus --sync "$main"
  for _ in $(seq $((moves / 2))); do xdotool key --clearmodifiers ctrl+z; done
  expect_net "$first" "the turns undone"
  focus_key "$main" ctrl+z
  expect_net "$before" "the connecting step undone"
  xdotool windowfocus --sync "$main"
  for _ in $(seq $((moves + 1))); do xdotool key --clearmodifiers ctrl+y; done
  expect_net "$final" "all redone"

  # ---- a lost connection keeps the net; "Verbinden" again takes the cube anew
  standin_call Drop >/dev/null || fail "$name: the stand-in did not drop the connection"
  sleep 0.5
  kill -0 "$APP_PID" 2>/dev/null || fail "$name: the program ended when the connection was lost"
  expect_net "$final" "after the connection was lost"
  expect_label "Smart-Würfel" "Die Verbindung zum Würfel ist abgebrochen. Der Würfel bleibt, wie er war." "lost"

  # ---- connecting again, paused after the first T permutation: "Lösung" (CFOP) plans the second
  standin_call PauseAt "double:$(between_turns $((moves / 2)))" >/dev/null
  press_connect
  wait_standin paused 120
  expect_net "$half" "half way through the session"
  [ "$(log_from "$connected_line" | grep -cxF -- "$connected_line")" = 1 ] || fail "$name: connecting again wrote no line"
  focus_key "$main" ctrl+r
  solution=$(wait_window "Lösung")
  sleep 0.3
  read -r sx sy _ _ < <(window_geometry "$solution")
  # CFOP, the third choice; a window just mapped may miss the first click, so until it answers
  for _ in $(seq 20); do
    xdotool mousemove $((sx + 258)) $((sy + 65)) click 1
    sleep 0.5
    shown=$(probe labels "Lösung" 2>/dev/null || true)
    grep -qxF "Lösung in 14 Zügen:" <<<"$shown" && break
  done
  expect_label "Lösung" "Lösung in 14 Zügen:" "the T permutation planned"
  # five turns of the hand: the plan's first five moves played, none turned again
  standin_call PauseAt "double:$(between_turns $((moves / 2 + 5)))" >/dev/null
  standin_call Resume >/dev/null
  wait_standin paused 120
  expect_label "Lösung" "Noch 9 von 14 Zügen:" "five moves by hand"
  standin_call Resume >/dev/null
  wait_standin "done 2" 120
  expect_label "Lösung" "Der Würfel ist gelöst." "the plan played by hand"
  expect_net "$final" "after connecting again"

  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  kill "$standin_pid" 2>/dev/null || true
  wait "$standin_pid" 2>/dev/null || true
  echo "ok: $name ($moves turns)"
done
echo "smart cube end to end: ${#recordings[@]} recordings passed"
