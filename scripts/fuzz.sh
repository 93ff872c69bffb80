#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it for a bounded time on a copy of
# its seed corpus. Exits non-zero when it finds a fault.
#   FUZZ_TARGET    cube_file (default) or smartcube (the smart-cube decoders)
#   FUZZ_SECONDS   how long to fuzz (default 60)
#   FUZZ_JOBS      parallel fuzzing processes (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
target=${FUZZ_TARGET:-cube_file}
case "$target" in
  cube_file) out=build-fuzz; sources=(core/cube_file.cpp core/system_error.cpp core/cube.cpp) ;;
  smartcube) out=build-fuzz-smartcube; sources=(core/smartcube/*.cpp) ;;
  *) echo "fuzz: unknown FUZZ_TARGET $target" >&2; exit 2 ;;
esac
mkdir -p "$out/corpus" "$out/artifacts"

# Only the core sources the target needs: no Qt, no CMake tree of its own.
echo "fuzz: building $out/${target}_fuzz"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I. "fuzz/${target}_fuzz.cpp" "${sources[@]}" \
  -o "$out/${target}_fuzz"

# The seeds stay untouched; what the fuzzer adds goes to the build folder.
if [ "$target" = cube_file ]; then
  cp -n fuzz/corpus/* fuzz/regressions/* "$out/corpus/" 2>/dev/null || true
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
echo "fuzz: running for ${seconds} s"
# Its progress lines go to a log; a fault shows the log's end.
if ! "$out/${target}_fuzz" "$out/corpus" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
  $( [ "$jobs" -gt 1 ] && echo "-jobs=$jobs -workers=$jobs" ) \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 >"$out/fuzz.log" 2>&1; then
  tail -n 80 "$out/fuzz.log"
  echo "fuzz: fault found; the input is in $out/artifacts/"
  exit 1
fi
grep '^stat::' "$out/fuzz.log" || true
echo "fuzz: no fault found in ${seconds} s"
