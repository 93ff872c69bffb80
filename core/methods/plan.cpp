// A plan's totals, and reading stickers into pieces and centre colours for the planners.
#include "core/methods/plan.h"

#include "core/cube_check.h"
#include "core/methods/face_moves.h"
#include "core/methods/piece_search.h"

namespace methods {

Plan PlanBeginner(const solver::CubieCube& c, const FaceColours& colours);
Plan PlanCfop(const solver::CubieCube& c, const FaceColours& colours, const std::stop_token& stop);

std::vector<LayerMove> Plan::stepMoves() const {
    std::vector<LayerMove> out;
    for (const auto& s : stages)
        for (const auto& p : s.steps) out.insert(out.end(), p.moves.begin(), p.moves.end());
    return out;
}

std::vector<LayerMove> Plan::allMoves() const { return Cancelled(stepMoves()); }

std::size_t Plan::moveCount() const { return allMoves().size(); }

Plan PlanSolution(Method method, const solver::CubieCube& c, const FaceColours& colours) {
    // The search tables side by side first, rather than one by one as the searches come to need them.
    if (method == Method::Beginner) {
        PrepareCrossTables({});
        return PlanBeginner(c, colours);
    }
    PrepareF2LTables({});
    return PlanCfop(c, colours, {});
}

std::optional<Plan> PlanSolution(Method method, const CubeFaces& cube, std::stop_token stop) {
    if (!IsValidCube(cube)) return std::nullopt;
    const auto pieces = solver::CubieFromFaces(cube);
    if (!pieces) return std::nullopt;
    FaceColours colours{};
    for (int f = 1; f <= 6; ++f) colours[static_cast<std::size_t>(f)] = cube(f, 2, 2);
    if (method == Method::Beginner) {
        if (!PrepareCrossTables(stop)) return std::nullopt;
        Plan plan = PlanBeginner(*pieces, colours);
        if (stop.stop_requested()) return std::nullopt;
        return plan;
    }
    if (!PrepareF2LTables(stop)) return std::nullopt;
    Plan plan = PlanCfop(*pieces, colours, stop);
    if (stop.stop_requested()) return std::nullopt;
    return plan;
}

}  // namespace methods
