// Searches on a few pieces at a time: the cross (whole or edge by edge) and the four F2L pairs, with exact distance
// tables over up to four pieces.
#pragma once

#include <stop_token>
#include <vector>

#include "core/methods/face_moves.h"

namespace methods {

// The moves that place one piece (a cross edge) or one pair (the corner place of an F2L slot).
struct PlacedPiece {
    int place;
    std::vector<LayerMove> moves;
};

// The shortest moves that bring the four D edges home (never more than 8).
std::vector<LayerMove> SolveCross(const CubieCube& c);
// The cross one edge at a time, each by its shortest moves that keep the edges
// placed before, in the order with the fewest moves in all.
std::vector<PlacedPiece> CrossEdgeByEdge(const CubieCube& c);
// The four F2L pairs on a solved cross, each time the pair with the shortest
// moves that keep the cross and the pairs placed before. Empty if the cross is not solved, or when stopped.
std::vector<PlacedPiece> F2LPairs(const CubieCube& c, std::stop_token stop = {});

// The exact distance tables the searches read, built on the first use and kept: those of the cross, and
// those of the cross and the F2L pairs. False when stopped first (what was finished is kept).
bool PrepareCrossTables(std::stop_token stop);
bool PrepareF2LTables(std::stop_token stop);

}  // namespace methods
