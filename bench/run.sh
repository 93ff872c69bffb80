#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints each figure beside its reference,
# both measured in this run. Usage: bench/run.sh [build folder, default build-bench]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
export QT_QPA_PLATFORM=offscreen
# Google Benchmark, Xvfb and XDamage come with the test suite's packages.
bash scripts/setup.sh test >/dev/null
# Configured every time: a folder configured before XDamage was installed finds it now.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVARDEL_BUILD_TESTS=OFF >/dev/null
# Every benchmark program the build has (the tests are left out of this build).
echo "bench: building the benchmarks in $dir"
cmake --build "$dir" -j "$(nproc)" >/dev/null
b="$dir/bench"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Google Benchmark's CSV: "name",iterations,real_time,cpu_time,time_unit,...
csv() { "$@" --benchmark_format=csv 2>/dev/null | grep '^"'; }
# A figure and its reference run in short turns, shuffled, eleven of each, and
# their medians are reported: the machine is shared and its speed changes from
# one second to the next, which two runs one after the other would take for the
# figure's own cost.
# (Read from the console report: the CSV one refuses counters that only some
# of the shuffled benchmarks have.)
csv_interleaved() {
  "$@" --benchmark_repetitions=11 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.1 --benchmark_format=console --benchmark_color=false 2>/dev/null |
    awk '$1 ~ /_median$/ {n = $1; sub(/_median$/, "", n); printf "\"%s\",%s,%s,%s,%s\n", n, $6, $2, $4, $3}'
}
# A user counter of one benchmark from the full CSV (header included): file, benchmark name, counter name.
counter() { awk -F, -v n="\"$2\"" -v c="\"$3\"" 'NR == 1 {for (i = 1; i <= NF; i++) if ($i == c) k = i} $1 == n {print $k}' "$1"; }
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
  : >"$tmp/s_look"
  for i in 1 2 3 4 5 6 7; do
    for prog in probe look minimal; do
      case $prog in probe) exe="$b/startup_probe" ;; look) exe="$b/same_look" ;; *) exe="$b/minimal_qt" ;; esac
      start=$(date +%s%N)
      "$exe" >"$tmp/one" 2>/dev/null
      end=$(date +%s%N)
      echo "$(awk '/painted_after_ms/ {print $2}' "$tmp/one") $(( (end - start) / 1000 )) $(awk '/peak_kib/ {print $2}' "$tmp/one")" >>"$tmp/s_$prog"
    done
  done
}
startup_medians() {  # probe|look|minimal: median painted_after_ms, wall us, peak KiB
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
  : >"$tmp/x_look"
  for i in 1 2 3 4 5 6 7; do
    DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$b/first_frame_x11" "$dir/vardel-cube" 2>/dev/null |
      awk '/first_frame_ms/ {print $2}' >>"$tmp/x_program"
    DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$b/first_frame_x11" "$b/same_look" --stay 2>/dev/null |
      awk '/first_frame_ms/ {print $2}' >>"$tmp/x_look"
    DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$b/first_frame_x11" "$b/minimal_qt" --stay 2>/dev/null |
      awk '/first_frame_ms/ {print $2}' >>"$tmp/x_minimal"
  done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null || true
  [ -s "$tmp/x_program" ] && [ -s "$tmp/x_minimal" ] && [ -s "$tmp/x_look" ] &&
    echo "$(median <"$tmp/x_program") $(median <"$tmp/x_minimal") $(median <"$tmp/x_look")"
}

echo "bench: machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(date -u +%Y-%m-%d)"
printf '%-44s %12s %-4s | %-34s %12s %-4s | %s\n' figure value unit reference value unit ratio

if [ -x "$b/tick_bench" ]; then
  csv_interleaved "$b/tick_bench" >"$tmp/tick"
  pair "$tmp/tick" "3D tick" BM_Tick "two bare 444x444 picture copies" BM_TwoPictureCopies
  pair "$tmp/tick" "3D tick while a layer turns" BM_TickTurningLayer "two bare 444x444 picture copies" BM_TwoPictureCopies
