#!/usr/bin/env bash
# Sets up what is missing, builds and runs the whole test suite headless.
# Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/build.sh build-test
echo "test: running the test suite"
cd build-test
ctest --output-on-failure -j "$(nproc)"
