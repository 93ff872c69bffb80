// How long a window waits when it stops a background worker: the stop request, then the join. Over the first plan
// of each method (which builds its search tables), later plans, and solver searches of hard cubes; beside each the
// time the unstopped work takes, which is what a join waited for when the worker did not look at its request.
//   stop_bench [cache folder of the solver's tables]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "core/methods/plan.h"
#include "core/solver/solver.h"
#include "core/solver/tables.h"
#include "core/turns.h"
#include "tests/core/painting_mistakes.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Joins {
    std::vector<double> ms;
    void Print(const char* name) {
        std::sort(ms.begin(), ms.end());
        std::printf("%s_stops %zu\n", name, ms.size());
        std::printf("%s_join_median_ms %.3f\n", name, ms[ms.size() / 2]);
        std::printf("%s_join_max_ms %.3f\n", name, ms.back());
        std::fflush(stdout);
    }
};

// Starts `work` on a thread, lets it run for a drawn while, stops it and times the join. True if it had finished.
template <class F>
bool StopOnce(F work, std::mt19937& rng, double mostMs, Joins& joins) {
    std::atomic<bool> finished{false};
    std::jthread worker([&](std::stop_token stop) { finished = work(stop); });
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % static_cast<unsigned>(mostMs * 1000)));
    const auto t0 = Clock::now();
    worker.request_stop();
    worker.join();
    joins.ms.push_back(Ms(Clock::now() - t0));
    return finished;
}

}  // namespace

int main(int argc, char** argv) {
    std::mt19937 rng(20270103);
    const CubeFaces cube = painting::Scrambled(rng);

    // The yardstick: a worker with nothing to do, started, stopped and joined the same way.
    {
        Joins joins;
        for (int n = 0; n < 300; ++n) StopOnce([](std::stop_token) { return true; }, rng, 1, joins);
        joins.Print("idle_worker");
    }
    // The first CFOP plan, stopped again and again as a user changing the cube would, until one gets through.
    {
        Joins joins;
        const auto t0 = Clock::now();
        int tries = 0;
        while (!StopOnce([&](std::stop_token s) { return methods::PlanSolution(methods::Method::Cfop, cube, s).has_value(); },
                         rng, 8, joins))
            ++tries;
        std::printf("cfop_first_plan_interrupted_ms %.1f\n", Ms(Clock::now() - t0));
        joins.Print("cfop_first_plan");
    }
    // Later plans of both methods, stopped at a drawn moment within their few milliseconds.
    for (const auto method : {methods::Method::Beginner, methods::Method::Cfop}) {
        Joins joins;
        std::vector<double> whole;
        for (int n = 0; n < 300; ++n) {
            const CubeFaces c = painting::Scrambled(rng);
            const auto t0 = Clock::now();
            (void)methods::PlanSolution(method, c);
            whole.push_back(Ms(Clock::now() - t0));
            StopOnce([&](std::stop_token s) { return methods::PlanSolution(method, c, s).has_value(); }, rng, whole.back(), joins);
        }
        const char* name = method == methods::Method::Beginner ? "beginner_plan" : "cfop_plan";
        std::printf("%s_unstopped_max_ms %.3f\n", name, *std::max_element(whole.begin(), whole.end()));
        joins.Print(name);
    }
    // Solver searches of the hardest known cubes on one thread and on all cores.
    if (argc > 1) {
        using L = Layer;
        CubeFaces superflip = painting::Solved();
        for (const LayerMove m : std::vector<LayerMove>{
                 {L::U, 1}, {L::R, 2}, {L::F, 1}, {L::B, 1}, {L::R, 1}, {L::B, 2}, {L::R, 1}, {L::U, 2}, {L::L, 1}, {L::B, 2},
                 {L::R, 1}, {L::U, 3}, {L::D, 3}, {L::R, 2}, {L::F, 1}, {L::R, 3}, {L::L, 1}, {L::B, 2}, {L::U, 2}, {L::F, 2}})
            TurnSlice(superflip, *LayerTurn(m.layer, m.quarters));
        const auto tables = solver::LoadOrBuildTables(argv[1], {}, {});
        if (!tables) return 1;
        for (int threads : {1, 0}) {
            Joins joins;
            for (int n = 0; n < 100; ++n)
                StopOnce([&](std::stop_token s) {
                    return solver::Solve(*tables, superflip, {.maxLength = 20, .threads = threads}, s).has_value();
                }, rng, 20, joins);
            joins.Print(threads == 1 ? "solve_one_thread" : "solve_all_cores");
        }
        // Loading the tables from the cache (read, checksum, content checks, the tables made at load).
        {
            Joins joins;
            std::vector<double> whole;
            for (int n = 0; n < 40; ++n) {
                const auto t0 = Clock::now();
                (void)solver::LoadOrBuildTables(argv[1], {}, {});
                whole.push_back(Ms(Clock::now() - t0));
                StopOnce([&](std::stop_token s) { return solver::LoadOrBuildTables(argv[1], {}, s) != nullptr; }, rng,
                         whole.back(), joins);
            }
            std::printf("table_load_unstopped_median_ms %.1f\n", whole[whole.size() / 2]);
            joins.Print("table_load");
        }
        // The solver's table build, on all cores and on one, stopped at a drawn moment of its first seconds.
        for (unsigned threads : {0u, 1u}) {
            Joins joins;
            for (int n = 0; n < 12; ++n)
                StopOnce([&](std::stop_token s) { return solver::Tables::Build({}, s, threads) != nullptr; }, rng, 2500, joins);
            joins.Print(threads == 0 ? "table_build_all_cores" : "table_build_one_thread");
        }
    }
}
