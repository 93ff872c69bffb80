#!/usr/bin/env bash
# Without a session bus the program starts none: no dbus-daemon of its own (libdbus's
# autolaunch through dbus-launch) outlives it. A bus that is there, in the runtime folder
# or published on the X display by an earlier autolaunch, is the one it uses.
# Each run is tracked by its own descendants (a child subreaper), never by process names.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
here=$(dirname "$0")
command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is not installed"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed"
start_xvfb
machine=$(cat /etc/machine-id 2>/dev/null || cat /var/lib/dbus/machine-id)

# run_once <name> [VAR=value...]: starts the program in a private environment and a fresh
# process group, waits for its window, ends it as a desktop would (SIGTERM) and fails on any
# process of its own left behind. Sets run_pid while the program runs (see with_program).
run_once() {
  local name=$1; shift
  local home="$E2E_TMP/$name/home" runtime="$E2E_TMP/$name/run" pidfile="$E2E_TMP/$name/pid" status=0 helper
  mkdir -p "$home" "$runtime"; chmod 700 "$runtime"
  rm -f "$pidfile"
  setsid env -i PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$runtime" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$@" python3 "$here/own_processes.py" "$pidfile" "$app" \
    >"$E2E_TMP/app.log" 2>&1 &
  helper=$!
  E2E_PIDS+=("$helper")
  for _ in $(seq 200); do [ -s "$pidfile" ] && break; sleep 0.05; done
  run_pid=$(cat "$pidfile" 2>/dev/null) || fail "$name: the program did not start"
  wait_window "Vardel Cube" >/dev/null
  with_program "$name"
  kill -TERM "$helper"
  wait "$helper" || status=$?
  if [ "$status" = 3 ]; then fail "$name: processes started by the program outlived it"; fi
}

# its connections on the bus at address $1: the unique names whose process is the program
connections_of_program() {
  local name pid
  for name in $(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                  org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    pid=$(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID string:"$name" 2>/dev/null | awk '/uint32/ { print $2 }')
    [ "$pid" = "$run_pid" ] && echo "$name"
  done
  return 0
}

expect_on_bus() {  # <name> <address>
  local found=""
  for _ in $(seq 100); do
    found=$(connections_of_program "$2")
    [ -n "$found" ] && return 0
    sleep 0.1
  done
  fail "$1: the program did not connect to the bus at $2"
}

# 1. No bus anywhere: it runs, and leaves nothing.
with_program() { :; }
run_once no-bus
grep -qi 'dbus\|d-bus' "$E2E_TMP/app.log" && fail "no bus: the program complained: $(cat "$E2E_TMP/app.log")"

# 2. The runtime folder's bus (a daemon of this test's own).
bus_dir="$E2E_TMP/runtime-bus/run"
mkdir -p "$bus_dir"; chmod 700 "$bus_dir"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus_dir/bus" >"$E2E_TMP/daemon.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 200); do [ -S "$bus_dir/bus" ] && break; sleep 0.05; done
[ -S "$bus_dir/bus" ] || fail "the test's own dbus-daemon did not start"
with_program() { expect_on_bus "$1" "unix:path=$bus_dir/bus"; }
run_once runtime-bus

# 3. A bus an earlier autolaunch published on this display (started here, ended by the test).
auto_home="$E2E_TMP/autolaunch-home"
mkdir -p "$auto_home"
HOME="$auto_home" dbus-launch --autolaunch="$machine" --sh-syntax --close-stderr >"$E2E_TMP/autolaunch.sh" </dev/null ||
  fail "dbus-launch --autolaunch failed"
# shellcheck disable=SC1091
source "$E2E_TMP/autolaunch.sh"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
auto_address=$DBUS_SESSION_BUS_ADDRESS
unset DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID
with_program() { expect_on_bus "$1" "$auto_address"; }
run_once autolaunched-bus

echo "session bus test: ok"
