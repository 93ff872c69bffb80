#!/usr/bin/env bash
# The program as a screen reader sees it: AT-SPI on Xvfb under a private D-Bus session, every control of the
# five windows named, cells that follow painting and turning, the cube painted, turned and saved by keys alone.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
# Debian's python3-pyatspi belongs to the system's interpreter, whatever python3 comes first on PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is not installed"
launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
[ -x "$launcher" ] && [ -x "$registry" ] || fail "at-spi2-core is not installed"

start_xvfb

# A session bus of our own, so no desktop's screen reader or bus sees or disturbs the test.
eval "$(dbus-launch --sh-syntax)"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
export DBUS_SESSION_BUS_ADDRESS
"$launcher" --launch-immediately >"$E2E_TMP/a11y-bus.log" 2>&1 &
launcher_pid=$!
E2E_PIDS+=("$launcher_pid")
bus_up=""
for _ in $(seq 200); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix; then
    bus_up=1
    break
  fi
  sleep 0.05
done
[ -n "$bus_up" ] || fail "the accessibility bus did not start: $(tail -n 5 "$E2E_TMP/a11y-bus.log")"
# the bus's own dbus-daemon ends with the test too
for pid in $(pgrep -P "$launcher_pid" || true); do E2E_PIDS+=("$pid"); done
"$registry" >"$E2E_TMP/registry.log" 2>&1 &
E2E_PIDS+=($!)

QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$app"
main=$(wait_window "Vardel Cube")
mkdir -p "$E2E_TMP/cubes"
timeout 120 "$python" "$(dirname "$0")/accessibility_probe.py" --pid "$APP_PID" --window "$main" \
  --folder "$E2E_TMP/cubes" || fail "the accessible tree is not what a screen reader needs (see above)"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the test"
