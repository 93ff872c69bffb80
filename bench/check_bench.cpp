// The validity check's time per cube: over 1,000 seeded painted cubes (one painting mistake each), beside valid cubes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "core/cube_check.h"
#include "tests/core/painting_mistakes.h"

namespace {

const std::vector<CubeFaces>& PaintedCubes() {
    static const std::vector<CubeFaces> cubes = [] {
        std::mt19937 rng(14);
        std::vector<CubeFaces> out;
        for (int i = 0; i < 1000; ++i) out.push_back(painting::DrawPaintedCube(rng).painted);
        return out;
    }();
    return cubes;
}

const std::vector<CubeFaces>& ValidCubes() {
    static const std::vector<CubeFaces> cubes = [] {
        std::mt19937 rng(15);
        std::vector<CubeFaces> out;
        for (int i = 0; i < 1000; ++i) out.push_back(painting::Scrambled(rng));
        return out;
    }();
    return cubes;
}

// The slowest cubes matter for a message box that must open at once: each cube
// timed alone (best of a few runs, so a preemption does not count), in microseconds.
void SetSpread(benchmark::State& state, const std::vector<CubeFaces>& cubes) {
    std::vector<double> us;
    for (const CubeFaces& c : cubes) {
        double best = 1e9;
        for (int k = 0; k < 5; ++k) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(CheckCube(c));
            best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        us.push_back(best);
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}

void RunOver(benchmark::State& state, const std::vector<CubeFaces>& cubes) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckCube(cubes[i]));
        i = (i + 1) % cubes.size();
    }
    state.SetItemsProcessed(state.iterations());
    SetSpread(state, cubes);
}

void BM_CheckPainted(benchmark::State& state) { RunOver(state, PaintedCubes()); }
BENCHMARK(BM_CheckPainted);

void BM_CheckValid(benchmark::State& state) { RunOver(state, ValidCubes()); }
BENCHMARK(BM_CheckValid);

}  // namespace

BENCHMARK_MAIN();
