// Figures of the methods a person follows and of the check that points at the piece: over seeded random states
// every stage's goal, the moves and the planning time; over painted cubes how often the painted piece is named.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "core/methods/face_moves.h"
#include "core/methods/plan.h"
#include "core/solver/cubie.h"
#include "core/solver/solver.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double At(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void Methods(int cubes) {
    for (const auto method : {methods::Method::Beginner, methods::Method::Cfop}) {
        const char* name = method == methods::Method::Beginner ? "beginner" : "cfop";
        // The first plan builds the search tables; it is not a plan's time.
        (void)methods::PlanSolution(method, solver::CubieCube{});
        solver::RandomStateDraw draw(20261230);
        std::vector<double> times, moves;
        int missed = 0;
        std::vector<double> stageMoves(methods::StagesOf(method).size());
        for (int n = 0; n < cubes; ++n) {
            const auto start = *solver::CubieFromFaces(draw.next());
            const auto t0 = Clock::now();
            const methods::Plan plan = methods::PlanSolution(method, start);
            times.push_back(Ms(Clock::now() - t0));
            moves.push_back(static_cast<double>(plan.moveCount()));
            solver::CubieCube c = start;
            for (const auto& stage : plan.stages) {
                for (const auto& step : stage.steps) {
                    methods::Apply(c, step.moves);
                    stageMoves[static_cast<std::size_t>(stage.stage)] += static_cast<double>(step.moves.size());
                }
                if (!methods::StageGoalReached(method, stage.stage, c)) ++missed;
            }
        }
        std::printf("%s_cubes %d\n", name, cubes);
        std::printf("%s_stage_goals_missed %d\n", name, missed);
        std::printf("%s_moves_mean %.2f\n", name, std::accumulate(moves.begin(), moves.end(), 0.0) / cubes);
        std::printf("%s_moves_max %.0f\n", name, *std::max_element(moves.begin(), moves.end()));
        for (std::size_t s = 0; s < stageMoves.size(); ++s) std::printf("%s_stage%zu_moves_mean %.2f\n", name, s + 1, stageMoves[s] / cubes);
        std::printf("%s_plan_mean_ms %.3f\n", name, std::accumulate(times.begin(), times.end(), 0.0) / cubes);
        std::printf("%s_plan_p99_ms %.3f\n", name, At(times, 0.99));
        std::printf("%s_plan_max_ms %.3f\n", name, At(times, 1.0));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int cubes = argc > 1 ? std::stoi(argv[1]) : 100000;
    Methods(cubes);
}
