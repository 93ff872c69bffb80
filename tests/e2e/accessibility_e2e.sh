#!/usr/bin/env bash
# The program as a screen reader sees it: AT-SPI on Xvfb under a private D-Bus session, every control of the
# five windows named, cells that follow painting and turning, the cube painted, turned and saved by keys alone.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
# Debian's python3-pyatspi belongs to the system's interpreter, whatever python3 comes first on PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"

start_xvfb
start_accessibility_bus

QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$app"
main=$(wait_window "Vardel Cube")
mkdir -p "$E2E_TMP/cubes"
timeout 120 "$python" "$(dirname "$0")/accessibility_probe.py" --pid "$APP_PID" --window "$main" \
  --folder "$E2E_TMP/cubes" || fail "the accessible tree is not what a screen reader needs (see above)"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the test"