fi
csv_interleaved "$b/turn_bench" --benchmark_filter='ScrambleLevel3|RepaintNet30' >"$tmp/turn"
pair "$tmp/turn" "level-3 scramble (30 turns, log, redraws)" BM_ScrambleLevel3 "30 bare net redraws" BM_RepaintNet30
csv_interleaved "$b/log_bench" >"$tmp/log"
pair "$tmp/log" "log append at line 100,000" BM_LogAppendAtLine/100000 "log append at line 100" BM_LogAppendAtLine/100
csv "$b/history_bench" --benchmark_filter=TurnStep\|BareTurn >"$tmp/history"
pair "$tmp/history" "turn step, history full (10,000 steps)" BM_TurnStepHistoryFull "bare slice turn and log line" BM_BareTurnAndLogLine
heap() { awk -F, -v n="\"$2\"" '$1 == n {for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) v = $i; print v}' "$1"; }
csv "$b/history_bench" --benchmark_filter=HeapAfterSteps >"$tmp/heap"
row "document heap after 100,000 steps" "$(heap "$tmp/heap" BM_HeapAfterSteps/100000/iterations:1 | awk '{printf "%.0f", $1}')" KiB \
    "after 10,000 steps" "$(heap "$tmp/heap" BM_HeapAfterSteps/10000/iterations:1 | awk '{printf "%.0f", $1}')" KiB
csv_interleaved "$b/load_bench" >"$tmp/load"
read -r lv lu <<<"$(field "$tmp/load" BM_Load100MB/iterations:5)"
read -r rv ru <<<"$(field "$tmp/load" BM_ReadBare100MB/iterations:5)"
row "100 MB cube file load (ReadCubeFileAt)" "$(to_us "$lv" "$lu" | awk '{printf "%.1f", $1 / 1000}')" ms \
    "bare read of the same 100 MB" "$(to_us "$rv" "$ru" | awk '{printf "%.1f", $1 / 1000}')" ms
"$b/load_bench" --make "$tmp/big.cube"
"$b/load_bench" --peak "$tmp/big.cube" >"$tmp/peak"
row "100 MB load: peak memory added (VmHWM)" "$(awk '/peak_delta_kib/ {print $2}' "$tmp/peak")" KiB \
    "process peak before the load" "$(awk '/peak_before_kib/ {print $2}' "$tmp/peak")" KiB
rm -f "$tmp/big.cube"
"$b/smart_cube_bench" --benchmark_format=csv --benchmark_filter='ToRepaint|LetterKey' 2>/dev/null | grep -E '^(name|")' >"$tmp/smart"
"$b/smart_cube_bench" --benchmark_format=csv --benchmark_filter=IdleConnected 2>/dev/null | grep -E '^(name|")' >"$tmp/smart_idle"
row "smart cube turn: notification to net, p95" "$(counter "$tmp/smart" BM_NotificationToRepaint "p95 ms")" ms \
    "letter key turn, p95 (goal: 5 ms)" "$(counter "$tmp/smart" BM_LetterKeyTurn "p95 ms")" ms
row "smart cube connected and still: CPU" "$(counter "$tmp/smart_idle" BM_IdleConnected/iterations:3 "CPU % of a core")" % \
    "goal: at most" 1 %
csv "$b/notation_bench" --benchmark_filter='ParseAndApply100k|ApplyOnly100k' >"$tmp/notation"
read -r nv nu <<<"$(field "$tmp/notation" BM_ParseAndApply100k)"
read -r av au <<<"$(field "$tmp/notation" BM_ApplyOnly100k)"
row "100,000 moves read and applied (notation)" "$(to_us "$nv" "$nu" | awk '{printf "%.1f", $1 / 1000}')" ms \
    "their slice turns applied alone" "$(to_us "$av" "$au" | awk '{printf "%.1f", $1 / 1000}')" ms
csv "$b/move_sequence_bench" >"$tmp/moves"
ms_of() { read -r v u <<<"$(field "$tmp/moves" "$1")"; to_us "$v" "$u" | awk '{printf "%.1f", $1 / 1000}'; }
row "100,000 moves through the Zugfolge window" "$(ms_of BM_FlatThroughWindow100k/iterations:5)" ms \
    "their 100,000 log lines alone" "$(ms_of BM_LogLinesAlone100k/iterations:5)" ms
