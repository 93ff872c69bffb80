// The optimal search over seeded states of known scramble length and uniformly random states: time and
// nodes a state on all cores, every solution checked on the pieces; the corner table's build beside it.
//   optimal_bench [RANDOM STATES] [SECONDS A STATE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/solver/cubie.h"
#include "core/solver/optimal.h"
#include "core/solver/solver.h"
#include "core/solver/tables.h"

using Clock = std::chrono::steady_clock;
using namespace solver;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool Solves(const CubeFaces& cube, const std::vector<LayerMove>& moves) {
    CubieCube c = *CubieFromFaces(cube);
    for (const LayerMove& m : moves) c = Multiply(c, MoveCube(static_cast<int>(m.layer) * 3 + m.quarters - 1));
    return c == CubieCube{};
}

void Run(const Tables& t, const CornerDepths& corners, const std::vector<CubeFaces>& cubes, double cap, const char* name) {
    if (cubes.empty()) return;
    std::vector<double> times;
    int wrong = 0, cut = 0;
    std::uint64_t nodes = 0;
    double lengths = 0;
    for (const CubeFaces& cube : cubes) {
        const auto twoPhase = Solve(t, cube, SolveOptions{});
        OptimalOptions options;
        options.shorterThan = static_cast<int>(twoPhase->size());
        // About 15 M nodes a second on this machine's cores: the cap in nodes keeps the run bounded.
        options.nodeBudget = static_cast<std::uint64_t>(cap * 15e6);
        const auto start = Clock::now();
        const auto r = SolveOptimal(t, corners, cube, options);
        times.push_back(Seconds(Clock::now() - start));
        nodes += r->nodes;
        if (!r->complete) {
            ++cut;
            continue;
        }
        const auto& moves = r->solution ? *r->solution : *twoPhase;
        wrong += !Solves(cube, moves);
        lengths += static_cast<double>(moves.size());
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    std::printf("%s_states %zu\n%s_cut %d\n%s_wrong %d\n", name, n, name, cut, name, wrong);
    std::printf("%s_length_mean %.2f\n", name, n - cut ? lengths / static_cast<double>(n - cut) : 0.0);
    std::printf("%s_median_s %.3f\n%s_p95_s %.3f\n%s_max_s %.3f\n", name, times[n / 2], name,
                times[std::min(n - 1, n * 95 / 100)], name, times.back());
    std::printf("%s_nodes_m %.1f\n", name, static_cast<double>(nodes) / 1e6);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int randomStates = argc > 1 ? std::stoi(argv[1]) : 5;
    const double cap = argc > 2 ? std::stod(argv[2]) : 120;
    const auto built = Tables::Build({}, {});
    const auto start = Clock::now();
    const auto corners = CornerDepths::Build(*built);
    std::printf("corner_table_build_s %.2f\ncorner_table_mib %.1f\n", Seconds(Clock::now() - start),
                static_cast<double>(corners->Bytes()) / (1 << 20));
    RandomStateDraw draw(20270103);
    for (int length : {12, 14, 16}) {
        std::vector<CubeFaces> cubes;
        for (int i = 0; i < 10; ++i) {
            CubeFaces cube;
            FillStandardCube(cube);
            int last = -1;
            for (int k = 0; k < length;) {
                const int face = static_cast<int>(draw.below(6));
                if (face == last) continue;
                TurnSlice(cube, *LayerTurn(static_cast<Layer>(face), 1 + static_cast<int>(draw.below(3))));
                last = face, ++k;
            }
            cubes.push_back(cube);
        }
        Run(*built, *corners, cubes, cap, ("scrambled" + std::to_string(length)).c_str());
    }
    std::vector<CubeFaces> random;
    for (int i = 0; i < randomStates; ++i) random.push_back(draw.next());
    Run(*built, *corners, random, cap, "random");
}
