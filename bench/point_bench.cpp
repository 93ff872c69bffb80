// The check that points at the piece over the whole single-mistake table (every twist, flip and swap on the solved
// cube and its 27 slice turns): its answer on one thread and on all cores, case by case, and its time on each.
//   point_bench [cache folder of the solver's tables] [threads for the second run, 0: all cores]
// Run under `taskset -c 0` for one core: the verdicts must not change, only the times.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "core/cube_check.h"
#include "core/mistake_pointer.h"
#include "core/solver/solver.h"
#include "tests/core/painting_mistakes.h"

namespace {

using Clock = std::chrono::steady_clock;

double At(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Everything the user is told, and the lengths behind it.
std::string Verdict(const std::optional<PointedMistake>& p) {
    if (!p) return "none";
    std::string s = std::to_string(p->ties) + ":";
    for (const PieceRepair& r : p->best) {
        s += std::to_string(static_cast<int>(r.kind)) + "/" + std::to_string(r.clockwise) + "/" + std::to_string(r.distance);
        for (int q : r.places) s += "," + std::to_string(q);
        s += ";";
    }
    return s + p->text;
}

std::uint64_t Fnv(const std::string& s, std::uint64_t h) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

struct Run {
    std::vector<std::string> verdicts;
    std::vector<double> ms;
    std::vector<double> nodes;
    std::array<double, 4> candidates{}, cases{};  // by kind of mistake
    int named = 0, among = 0;
};

Run Check(const solver::Tables& tables, const std::vector<painting::SingleMistake>& table, int threads) {
    Run run;
    for (const auto& m : table) {
        PointStats stats;
        const PointOptions options{.threads = threads, .stats = &stats};
        const auto t0 = Clock::now();
        const auto pointed = PointAtMistake(tables, m.painted, CheckCube(m.painted), {}, options);
        run.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        run.nodes.push_back(static_cast<double>(stats.nodes));
        run.candidates[static_cast<std::size_t>(m.kind)] += static_cast<double>(stats.candidates);
        run.cases[static_cast<std::size_t>(m.kind)] += 1;
        run.verdicts.push_back(Verdict(pointed));
        const auto same = [&](const PieceRepair& r) {
            return static_cast<int>(r.kind) == m.kind && r.places == m.places && (m.kind != 0 || r.clockwise == m.clockwise);
        };
        if (pointed && pointed->ties == 1 && same(pointed->best[0])) ++run.named;
        if (pointed && std::any_of(pointed->best.begin(), pointed->best.end(), same)) ++run.among;
    }
    return run;
}

void Print(const char* name, const Run& r, std::size_t cases) {
    std::uint64_t digest = 1469598103934665603ull;
    for (const std::string& v : r.verdicts) digest = Fnv(v + "\n", digest);
    std::printf("%s_digest %016llx\n", name, static_cast<unsigned long long>(digest));
    std::printf("%s_named_percent %.2f\n", name, 100.0 * r.named / static_cast<double>(cases));
    std::printf("%s_among_named_percent %.2f\n", name, 100.0 * r.among / static_cast<double>(cases));
    std::printf("%s_time_median_ms %.2f\n", name, At(r.ms, 0.5));
    std::printf("%s_time_p99_ms %.2f\n", name, At(r.ms, 0.99));
    std::printf("%s_time_max_ms %.2f\n", name, *std::max_element(r.ms.begin(), r.ms.end()));
    std::printf("%s_nodes_mean %.0f\n", name, std::accumulate(r.nodes.begin(), r.nodes.end(), 0.0) / static_cast<double>(cases));
    std::printf("%s_nodes_max %.0f\n", name, *std::max_element(r.nodes.begin(), r.nodes.end()));
    const char* kinds[]{"twist", "flip", "corner_swap", "edge_swap"};
    for (std::size_t k = 0; k < 4; ++k)
        std::printf("%s_%s_repairs_mean %.1f\n", name, kinds[k], r.candidates[k] / std::max(1.0, r.cases[k]));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? std::filesystem::path(argv[1]) : solver::DefaultCacheDir();
    const int threads = argc > 2 ? std::stoi(argv[2]) : 0;
    const auto tables = solver::LoadOrBuildTables(dir, {}, {});
    if (!tables) return 1;
    const auto table = painting::SingleMistakeTable();
    std::printf("cases %zu\n", table.size());
    std::printf("cores %u\n", std::thread::hardware_concurrency());
    // Once before, so the first cases do not pay for the pool's threads and the pages of the tables.
    (void)Check(*tables, table, 1);
    const Run one = Check(*tables, table, 1);
    const Run many = Check(*tables, table, threads);
    Print("one_thread", one, table.size());
    Print("many_threads", many, table.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < table.size(); ++i) differ += one.verdicts[i] != many.verdicts[i];
    std::printf("verdicts_differ %zu\n", differ);
}