row "the same written (R U R' U')25000" "$(ms_of BM_SequenceThroughWindow100k/iterations:5)" ms \
    "read and applied bare" "$(ms_of BM_SequenceReadAndAppliedBare100k)" ms
row "100,000 written-out moves pasted" "$(ms_of BM_PasteFlat100k/iterations:5)" ms \
    "read and applied bare" "$(ms_of BM_SequenceReadAndAppliedBare100k)" ms
pair "$tmp/moves" "letter key turn, 100,000 moves in history" BM_KeyTurnWithHistory/100000 \
    "letter key turn, empty history" BM_KeyTurnWithHistory/0
startup_pair
read -r vs vw vm <<<"$(startup_medians probe)"
read -r ms mw mm <<<"$(startup_medians minimal)"
read -r ls lw lm <<<"$(startup_medians look)"
echo "bench: same look as the program's first frame: $("$b/same_look" --compare 2>/dev/null | awk '/pixel_identical/ {print ($2 == 1) ? "pixel-identical" : "DIFFERENT"}')"
row "start-up to end of first paint, in process" "$vs" ms "same look, no model (bench/same_look)" "$ls" ms
row "start-up to end of first paint, in process" "$vs" ms "bare QMainWindow + menu bar + label" "$ms" ms
row "start-up, launch to exit (wall)" "$(awk -v v="$vw" 'BEGIN {printf "%.1f", v / 1000}')" ms \
    "bare QMainWindow + menu bar + label" "$(awk -v v="$mw" 'BEGIN {printf "%.1f", v / 1000}')" ms
row "start-up, launch to exit (wall)" "$(awk -v v="$vw" 'BEGIN {printf "%.1f", v / 1000}')" ms \
    "same look, no model" "$(awk -v v="$lw" 'BEGIN {printf "%.1f", v / 1000}')" ms
row "start-up peak memory (VmHWM)" "$vm" KiB "bare QMainWindow + menu bar + label" "$mm" KiB
row "start-up peak memory (VmHWM)" "$vm" KiB "same look, no model" "$lm" KiB
read -r xp xm xl <<<"$(first_frames)"
if [ -n "${xp:-}" ]; then
  row "start-up, exec to first X frame (Xvfb)" "$xp" ms "same look, no model" "$xl" ms
  row "start-up, exec to first X frame (Xvfb)" "$xp" ms "bare QMainWindow + menu bar + label" "$xm" ms
else
  echo "bench: no Xvfb or first_frame_x11: whole-process start-up not measured"
fi
"$b/check_bench" --benchmark_format=csv 2>/dev/null | grep -E '^(name|")' >"$tmp/check"
pair "$tmp/check" "check per painted cube (1,000 seeded)" BM_CheckPainted "check per valid scrambled cube" BM_CheckValid
row "check per painted cube, p99" "$(counter "$tmp/check" BM_CheckPainted p99_us)" us \
    "check per painted cube, median" "$(counter "$tmp/check" BM_CheckPainted median_us)" us
row "check per painted cube, slowest" "$(counter "$tmp/check" BM_CheckPainted max_us)" us \
    "check per valid cube, slowest" "$(counter "$tmp/check" BM_CheckValid max_us)" us

