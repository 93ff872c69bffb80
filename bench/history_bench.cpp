// The undo history: a turn step with the history full against the bare slice
// turn and log line, and the heap the document holds after 10,000 and after
// 100,000 steps (the cap keeps the two alike).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/document.h"

namespace {

Turn NthTurn(int k) {
    return Turn{k % 3 + 1, k / 3 % 3 + 1, k / 9 % 2 + 1, static_cast<std::uint8_t>(k / 18 % 2)};
}

// One step of a mixed session: mostly turns, now and then a painted sticker or a scramble.
void MixedStep(CubeDocument& doc, int k) {
    if (k % 50 == 0)
        doc.scramble(k / 50 % 3 + 1);
    else if (k % 7 == 0)
        doc.paint(k % 6 + 1, k % 3 + 1, k / 3 % 3 + 1, k % 7);
    else
        doc.turn(NthTurn(k));
}

void BM_TurnStepHistoryFull(benchmark::State& state) {
    CubeDocument doc;
    doc.setSolved();
    for (int k = 0; k < 20000; ++k) doc.turn(NthTurn(k));
    int k = 0;
    for (auto _ : state) {
        doc.turn(NthTurn(k++));
        benchmark::DoNotOptimize(doc.stickers());
    }
    state.counters["history"] = static_cast<double>(doc.undoCount());
}
BENCHMARK(BM_TurnStepHistoryFull);

// What a turn did before there was a history: the slice turn and its log line.
void BM_BareTurnAndLogLine(benchmark::State& state) {
    CubeFaces cube;
    FillStandardCube(cube);
    int k = 0;
    for (auto _ : state) {
        const Turn t = NthTurn(k++);
        std::string line = TurnLogLine(t);
        TurnSlice(cube, t);
        benchmark::DoNotOptimize(line);
        benchmark::DoNotOptimize(cube);
    }
}
BENCHMARK(BM_BareTurnAndLogLine);

// range(0) steps of a mixed session; the counter is the heap it leaves in use.
void BM_HeapAfterSteps(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0));
    double kib = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto doc = std::make_unique<CubeDocument>();
        for (int k = 0; k < steps; ++k) MixedStep(*doc, k);
        kib = static_cast<double>(mallinfo2().uordblks - before) / 1024;
        benchmark::DoNotOptimize(doc->stickers());
    }
    state.counters["heap_kib"] = kib;
}
BENCHMARK(BM_HeapAfterSteps)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
