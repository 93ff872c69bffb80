#!/usr/bin/env bash
# A long soak of random use (tests/gui/tst_soak.cpp) outside ctest's time limit:
#   bash scripts/soak.sh [STEPS] [SEEDS] [BUILD]
# STEPS actions a run (default 100000), SEEDS as "1,2,3" (default the test's
# own three, each without and with undo), BUILD the build tree with tst_soak
# (default build-test). The runs have no time limit; a failure names its seed
# and step, and the same seed replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
steps=${1:-100000}
build=$(cd "${3:-$root/build-test}" && pwd)
[ -x "$build/tests/tst_soak" ] || { echo "soak: $build/tests/tst_soak is not built" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen VARDEL_SOURCE_DIR="$root" VARDEL_BINARY_DIR="$build" \
  XDG_CACHE_HOME="$build/test-cache" VARDEL_SOAK_STEPS="$steps"
if [ -n "${2:-}" ]; then export VARDEL_SOAK_SEEDS="$2"; fi
exec "$build/tests/tst_soak" randomUseKeepsARealCube