# Long sessions: each cost at 10^4, 10^5 and 10^6 moves ("(R U)n/2"), every figure
# from its own process, beside its reference from the same process.
ls_key() { awk -v k="$2" '$1 == k {print $2}' "$1"; }
for n in 10000 100000 1000000; do
  "$b/long_session" apply "$n" >"$tmp/ls_apply" 2>/dev/null
  "$b/long_session" memory "$n" >"$tmp/ls_memory" 2>/dev/null
  "$b/long_session" logshow "$n" >"$tmp/ls_show" 2>/dev/null
  "$b/long_session" undo "$n" >"$tmp/ls_undo" 2>/dev/null
  row "$n moves through the Zugfolge window" "$(ls_key "$tmp/ls_apply" apply_ms)" ms "the bare engine, same moves" "$(ls_key "$tmp/ls_apply" bare_ms)" ms
  row "  its longest freeze" "$(ls_key "$tmp/ls_apply" longest_gap_ms)" ms "goal: at most" 100 ms
  row "  bytes a held turn, log hidden (RSS)" "$(ls_key "$tmp/ls_memory" hidden_rss_bytes_per_turn)" B "goal: at most" 32 B
  row "  bytes a held turn, log hidden (heap)" "$(ls_key "$tmp/ls_memory" hidden_heap_bytes_per_turn)" B "goal: at most" 32 B
  row "  bytes a line, the log then shown (RSS)" "$(ls_key "$tmp/ls_memory" shown_rss_bytes_per_line)" B "goal: at most" 64 B
  row "  bytes a line, the log then shown (heap)" "$(ls_key "$tmp/ls_memory" shown_heap_bytes_per_line)" B "goal: at most" 64 B
  row "  log's first show: longest freeze" "$(ls_key "$tmp/ls_show" first_show_longest_gap_ms)" ms "goal: at most" 100 ms
  row "  log's first show: all lines in" "$(ls_key "$tmp/ls_show" first_show_fill_ms)" ms "-" 0 ms
  row "  undo of the whole step" "$(ls_key "$tmp/ls_undo" undo_ms)" ms "the bare engine, same moves" "$(ls_key "$tmp/ls_undo" bare_ms)" ms
  row "  redo of the whole step" "$(ls_key "$tmp/ls_undo" redo_ms)" ms "the bare engine, same moves" "$(ls_key "$tmp/ls_undo" bare_ms)" ms
done
# Level-3 scrambles (30 lines each) with the event log shown throughout, and hidden
# till the end, then shown: what the program holds more than at start, a line.
for n in 10000 100000 1000000; do
  "$b/long_session" scrambles-shown "$n" >"$tmp/ls_scr_shown" 2>/dev/null
  "$b/long_session" scrambles "$n" >"$tmp/ls_scr" 2>/dev/null
  row "$n level-3 scrambles, log shown throughout: RSS a line" "$(ls_key "$tmp/ls_scr_shown" rss_bytes_per_line)" B "goal: at most" 64 B
  row "  the longest scramble with its paint" "$(ls_key "$tmp/ls_scr_shown" longest_scramble_ms)" ms "goal: at most" 50 ms
  row "  log hidden, shown at the end: RSS a line" "$(ls_key "$tmp/ls_scr" rss_bytes_per_line)" B "goal: at most" 64 B
  row "  its show: longest freeze" "$(ls_key "$tmp/ls_scr" show_longest_gap_ms)" ms "goal: at most" 50 ms
done

# The running 3D window on a real X server (speeds 50/50/50) beside a bare
# widget that copies one 444 x 444 picture per tick on the same timer.
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  display=":$(cat "$tmp/display")"
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$b/tick_rate" 5 >"$tmp/rate" 2>/dev/null
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$b/bare_tick_rate" 5 >"$tmp/bare" 2>/dev/null
  # "Drehungen zeigen" ticked and a level-3 scramble played again and again.
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$b/tick_rate" 5 --scramble >"$tmp/rate_turns" 2>/dev/null
  kill "$xvfb" 2>/dev/null || true
  row "3D view ticks per second (Xvfb, 50/50/50)" "$(awk '/^ticks per second/ {print $4}' "$tmp/rate")" 1/s \
      "bare widget, same timer" "$(awk '/^ticks per second/ {print $4}' "$tmp/bare")" 1/s
  row "3D view CPU while turning (Xvfb)" "$(awk '/^CPU use/ {print $3}' "$tmp/rate")" % \
      "bare widget, one picture copy a tick" "$(awk '/^CPU use/ {print $3}' "$tmp/bare")" %
  row "3D view ticks/s, a scramble playing" "$(awk '/^ticks per second/ {print $4}' "$tmp/rate_turns")" 1/s \
      "the still spin, same speeds" "$(awk '/^ticks per second/ {print $4}' "$tmp/rate")" 1/s
  row "3D view CPU, a scramble playing" "$(awk '/^CPU use/ {print $3}' "$tmp/rate_turns")" % \
      "the still spin, same speeds" "$(awk '/^CPU use/ {print $3}' "$tmp/rate")" %
  echo "bench: turns played during the scramble run: $(awk '/^turn frames per second/ {print $5}' "$tmp/rate_turns") frames/s with a layer turning"
