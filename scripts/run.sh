#!/usr/bin/env bash
# Sets up what is missing, builds and starts Vardel Cube.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
bash scripts/build.sh build -DVARDEL_BUILD_TESTS=OFF -DVARDEL_BUILD_BENCH=OFF
echo "run: starting build/vardel-cube"
exec ./build/vardel-cube
