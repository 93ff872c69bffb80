#!/usr/bin/env bash
# Configures and builds Vardel Cube (Release) in build/ or in the folder given.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
jobs=$(nproc)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "build: configuring $dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
fi
echo "build: building in $dir with $jobs jobs"
cmake --build "$dir" -j "$jobs"