fi
# Solver: 1,000 fixed seeded random-state cubes, each figure beside a yardstick measured in
# this same run: the bare walk down the phase-1 table from the six start points of the same
# cubes (what every solve does before it searches), one thread beside more, the second
# before any solve beside the second after one, a bare read beside the cache load.
cmake --build "$dir" -j "$(nproc)" --target solver_bench >/dev/null
"$b/solver_bench" >"$tmp/solver"
sv() { awk -v k="$1" '$1 == k {print $2}' "$tmp/solver"; }
echo "solver: $(sv build_threads) cores; 1,000 random-state cubes (seed 20261230); wrong or longer than 20: $(( $(sv one_wrong) + $(sv all_wrong) + $(sv two_wrong) + $(sv four_wrong) + $(sv budget10_wrong) + $(sv budget10one_wrong) ))"
walk=$(sv walk_time_mean_ms)
row "solver: moves, mean / max (one thread)" "$(sv one_moves_mean)" mv "max" "$(sv one_moves_max)" mv
row "solver: moves, mean / max (all cores)" "$(sv all_moves_mean)" mv "max" "$(sv all_moves_max)" mv
row "solver: one thread, mean" "$(sv one_time_mean_ms)" ms "bare phase-1 walk, same cubes" "$walk" ms
row "solver: one thread, median" "$(sv one_time_median_ms)" ms "bare phase-1 walk, same cubes" "$walk" ms
row "solver: one thread, p99" "$(sv one_time_p99_ms)" ms "bare phase-1 walk, same cubes" "$walk" ms
row "solver: one thread, max" "$(sv one_time_max_ms)" ms "bare phase-1 walk, same cubes" "$walk" ms
row "solver: all cores, mean" "$(sv all_time_mean_ms)" ms "one thread, mean" "$(sv one_time_mean_ms)" ms
row "solver: all cores, median" "$(sv all_time_median_ms)" ms "bare phase-1 walk, same cubes" "$walk" ms
row "solver: all cores, p99" "$(sv all_time_p99_ms)" ms "one thread, p99" "$(sv one_time_p99_ms)" ms
row "solver: 2 threads, mean" "$(sv two_time_mean_ms)" ms "one thread, mean" "$(sv one_time_mean_ms)" ms
row "solver: 4 threads, mean" "$(sv four_time_mean_ms)" ms "one thread, mean" "$(sv one_time_mean_ms)" ms
for t in one two four all; do
  row "solver: CPU / wall while solving, $t" "$(sv ${t}_cpu_per_wall)" x "CPU per solve" "$(sv ${t}_cpu_per_solve_ms)" ms
done
row "solver: phase-1 nodes, one thread (M)" "$(sv one_phase1_nodes_m)" M "phase-1 table lookups (M)" "$(sv one_lookups_m)" M
row "solver: all nodes, one thread (M)" "$(sv one_nodes_m)" M "all nodes, all cores (M)" "$(sv all_nodes_m)" M
row "solver: CPU in the second after a solve (med.)" "$(sv idle_after_all_cpu_ms)" ms "the second before any solve" "$(sv idle_before_cpu_ms)" ms
row "solver: the same, largest of five" "$(sv idle_after_all_cpu_max_ms)" ms "that solve's own CPU" "$(sv idle_solve_all_cpu_ms)" ms
row "solver: the same after a 2-thread solve" "$(sv idle_after_two_cpu_ms)" ms "that solve's own CPU" "$(sv idle_solve_two_cpu_ms)" ms
for k in superflip checkerboard cube_in_cube; do
  row "solver: $k, one thread" "$(sv ${k}_one_ms)" ms "one thread, mean" "$(sv one_time_mean_ms)" ms
  echo "solver: $k: $(sv ${k}_moves) moves, right: $(sv ${k}_right), $(sv ${k}_start_points) of 6 start points searched, $(sv ${k}_first_moves) first moves (of 18 a start point), $(sv ${k}_nodes_m) M nodes"
