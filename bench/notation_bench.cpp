// Reading and applying a 100,000-move sequence, beside applying its turns alone; the repeat limit, the inverse and the history line.
#include <benchmark/benchmark.h>

#include <string>

#include "core/notation.h"
#include "core/turns.h"

namespace {

constexpr int kMoves = 100'000;

// A pasted sequence as the window gets it: face moves with all amounts, some
// slices, wide moves and rotations, over many lines. The same every run.
const std::string& LongSequence() {
    static const std::string text = [] {
        constexpr const char* kWords[]{"R", "U'", "F2", "L", "D'", "B2", "R'", "U2", "M'", "E", "S2", "Rw", "f'", "x", "y2'", "z'"};
        RandomDraw draw;
        std::string s;
        s.reserve(kMoves * 4);
        for (int k = 1; k <= kMoves; ++k) {
            s += kWords[draw(std::size(kWords))];
            s += k % 20 == 0 ? '\n' : ' ';
        }
        return s;
    }();
    return text;
}

void BM_ParseAndApply100k(benchmark::State& state) {
    const std::string& text = LongSequence();
    CubeFaces cube;
    FillStandardCube(cube);
    for (auto _ : state) {
        const ParsedMoves p = ParseMoves(text);
        if (!p.ok() || p.moves.size() != kMoves) state.SkipWithError("the sequence did not read");
        ApplyTurns(cube, p.turns);
        benchmark::DoNotOptimize(cube);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_ParseAndApply100k)->Unit(benchmark::kMillisecond);

// The floor: the same slice turns, already read.
void BM_ApplyOnly100k(benchmark::State& state) {
    const ParsedMoves p = ParseMoves(LongSequence());
    CubeFaces cube;
    FillStandardCube(cube);
    for (auto _ : state) {
        ApplyTurns(cube, p.turns);
        benchmark::DoNotOptimize(cube);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_ApplyOnly100k)->Unit(benchmark::kMillisecond);

// A short input written out to the largest sequence allowed.
void BM_ParseRepeatLimit(benchmark::State& state) {
    for (auto _ : state) {
        const ParsedMoves p = ParseMoves("(R U)500000");
        benchmark::DoNotOptimize(p.turns.data());
    }
}
BENCHMARK(BM_ParseRepeatLimit)->Unit(benchmark::kMillisecond);

void BM_Inverse100k(benchmark::State& state) {
    for (auto _ : state) {
        const InvertedText t = InvertNotation(LongSequence());
        benchmark::DoNotOptimize(t.text.data());
    }
}
BENCHMARK(BM_Inverse100k)->Unit(benchmark::kMillisecond);

void BM_HistoryLine100k(benchmark::State& state) {
    const ParsedMoves p = ParseMoves(LongSequence());
    for (auto _ : state) {
        const std::string line = HistoryLine(p.turns);
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_HistoryLine100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
