// The methods a person follows and their stages: titles, what each achieves, the goal each reaches, the pieces it places.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/pieces.h"
#include "core/solver/cubie.h"

namespace methods {

// Both methods build the first layer on face 2 (D) and keep face 3 (F) towards the user.
enum class Method : std::uint8_t { Beginner, Cfop };

struct StageInfo {
    const char* title;     // "Kreuz"
    const char* sentence;  // what the stage achieves, one German sentence
};

std::span<const StageInfo> StagesOf(Method method);

// Whether the pieces stand as the stage leaves them: its own goal and every
// earlier stage's (so the last stage's goal is the solved cube).
bool StageGoalReached(Method method, int stage, const solver::CubieCube& c);

// The corner and edge places (solver numbering) whose pieces a stage puts in place.
struct PiecePlaces {
    std::vector<int> corners, edges;
};
PiecePlaces StagePlaces(Method method, int stage);

// The stickers of those places, as stored addresses.
std::vector<StickerAddress> StageStickers(Method method, int stage);

// The stickers of one corner or edge place.
std::vector<StickerAddress> CornerStickers(int place);
std::vector<StickerAddress> EdgeStickers(int place);
// The faces of a place: a corner's U/D face first, then clockwise; an edge's U/D (else F/B) face first.
std::array<int, 3> CornerFaces(int place);
std::array<int, 2> EdgeFaces(int place);

}  // namespace methods
