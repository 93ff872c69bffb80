// One quarter turn in the core, and a level-3 scramble through the main window
// beside its floor: the 30 net redraws alone.
#include <benchmark/benchmark.h>


#include "app/application.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "bench/windows_bench_main.h"
#include "core/turns.h"
#include "ui/draw_grid.h"

namespace {

// Cycles through all 18 quarter turns, so no single table row is favoured.
void BM_QuarterTurn(benchmark::State& state) {
    CubeFaces cube;
    FillStandardCube(cube);
    int k = 0;
    for (auto _ : state) {
        const int d = k / 6 + 1, s = k / 2 % 3 + 1;
        const auto r = static_cast<std::uint8_t>(k % 2);
        TurnSlice(cube, d, s, 1, r);
        benchmark::DoNotOptimize(cube);
        k = (k + 1) % 18;
    }
}
BENCHMARK(BM_QuarterTurn);

// The log is emptied between runs (untimed) so every scramble appends to a
// short log, as the first scramble of a session does.
void ClearLog(benchmark::State& state) {
    state.PauseTiming();
    EventLog()->memo()->setPlainText(QString());
    state.ResumeTiming();
}

void CountPaints(benchmark::State& state, int paintsBefore) {
    state.counters["net redraws per iteration"] = benchmark::Counter(
        Main()->faceGrid(1)->paintCount() - paintsBefore, benchmark::Counter::kAvgIterations);
}

// 30 turns, each with its log line and a synchronous redraw of the six grids.
void BM_ScrambleLevel3(benchmark::State& state) {
    Main()->setSolvedCube();
    const int paintsBefore = Main()->faceGrid(1)->paintCount();
    for (auto _ : state) {
        Main()->scrambleAction(3)->trigger();
        ClearLog(state);
    }
    CountPaints(state, paintsBefore);
}
BENCHMARK(BM_ScrambleLevel3)->Unit(benchmark::kMicrosecond);

// The scramble's floor: the same 30 redraws of the net, no turns, no log.
void BM_RepaintNet30(benchmark::State& state) {
    const int paintsBefore = Main()->faceGrid(1)->paintCount();
    for (auto _ : state)
        for (int k = 0; k < 30; ++k) Main()->repaintNet();
    CountPaints(state, paintsBefore);
}
BENCHMARK(BM_RepaintNet30)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The main window shown, so that every repaint really paints.
    return RunWindowBenchmarks(argc, argv, [] { return static_cast<QWidget*>(Main()); });
}
