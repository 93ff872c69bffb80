// Face turns on the piece model: applying them, reading notation as face turns only, merging neighbours.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/face_turns.h"
#include "core/solver/cubie.h"

namespace methods {

using solver::CubieCube;

// Face numbers of the six face layers (U R F D L B in the order of Layer).
inline constexpr std::array<int, 6> kFaceOfLayer{5, 4, 3, 2, 1, 6};

constexpr int MoveIndex(LayerMove m) { return static_cast<int>(m.layer) * 3 + m.quarters - 1; }
constexpr LayerMove MoveOfIndex(int i) { return {static_cast<Layer>(i / 3), i % 3 + 1}; }

void Apply(CubieCube& c, LayerMove m);
void Apply(CubieCube& c, std::span<const LayerMove> moves);
CubieCube Applied(CubieCube c, std::span<const LayerMove> moves);
std::vector<LayerMove> Inverted(std::span<const LayerMove> moves);

// An algorithm as written ("r U R' U' r' F R F'", "M2 U M2", "x R' U R'") as
// face turns that do the same to the pieces with the centres kept still: a
// slice or wide move becomes the face turns beside it, and the whole-cube turn
// it stands for renames the faces of the moves after it. Empty for text that
// does not parse.
std::vector<LayerMove> FaceTurnsOf(std::string_view algorithm);

// Appends a move, merged with the last one where they turn the same face.
void AppendMerged(std::vector<LayerMove>& to, LayerMove m);
void AppendMerged(std::vector<LayerMove>& to, std::span<const LayerMove> moves);

// What is left to turn of a sequence played at once: moves of one face merged where they meet, also across
// moves of the opposite face between them (which turn independently of them), and cancelled where they add
// up to nothing. "R U U' R'" leaves nothing, "U D U" is "U2 D".
std::vector<LayerMove> Cancelled(std::span<const LayerMove> moves);

// "R U R' U'".
std::string MovesText(std::span<const LayerMove> moves);

}  // namespace methods
