// Solver figures over 1,000 fixed seeded random-state cubes: moves, time per cube, table build, memory and cache load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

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

void Run(const solver::Tables& tables, const std::vector<CubeFaces>& cubes, const solver::SolveOptions& options,
         const char* name) {
    std::vector<double> times;
    std::vector<int> lengths;
    int wrong = 0;
    for (const CubeFaces& cube : cubes) {
        const auto start = Clock::now();
        const auto solution = solver::Solve(tables, cube, options);
        times.push_back(Ms(Clock::now() - start));
        if (!solution || !Solves(cube, *solution)) {
            ++wrong;
            continue;
        }
        lengths.push_back(static_cast<int>(solution->size()));
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))]; };
    std::printf("%s_time_mean_ms %.3f\n", name, std::accumulate(times.begin(), times.end(), 0.0) / times.size());
    std::printf("%s_time_median_ms %.3f\n", name, at(0.5));
    std::printf("%s_time_p99_ms %.3f\n", name, at(0.99));
    std::printf("%s_time_max_ms %.3f\n", name, sorted.back());
    std::printf("%s_moves_mean %.2f\n", name,
                lengths.empty() ? 0.0 : std::accumulate(lengths.begin(), lengths.end(), 0.0) / lengths.size());
    std::printf("%s_moves_max %d\n", name, lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end()));
    std::printf("%s_wrong %d\n", name, wrong);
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
    std::printf("tables_mib %.1f\n", static_cast<double>(built->Bytes()) / (1 << 20));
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

    Run(*tables, cubes, solver::SolveOptions{.threads = 0}, "all");
    Run(*tables, cubes, solver::SolveOptions{.threads = 1}, "one");
    if (!quick) Run(*tables, cubes, solver::SolveOptions{.maxLength = 0, .budget = std::chrono::milliseconds(10)}, "budget10");
    fs::remove_all(dir);
}