done
row "solver: 10 ms budget, answer p99 (all cores)" "$(sv budget10_answer_p99_ms)" ms "the budget" 10 ms
row "solver: 10 ms budget, answer p99 (one thread)" "$(sv budget10one_answer_p99_ms)" ms "the budget" 10 ms
row "solver: 10 ms budget, answer max (one thread)" "$(sv budget10one_answer_max_ms)" ms "the budget" 10 ms
row "solver: 10 ms budget, moves mean (all cores)" "$(sv budget10_moves_mean)" mv "no budget, all cores" "$(sv all_moves_mean)" mv
row "solver: none <= 20 within the 10 ms (one thr.)" "$(sv budget10one_over_budget)" "" "of cubes" 1000 ""
row "solver: table build, all cores" "$(sv build_s)" s "one thread" "$(sv build_one_s)" s
row "solver: tables in memory" "$(sv tables_mib)" MiB "peak added while building" "$(sv build_peak_added_mib)" MiB
read -r rv ru <<<"$(field "$tmp/load" BM_ReadBare100MB/iterations:5)"
row "solver: cache file load (checksum, checks)" "$(sv cache_load_ms)" ms "bare read of 100 MB" "$(to_us "$rv" "$ru" | awk '{printf "%.1f", $1 / 1000}')" ms
# Methods: "Schicht für Schicht" and CFOP over 100,000 seeded random states (every stage's goal checked), and the
# check that points at the piece over 1,000 painted cubes of each mistake, from solved to uniformly random.
# The command line for scripts: 10,000 states in one call of the real program, each solution checked,
# beside the solver's own time for the same states on all cores in the same run.
cmake --build "$dir" -j "$(nproc)" --target script_solve_bench vardel-cube >/dev/null
"$b/script_solve_bench" "$dir/vardel-cube" 10000 >"$tmp/script"
sc() { awk -v k="$1" '$1 == k {print $2}' "$tmp/script"; }
echo "script: --solve on $(sc script_states) states in one call: $(sc script_right) solved, status $(sc script_status)"
row "script: --solve, time a state (all cores)" "$(sc script_per_state_ms)" ms "solver alone, a state (all cores)" "$(sc solver_all_cores_per_state_ms)" ms

# The optimal search: seeded scrambles of 12, 14 and 16 moves and five random states, each solution
# checked on the pieces, each state cut after about two minutes of nodes.
cmake --build "$dir" -j "$(nproc)" --target optimal_bench >/dev/null
"$b/optimal_bench" 5 120 >"$tmp/optimal"
op() { awk -v k="$1" '$1 == k {print $2}' "$tmp/optimal"; }
for set in scrambled12 scrambled14 scrambled16 random; do
  echo "optimal: $set: $(op ${set}_states) states, $(op ${set}_cut) cut, $(op ${set}_wrong) wrong, mean length $(op ${set}_length_mean), $(op ${set}_nodes_m) M nodes"
  row "optimal: $set, median a state (all cores)" "$(op ${set}_median_s)" s "goal for random states: at most" 0.5 s
done

