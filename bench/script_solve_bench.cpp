// `vardel-cube --solve -` on 10,000 random states in one call, beside the solver's own figure for the
// same states measured in this run (one state after the other on all cores, as the solver bench runs it).
//   script_solve_bench PROGRAM [STATES]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/facelets.h"
#include "core/notation.h"
#include "core/pieces.h"
#include "core/solver/solver.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool Solves(CubeFaces cube, const std::string& moves) {
    const ParsedMoves parsed = ParseMoves(moves);
    if (!parsed.ok() || parsed.moves.size() > 20) return false;
    ApplyTurns(cube, parsed.turns);
    CubeFaces solved;
    FillStandardCube(solved);
    return cube == solved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: script_solve_bench PROGRAM [STATES]\n");
        return 2;
    }
    const std::string program = argv[1];
    const int count = argc > 2 ? std::stoi(argv[2]) : 10000;
    const fs::path dir = fs::temp_directory_path() / ("vardel-script-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The program builds its tables in its cache folder on first use: built here before the clock runs.
    ::setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    const auto tables = solver::LoadOrBuildTables(solver::DefaultCacheDir(), {}, {});

    solver::RandomStateDraw draw(20270103);
    std::vector<CubeFaces> cubes;
    {
        std::ofstream states(dir / "states");
        for (int i = 0; i < count; ++i) {
            cubes.push_back(draw.next());
            states << FaceletsOf(cubes.back()).facelets << '\n';
        }
    }

    const std::string command = "'" + program + "' --solve - <'" + (dir / "states").string() + "' >'" +
                                (dir / "solutions").string() + "'";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double callMs = Ms(Clock::now() - start);

    std::ifstream in(dir / "solutions");
    std::string line;
    int right = 0, lines = 0;
    for (; std::getline(in, line) && lines < count; ++lines) right += Solves(cubes[static_cast<std::size_t>(lines)], line);

    // The yardstick: the solver itself on the same states, one after the other with all cores each.
    const auto refStart = Clock::now();
    for (const CubeFaces& cube : cubes) solver::Solve(*tables, cube, solver::SolveOptions{.threads = 0});
    const double refMs = Ms(Clock::now() - refStart);

    std::printf("script_states %d\n", count);
    std::printf("script_status %d\n", WEXITSTATUS(status));
    std::printf("script_right %d\n", right);
    std::printf("script_call_s %.2f\n", callMs / 1000);
    std::printf("script_per_state_ms %.4f\n", callMs / count);
    std::printf("solver_all_cores_per_state_ms %.4f\n", refMs / count);
    std::printf("script_to_solver_ratio %.2f\n", callMs / refMs);
    fs::remove_all(dir);
    return right == count ? 0 : 1;
}
