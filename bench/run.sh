#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints each figure beside its reference,
# both measured in this run. Usage: bench/run.sh [build folder, default build-bench]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
export QT_QPA_PLATFORM=offscreen
[ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVARDEL_BUILD_TESTS=OFF >/dev/null
targets=(turn_bench log_bench load_bench startup_probe minimal_qt vardel-cube)
[ -f bench/tick_bench.cpp ] && targets+=(tick_bench)
echo "bench: building ${targets[*]} in $dir"
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}" >/dev/null
# Built only where Xlib and XDamage are found.
cmake --build "$dir" --target first_frame_x11 >/dev/null 2>&1 || true
b="$dir/bench"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Google Benchmark's CSV: "name",iterations,real_time,cpu_time,time_unit,...
csv() { "$@" --benchmark_format=csv 2>/dev/null | grep '^"'; }
field() { awk -F, -v n="\"$2\"" '$1 == n {print $3 " " $5}' "$1"; }
to_us() { awk -v v="$1" -v u="$2" 'BEGIN {f = (u == "ns") ? 0.001 : (u == "ms") ? 1000 : (u == "s") ? 1e6 : 1; printf "%.3f", v * f}'; }

row() {  # figure value unit | reference value unit
  printf '%-44s %12s %-4s | %-34s %12s %-4s | x%s\n' "$1" "$2" "$3" "$4" "$5" "$6" \
    "$(awk -v a="$2" -v b="$5" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')"
}
pair() {  # file, figure label, figure name, reference label, reference name
  read -r v1 u1 <<<"$(field "$1" "$3")"
  read -r v2 u2 <<<"$(field "$1" "$5")"
  row "$2" "$(to_us "$v1" "$u1")" us "$4" "$(to_us "$v2" "$u2")" us
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
# Start-up, in process and offscreen: the program's probe and the minimal Qt
# main window (menu bar, one label) each to the end of their first paint, run in
# turn, seven times; medians of the time since main, the wall time from launch to
# exit and the peak memory.
startup_pair() {
  local i prog exe start end
  : >"$tmp/s_probe"
  : >"$tmp/s_minimal"
  for i in 1 2 3 4 5 6 7; do
    for prog in probe minimal; do
      [ "$prog" = probe ] && exe="$b/startup_probe" || exe="$b/minimal_qt"
      start=$(date +%s%N)
      "$exe" >"$tmp/one" 2>/dev/null
      end=$(date +%s%N)
      echo "$(awk '/painted_after_ms/ {print $2}' "$tmp/one") $(( (end - start) / 1000 )) $(awk '/peak_kib/ {print $2}' "$tmp/one")" >>"$tmp/s_$prog"
    done
  done
}
startup_medians() {  # probe|minimal: median painted_after_ms, wall us, peak KiB
  local f="$tmp/s_$1"
  echo "$(cut -d' ' -f1 "$f" | median) $(cut -d' ' -f2 "$f" | median) $(cut -d' ' -f3 "$f" | median)"
}
# Start-up, whole process, on a private Xvfb: from exec to the first frame the X
# server has of the program's windows (XDamage), the program and the minimal
# window in turn, seven times each; prints the two medians, or nothing without Xvfb.
first_frames() {
  [ -x "$b/first_frame_x11" ] && command -v Xvfb >/dev/null || return 0
  local fifo="$tmp/displayfd" n="" i
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$tmp/xvfb.log" 2>&1 &
  local xvfb=$!
  read -r -t 10 n <"$fifo" || true
  [ -n "$n" ] || { kill "$xvfb" 2>/dev/null; return 0; }
  : >"$tmp/x_program"
  : >"$tmp/x_minimal"
  for i in 1 2 3 4 5 6 7; do
    DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$b/first_frame_x11" "$dir/vardel-cube" 2>/dev/null |
      awk '/first_frame_ms/ {print $2}' >>"$tmp/x_program"
    DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$b/first_frame_x11" "$b/minimal_qt" --stay 2>/dev/null |
      awk '/first_frame_ms/ {print $2}' >>"$tmp/x_minimal"
  done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null || true
  [ -s "$tmp/x_program" ] && [ -s "$tmp/x_minimal" ] && echo "$(median <"$tmp/x_program") $(median <"$tmp/x_minimal")"
}

echo "bench: machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(date -u +%Y-%m-%d)"
printf '%-44s %12s %-4s | %-34s %12s %-4s | %s\n' figure value unit reference value unit ratio

if [ -x "$b/tick_bench" ]; then
  csv "$b/tick_bench" >"$tmp/tick"
  pair "$tmp/tick" "3D tick" BM_Tick "two bare 444x444 picture copies" BM_TwoPictureCopies
fi
csv "$b/turn_bench" --benchmark_filter='ScrambleLevel3|RepaintNet30' >"$tmp/turn"
pair "$tmp/turn" "level-3 scramble (30 turns, log, redraws)" BM_ScrambleLevel3 "30 bare net redraws" BM_RepaintNet30
csv "$b/log_bench" >"$tmp/log"
pair "$tmp/log" "log append at line 100,000" BM_LogAppendAtLine/100000 "log append at line 100" BM_LogAppendAtLine/100
csv "$b/load_bench" >"$tmp/load"
read -r lv lu <<<"$(field "$tmp/load" BM_Load100MB/iterations:5)"
read -r rv ru <<<"$(field "$tmp/load" BM_ReadBare100MB/iterations:5)"
row "100 MB cube file load (ReadCubeText)" "$(to_us "$lv" "$lu" | awk '{printf "%.1f", $1 / 1000}')" ms \
    "bare read of the same 100 MB" "$(to_us "$rv" "$ru" | awk '{printf "%.1f", $1 / 1000}')" ms
"$b/load_bench" --make "$tmp/big.cube"
"$b/load_bench" --peak "$tmp/big.cube" >"$tmp/peak"
row "100 MB load: peak memory added (VmHWM)" "$(awk '/peak_delta_kib/ {print $2}' "$tmp/peak")" KiB \
    "process peak before the load" "$(awk '/peak_before_kib/ {print $2}' "$tmp/peak")" KiB
rm -f "$tmp/big.cube"
startup_pair
read -r vs vw vm <<<"$(startup_medians probe)"
read -r ms mw mm <<<"$(startup_medians minimal)"
row "start-up to end of first paint, in process" "$vs" ms "bare QMainWindow + menu bar + label" "$ms" ms
row "start-up, launch to exit (wall)" "$(awk -v v="$vw" 'BEGIN {printf "%.1f", v / 1000}')" ms \
    "bare QMainWindow + menu bar + label" "$(awk -v v="$mw" 'BEGIN {printf "%.1f", v / 1000}')" ms
row "start-up peak memory (VmHWM)" "$vm" KiB "bare QMainWindow + menu bar + label" "$mm" KiB
read -r xp xm <<<"$(first_frames)"
if [ -n "${xp:-}" ]; then
  row "start-up, exec to first X frame (Xvfb)" "$xp" ms "bare QMainWindow + menu bar + label" "$xm" ms
else
  echo "bench: no Xvfb or first_frame_x11: whole-process start-up not measured"
fi
