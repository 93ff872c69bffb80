// Figures of the methods a person follows and of the check that points at the piece: over seeded random states
// every stage's goal, the moves and the planning time; over painted cubes how often the painted piece is named.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include <random>

#include "core/cube_check.h"
#include "core/methods/face_moves.h"
#include "core/methods/plan.h"
#include "core/mistake_pointer.h"
#include "core/solver/tables.h"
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
        // The first plan builds the search tables (CFOP's first those "Schicht für Schicht" has not built); it is
        // not a plan's time.
        const auto first = Clock::now();
        (void)methods::PlanSolution(method, solver::CubieCube{});
        std::printf("%s_first_plan_ms %.1f\n", name, Ms(Clock::now() - first));
        solver::RandomStateDraw draw(20261230);
        std::vector<double> times, moves;
        int missed = 0, shortened = 0;
        double stepMoves = 0;
        std::vector<double> stageMoves(methods::StagesOf(method).size());
        for (int n = 0; n < cubes; ++n) {
            const auto start = *solver::CubieFromFaces(draw.next());
            const auto t0 = Clock::now();
            const methods::Plan plan = methods::PlanSolution(method, start);
            times.push_back(Ms(Clock::now() - t0));
            moves.push_back(static_cast<double>(plan.moveCount()));
            stepMoves += static_cast<double>(plan.stepMoves().size());
            shortened += plan.moveCount() < plan.stepMoves().size();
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
        std::printf("%s_step_moves_mean %.2f\n", name, stepMoves / cubes);
        std::printf("%s_plans_shortened_percent %.1f\n", name, 100.0 * shortened / cubes);
        for (std::size_t s = 0; s < stageMoves.size(); ++s) std::printf("%s_stage%zu_moves_mean %.2f\n", name, s + 1, stageMoves[s] / cubes);
        std::printf("%s_plan_mean_ms %.3f\n", name, std::accumulate(times.begin(), times.end(), 0.0) / cubes);
        std::printf("%s_plan_p99_ms %.3f\n", name, At(times, 0.99));
        std::printf("%s_plan_max_ms %.3f\n", name, At(times, 1.0));
        std::fflush(stdout);
    }
}

int& At(CubeFaces& c, StickerAddress a) { return c(a.face, a.column, a.row); }

// Paints one mistake of a kind on a copy of the cube and says what the true repair is.
struct Painted {
    CubeFaces cube;
    PieceRepairKind kind;
    std::vector<int> places;
    int clockwise;
};

Painted Paint(CubeFaces c, int kind, std::mt19937& rng) {
    if (kind == 0) {
        const int place = static_cast<int>(rng() % 8), way = static_cast<int>(rng() % 2) + 1;
        const auto s = methods::CornerStickers(place);
        const CubeFaces before = c;
        for (std::size_t k = 0; k < 3; ++k) At(c, s[(k + static_cast<std::size_t>(way)) % 3]) = before(s[k].face, s[k].column, s[k].row);
        return {c, PieceRepairKind::TwistCorner, {place}, 3 - way};
    }
    if (kind == 1) {
        const int place = static_cast<int>(rng() % 12);
        const auto s = methods::EdgeStickers(place);
        std::swap(At(c, s[0]), At(c, s[1]));
        return {c, PieceRepairKind::FlipEdge, {place}, 0};
    }
    const bool corners = rng() % 2 == 0;
    const int n = corners ? 8 : 12;
    int p = static_cast<int>(rng() % static_cast<unsigned>(n)), q = static_cast<int>(rng() % static_cast<unsigned>(n - 1));
    if (q >= p) ++q;
    if (p > q) std::swap(p, q);
    const auto a = corners ? methods::CornerStickers(p) : methods::EdgeStickers(p);
    const auto b = corners ? methods::CornerStickers(q) : methods::EdgeStickers(q);
    for (std::size_t k = 0; k < a.size(); ++k) std::swap(At(c, a[k]), At(c, b[k]));
    return {c, corners ? PieceRepairKind::SwapCorners : PieceRepairKind::SwapEdges, {p, q}, 0};
}

// Over seeded cubes `turns` random face turns from solved (-1: uniformly random states), each painted with one
// mistake of each kind: how often the check names the painted piece alone, and how long a check takes.
void Check(const solver::Tables& tables, int turns, int cubes, int threads) {
    std::mt19937 rng(20261230u + static_cast<unsigned>(turns + 1));
    solver::RandomStateDraw draw(20261230);
    const char* kinds[]{"twist", "flip", "swap"};
    const std::string name = turns < 0 ? "random" : std::to_string(turns);
    for (int kind = 0; kind < 3; ++kind) {
        int named = 0, among = 0;
        std::vector<double> times, nodes;
        for (int n = 0; n < cubes; ++n) {
            CubeFaces c;
            if (turns < 0) {
                c = draw.next();
            } else {
                FillStandardCube(c);
                for (int t = 0; t < turns; ++t) {
                    const auto m = methods::MoveOfIndex(static_cast<int>(rng() % 18));
                    TurnSlice(c, *LayerTurn(m.layer, m.quarters));
                }
            }
            const Painted p = Paint(c, kind, rng);
            const auto t0 = Clock::now();
            PointStats stats;
            const auto pointed =
                PointAtMistake(tables, p.cube, CheckCube(p.cube), {}, PointOptions{.threads = threads, .stats = &stats});
            nodes.push_back(static_cast<double>(stats.nodes));
            times.push_back(Ms(Clock::now() - t0));
            if (!pointed) continue;
            const auto same = [&](const PieceRepair& r) {
                return r.kind == p.kind && r.places == p.places && (p.kind != PieceRepairKind::TwistCorner || r.clockwise == p.clockwise);
            };
            if (pointed->ties == 1 && same(pointed->best[0])) ++named;
            if (std::any_of(pointed->best.begin(), pointed->best.end(), same)) ++among;
        }
        std::printf("check_%s_%s_named_percent %.1f\n", name.c_str(), kinds[kind], 100.0 * named / cubes);
        std::printf("check_%s_%s_among_named_percent %.1f\n", name.c_str(), kinds[kind], 100.0 * among / cubes);
        std::printf("check_%s_%s_time_mean_ms %.2f\n", name.c_str(), kinds[kind], std::accumulate(times.begin(), times.end(), 0.0) / cubes);
        std::printf("check_%s_%s_nodes_mean %.0f\n", name.c_str(), kinds[kind], std::accumulate(nodes.begin(), nodes.end(), 0.0) / cubes);
        std::printf("check_%s_%s_time_p99_ms %.2f\n", name.c_str(), kinds[kind], At(times, 0.99));
        std::fflush(stdout);
    }
}

}  // namespace

// methods_bench [cubes for the methods, 100,000] [cubes per mistake kind for the check, 1,000]
//               [threads of the check, 0: all cores] [cache folder of the solver's tables; none: built here]
int main(int argc, char** argv) {
    const int cubes = argc > 1 ? std::stoi(argv[1]) : 100000;
    const int checks = argc > 2 ? std::stoi(argv[2]) : 1000;
    const int threads = argc > 3 ? std::stoi(argv[3]) : 0;
    Methods(cubes);
    if (checks <= 0) return 0;
    const std::shared_ptr<const solver::Tables> tables =
        argc > 4 ? solver::LoadOrBuildTables(argv[4], {}, {}) : solver::Tables::Build({}, {});
    if (!tables) return 1;
    for (int turns : {0, 5, 10, 15, -1}) Check(*tables, turns, checks, threads);
}
