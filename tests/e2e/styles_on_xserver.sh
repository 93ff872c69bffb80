#!/usr/bin/env bash
# The style check (tst_styles) on a private Xvfb through Qt's xcb platform: the fonts are
# rasterised and hinted as on a desktop, where a pixel more or less decides whether a
# caption is cut.
source "$(dirname "$0")/lib.sh"
check=${1:?path to tst_styles}
start_xvfb
# a private runtime folder, so the run needs and leaves nothing of the machine's
mkdir -p "$E2E_TMP/run" && chmod 700 "$E2E_TMP/run"
# no session bus: libdbus would otherwise autolaunch one for the display, which outlives the test
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_TMP/run" DBUS_SESSION_BUS_ADDRESS=disabled: "$check" >"$E2E_TMP/check.log" 2>&1 ||
  { grep -E 'FAIL|Loc|cut|drawn|lines|ground' "$E2E_TMP/check.log" >&2; fail "the style check fails on the X server"; }
grep -q '^Totals: [0-9]* passed, 0 failed' "$E2E_TMP/check.log" || fail "the style check did not run: $(tail -n 3 "$E2E_TMP/check.log")"
echo "styles on the X server: ok"
