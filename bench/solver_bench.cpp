// Solver figures over 1,000 fixed seeded random-state cubes: moves, time, CPU, node and lookup counts beside the bare phase-1 table walk, budgets, symmetric states, idle CPU, table build, memory and cache load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "core/solver/solver.h"
#include "core/solver/tables.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 20261230;
constexpr int kCubes = 1000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

bool Solves(CubeFaces c, const std::vector<LayerMove>& moves) {
    for (const LayerMove& m : moves) TurnSlice(c, *LayerTurn(m.layer, m.quarters));
    for (int f = 1; f <= 6; ++f)
        for (int col = 1; col <= 3; ++col)
            for (int r = 1; r <= 3; ++r)
                if (c(f, col, r) != c(f, 2, 2)) return false;
    return true;
}

// The CPU time of the process's threads, each read from its own clock. The process's figures
// (getrusage, the process CPU clock) count a thread running on another core only up to its last
// tick or switch: read the moment a solve returns, they miss most of what its helpers spent, and
// the second after it gets that instead. Only living threads count: the pool's never end.
double CpuMs() {
    double ms = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/task")) {
        const unsigned tid = static_cast<unsigned>(std::stoul(e.path().filename().string()));
        // The kernel's clock id for one thread's CPU time: ~tid << 3, per thread, scheduler time.
        const auto id = static_cast<clockid_t>((~tid << 3) | 4 | 2);
        timespec t{};
        if (::clock_gettime(id, &t) == 0) ms += t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    return ms;
}

std::vector<double> Sorted(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v;
}
double At(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
}
double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

// The solve's own yardstick: the bare walk down the phase-1 table from the six start points
// (pieces read, turned and inverted, six exact distances), as every solve does it first.
double Walk(const solver::Tables& t, const CubeFaces& cube) {
    int sum = 0;
    const auto pieces = *solver::CubieFromFaces(cube);
    for (int k = 0; k < 3; ++k) {
        const solver::CubieCube& r = t.rotation[static_cast<std::size_t>(k)];
        const solver::CubieCube turned = solver::Multiply(solver::Multiply(solver::Inverse(r), pieces), r);
        for (const solver::CubieCube& c : {turned, solver::Inverse(turned)})
            sum += t.Phase1Distance(solver::Twist(c), solver::Flip(c), solver::SliceSorted(c));
    }
    return sum;
}

void WalkReference(const solver::Tables& tables, const std::vector<CubeFaces>& cubes) {
    std::vector<double> times;
    volatile double sink = 0;
    for (int round = 0; round < 3; ++round)
        for (const CubeFaces& cube : cubes) {
            const auto start = Clock::now();
            sink = sink + Walk(tables, cube);
            if (round == 2) times.push_back(Ms(Clock::now() - start));
        }
    std::printf("walk_time_mean_ms %.4f\n", Mean(times));
}

void Run(const solver::Tables& tables, const std::vector<CubeFaces>& cubes, const solver::SolveOptions& given,
         const char* name) {
    std::vector<double> times, answers;
    std::vector<int> lengths;
    int wrong = 0, overBudget = 0;
    std::uint64_t nodes = 0, phase1Nodes = 0, lookups = 0;
    solver::SolveStats stats;
    solver::SolveOptions options = given;
    options.stats = &stats;
    Clock::time_point start, told;
    options.overBudget = [&] { told = Clock::now(); };
    const double cpuBefore = CpuMs();
    const auto wallBefore = Clock::now();
    for (const CubeFaces& cube : cubes) {
        start = Clock::now();
        const auto solution = solver::Solve(tables, cube, options);
        const auto end = Clock::now();
        times.push_back(Ms(end - start));
        // The answer: the solution, or the word that none of at most 20 moves is known yet.
        answers.push_back(Ms((stats.overBudget ? std::min(told, end) : end) - start));
        overBudget += stats.overBudget;
        nodes += stats.nodes, phase1Nodes += stats.phase1Nodes, lookups += stats.lookups;
        if (!solution || !Solves(cube, *solution) || solution->size() > 20) {
            ++wrong;
            continue;
        }
        lengths.push_back(static_cast<int>(solution->size()));
    }
    const double wall = Ms(Clock::now() - wallBefore), cpu = CpuMs() - cpuBefore;
    const auto sorted = Sorted(times);
    std::printf("%s_time_mean_ms %.3f\n", name, Mean(times));
    std::printf("%s_time_median_ms %.3f\n", name, At(sorted, 0.5));
    std::printf("%s_time_p99_ms %.3f\n", name, At(sorted, 0.99));
    std::printf("%s_time_max_ms %.3f\n", name, sorted.back());
    std::printf("%s_answer_p99_ms %.3f\n", name, At(Sorted(answers), 0.99));
    std::printf("%s_answer_max_ms %.3f\n", name, Sorted(answers).back());
    std::printf("%s_over_budget %d\n", name, overBudget);
    std::printf("%s_cpu_per_wall %.2f\n", name, cpu / wall);
    std::printf("%s_cpu_per_solve_ms %.3f\n", name, cpu / cubes.size());
    std::printf("%s_nodes_m %.3f\n", name, nodes / 1e6);
    std::printf("%s_phase1_nodes_m %.3f\n", name, phase1Nodes / 1e6);
    std::printf("%s_lookups_m %.3f\n", name, lookups / 1e6);
    std::printf("%s_moves_mean %.2f\n", name, lengths.empty() ? 0.0 : std::accumulate(lengths.begin(), lengths.end(), 0.0) / lengths.size());
    std::printf("%s_moves_max %d\n", name, lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end()));
    std::printf("%s_wrong %d\n", name, wrong);
    std::fflush(stdout);
}

