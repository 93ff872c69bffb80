#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs the test suite there; any sanitizer report fails it.
# The package test is left out: a sanitized build's package rightly depends on
# the sanitizer runtimes, which that test refuses.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-asan}
jobs=$(nproc)
supp="$PWD/tests/sanitizers"

if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "sanitize: configuring $dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_SANITIZE=ON -DVARDEL_BUILD_BENCH=OFF
fi
# The build runs the generators in tools/, sanitized too, so the options hold from here on.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
echo "sanitize: building in $dir with $jobs jobs"
cmake --build "$dir" -j "$jobs"
echo "sanitize: running the test suite with ASan and UBSan"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE package