cmake --build "$dir" -j "$(nproc)" --target methods_bench >/dev/null
"$b/methods_bench" 100000 1000 >"$tmp/methods"
mt() { awk -v k="$1" '$1 == k {print $2}' "$tmp/methods"; }
echo "methods: $(mt beginner_cubes) random states (seed 20261230); stage goals missed: $(mt beginner_stage_goals_missed) + $(mt cfop_stage_goals_missed)"
row "Schicht für Schicht: face turns, mean" "$(mt beginner_moves_mean)" mv "goal: at most" 110 mv
row "Schicht für Schicht: face turns, max" "$(mt beginner_moves_max)" mv "-" 0 mv
row "Schicht für Schicht: plan, mean" "$(mt beginner_plan_mean_ms)" ms "goal: at most" 5 ms
row "Schicht für Schicht: plan, p99" "$(mt beginner_plan_p99_ms)" ms "goal: at most" 5 ms
row "Schicht für Schicht: first plan (tables)" "$(mt beginner_first_plan_ms)" ms "CFOP's first, after it" "$(mt cfop_first_plan_ms)" ms
row "Schicht für Schicht: plans shortened" "$(mt beginner_plans_shortened_percent)" % "-" 0 %
row "Schicht für Schicht: face turns, steps as played" "$(mt beginner_step_moves_mean)" mv "after cancelling" "$(mt beginner_moves_mean)" mv
row "CFOP: face turns, mean" "$(mt cfop_moves_mean)" mv "goal: at most" 60 mv
row "CFOP: plans shortened" "$(mt cfop_plans_shortened_percent)" % "-" 0 %
row "CFOP: face turns, steps as played" "$(mt cfop_step_moves_mean)" mv "after cancelling" "$(mt cfop_moves_mean)" mv
row "CFOP: face turns, max" "$(mt cfop_moves_max)" mv "-" 0 mv
row "CFOP: plan, mean" "$(mt cfop_plan_mean_ms)" ms "goal: at most" 5 ms
row "CFOP: plan, p99" "$(mt cfop_plan_p99_ms)" ms "goal: at most" 5 ms
# The same checks on one core, the solver's threads 1 (the tables from a cache folder of this run).
mkdir -m 700 "$tmp/tables"
taskset -c 0 "$b/methods_bench" 1 1000 1 "$tmp/tables" >"$tmp/methods1"
m1() { awk -v k="$1" '$1 == k {print $2}' "$tmp/methods1"; }
for turns in 0 5 10 15 random; do
  for kind in twist flip swap; do
    row "check, $kind, ${turns} turns: painted piece named" "$(mt "check_${turns}_${kind}_named_percent")" % \
        "among the tied ones named" "$(mt "check_${turns}_${kind}_among_named_percent")" %
    row "check, $kind, ${turns} turns: time, mean" "$(mt "check_${turns}_${kind}_time_mean_ms")" ms \
        "goal for p99: at most" 50 ms
    row "check, $kind, ${turns} turns: time, p99" "$(mt "check_${turns}_${kind}_time_p99_ms")" ms "goal: at most" 50 ms
    row "check, $kind, ${turns} turns: one core, named" "$(m1 "check_${turns}_${kind}_named_percent")" % \
        "all cores" "$(mt "check_${turns}_${kind}_named_percent")" %
    row "check, $kind, ${turns} turns: one core, p99" "$(m1 "check_${turns}_${kind}_time_p99_ms")" ms "goal: at most" 50 ms
  done
done
# The check over the whole single-mistake table (every twist, flip and swap on the solved cube and its 27 slice
# turns), on one core and on all: the verdicts must be the same case by case, within a run and between the runs.
cmake --build "$dir" -j "$(nproc)" --target point_bench stop_bench >/dev/null
taskset -c 0 "$b/point_bench" "$tmp/tables" 0 >"$tmp/point1"
"$b/point_bench" "$tmp/tables" 0 >"$tmp/pointn"
p1() { awk -v k="$1" '$1 == k {print $2}' "$tmp/point1"; }
pn() { awk -v k="$1" '$1 == k {print $2}' "$tmp/pointn"; }
echo "check table: $(p1 cases) cases; verdicts differing, one thread against many: $(p1 verdicts_differ) on one core, $(pn verdicts_differ) on all; digests $(p1 one_thread_digest) (one core) $(pn many_threads_digest) (all cores)"
row "check table: one core, painted piece named" "$(p1 one_thread_named_percent)" % "all cores" "$(pn many_threads_named_percent)" %
row "check table: one core, p99" "$(p1 one_thread_time_p99_ms)" ms "goal: at most" 50 ms
row "check table: one core, slowest" "$(p1 one_thread_time_max_ms)" ms "all cores, slowest" "$(pn many_threads_time_max_ms)" ms
# Stopping background workers: the longest join beside a worker that has nothing to do, stopped the same way.
"$b/stop_bench" "$tmp/tables" >"$tmp/stop"
st() { awk -v k="$1" '$1 == k {print $2}' "$tmp/stop"; }
for w in cfop_first_plan beginner_plan cfop_plan solve_one_thread solve_all_cores table_load table_build_all_cores table_build_one_thread; do
  row "stop: $w, longest join" "$(st ${w}_join_max_ms)" ms "idle worker, longest join" "$(st idle_worker_join_max_ms)" ms
done
