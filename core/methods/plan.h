// Planning a solution by a method a person can follow: stages, and in each the steps with what is played and why.
#pragma once

#include <array>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/cube.h"
#include "core/face_turns.h"
#include "core/methods/stages.h"
#include "core/solver/cubie.h"

namespace methods {

struct PlanStep {
    std::vector<LayerMove> moves;  // may be empty where nothing needs doing
    std::string why;               // "Die Ecke … steht über ihrem Platz, Grau zeigt nach rechts: R U R'"
};

struct PlanStage {
    int stage = 0;  // index into StagesOf(method)
    std::vector<PlanStep> steps;
};

struct Plan {
    Method method = Method::Beginner;
    std::vector<PlanStage> stages;  // every stage of the method, in order

    // The steps' moves one after another, as a person plays them step by step.
    std::vector<LayerMove> stepMoves() const;
    // The same played at once: where one step ends with moves the next undoes or continues, they are
    // cancelled or merged (Cancelled).
    std::vector<LayerMove> allMoves() const;
    // The moves left after cancelling: allMoves().size().
    std::size_t moveCount() const;
};

// [face 1..6 at index 1..6]: the colour of each face's centre, for the words.
using FaceColours = std::array<int, 7>;
inline constexpr FaceColours kStandardColours{0, 1, 2, 3, 4, 5, 6};

// The plan for a reachable state (the pieces read against the centres).
Plan PlanSolution(Method method, const solver::CubieCube& c, const FaceColours& colours = kStandardColours);
// None unless the stickers are a reachable cube, or when stopped (looked at well within every millisecond,
// also while the first plan builds the search tables).
std::optional<Plan> PlanSolution(Method method, const CubeFaces& cube, std::stop_token stop = {});

}  // namespace methods