// The process's CPU in the second after one solve, beside the same second before any solve;
// five solves on all cores and five on two, each followed by its second: medians and the largest.
void Idle(const solver::Tables& tables, const std::vector<CubeFaces>& cubes) {
    const auto second = [] {
        const double before = CpuMs();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return CpuMs() - before;
    };
    std::printf("idle_before_cpu_ms %.2f\n", second());
    for (int threads : {0, 2}) {
        std::vector<double> after, solveCpu;
        for (std::size_t k = 0; k < 5; ++k) {
            const double before = CpuMs();
            solver::Solve(tables, cubes[k], solver::SolveOptions{.threads = threads});
            solveCpu.push_back(CpuMs() - before);
            after.push_back(second());
        }
        const char* name = threads == 0 ? "all" : "two";
        std::printf("idle_after_%s_cpu_ms %.2f\n", name, At(Sorted(after), 0.5));
        std::printf("idle_after_%s_cpu_max_ms %.2f\n", name, Sorted(after).back());
        std::printf("idle_solve_%s_cpu_ms %.3f\n", name, At(Sorted(solveCpu), 0.5));
    }
    std::fflush(stdout);
}

// States that look the same from several start points, on one thread.
void Symmetric(const solver::Tables& tables) {
    struct Case {
        const char* key;
        std::vector<LayerMove> moves;
    };
    using L = Layer;
    const Case cases[]{
        {"superflip", {{L::U, 1}, {L::R, 2}, {L::F, 1}, {L::B, 1}, {L::R, 1}, {L::B, 2}, {L::R, 1}, {L::U, 2}, {L::L, 1}, {L::B, 2},
                       {L::R, 1}, {L::U, 3}, {L::D, 3}, {L::R, 2}, {L::F, 1}, {L::R, 3}, {L::L, 1}, {L::B, 2}, {L::U, 2}, {L::F, 2}}},
        {"checkerboard", {{L::R, 2}, {L::L, 2}, {L::U, 2}, {L::D, 2}, {L::F, 2}, {L::B, 2}}},
        {"cube_in_cube", {{L::F, 1}, {L::L, 1}, {L::F, 1}, {L::U, 3}, {L::R, 1}, {L::U, 1}, {L::F, 2}, {L::L, 2}, {L::U, 3},
                          {L::L, 3}, {L::B, 1}, {L::D, 3}, {L::B, 3}, {L::L, 2}, {L::U, 1}}},
    };
    for (const Case& k : cases) {
        CubeFaces cube;
        FillStandardCube(cube);
        for (const LayerMove& m : k.moves) TurnSlice(cube, *LayerTurn(m.layer, m.quarters));
        solver::SolveStats stats;
        const auto start = Clock::now();
        const auto solution = solver::Solve(tables, cube, solver::SolveOptions{.threads = 1, .stats = &stats});
        const double ms = Ms(Clock::now() - start);
        const bool right = solution && solution->size() <= 20 && Solves(cube, *solution);
        std::printf("%s_one_ms %.1f\n%s_moves %zu\n%s_right %d\n%s_start_points %d\n%s_first_moves %d\n%s_nodes_m %.3f\n", k.key,
                    ms, k.key, solution ? solution->size() : 0, k.key, right, k.key, stats.startPoints, k.key,
                    stats.firstMoves, k.key, stats.nodes / 1e6);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";  // skips the 10 ms budget run
    const fs::path dir = fs::temp_directory_path() / ("vardel-solver-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    const long peakBefore = PeakKib();
    const auto buildStart = Clock::now();
    const auto built = solver::Tables::Build({}, {});
    const double buildMs = Ms(Clock::now() - buildStart);
    std::printf("build_s %.2f\n", buildMs / 1000);
    std::printf("build_threads %u\n", std::thread::hardware_concurrency());
    std::printf("tables_mib %.1f\n", static_cast<double>(built->MemoryBytes()) / (1 << 20));
    std::printf("build_peak_added_mib %.1f\n", static_cast<double>(PeakKib() - peakBefore) / 1024);
    built->Save(solver::TablesFile(dir));
    std::printf("cache_file_mib %.1f\n", static_cast<double>(fs::file_size(solver::TablesFile(dir))) / (1 << 20));

    std::vector<double> loads;
    std::shared_ptr<const solver::Tables> tables;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        tables = solver::LoadOrBuildTables(dir, {}, {});
        loads.push_back(Ms(Clock::now() - start));
    }
    std::sort(loads.begin(), loads.end());
    std::printf("cache_load_ms %.1f\n", loads[loads.size() / 2]);
    std::fflush(stdout);

    solver::RandomStateDraw draw(kSeed);
    std::vector<CubeFaces> cubes;
    for (int i = 0; i < kCubes; ++i) cubes.push_back(draw.next());

    WalkReference(*tables, cubes);
    Run(*tables, cubes, solver::SolveOptions{.threads = 1}, "one");
    Run(*tables, cubes, solver::SolveOptions{.threads = 0}, "all");
    Run(*tables, cubes, solver::SolveOptions{.threads = 2}, "two");
    Run(*tables, cubes, solver::SolveOptions{.threads = 4}, "four");
    Idle(*tables, cubes);
    Symmetric(*tables);
    if (!quick) {
        const solver::SolveOptions budget{.maxLength = 0, .budget = std::chrono::milliseconds(10)};
        Run(*tables, cubes, budget, "budget10");
        solver::SolveOptions budgetOne = budget;
        budgetOne.threads = 1;
        Run(*tables, cubes, budgetOne, "budget10one");
        // The tables on one thread: the build a one-core machine has.
        const auto oneStart = Clock::now();
        const auto one = solver::Tables::Build({}, {}, 1);
        std::printf("build_one_s %.2f\n", Ms(Clock::now() - oneStart) / 1000);
    }
    fs::remove_all(dir);
}
