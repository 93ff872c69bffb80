// The last layer of CFOP: the 57 OLL and 21 PLL algorithms, and each case recognised from the algorithms themselves.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/methods/face_moves.h"

namespace methods {

struct LastLayerCase {
    const char* name;       // "OLL 27 (Sune)", "T-Perm"
    const char* algorithm;  // as commonly written, wide and slice moves included
};

std::span<const LastLayerCase> OllCases();
std::span<const LastLayerCase> PllCases();

// One last-layer step: turn U `before` quarters, play the case's algorithm,
// turn U `after` quarters (always 0 for OLL). `moves` is all of it as face
// turns, neighbours merged.
struct LastLayerStep {
    int before = 0;
    int caseIndex = -1;  // -1: only U turns were needed
    int after = 0;
    std::vector<LayerMove> moves;
};

// With the first two layers solved: the OLL case and its turns; none if the
// last layer is already oriented or the pattern is no case (not after F2L).
std::optional<LastLayerStep> RecogniseOll(const CubieCube& c);
// With the last layer oriented as well: the PLL case (or only the U turn) that
// solves the cube; none if it is solved or the pattern is no case.
std::optional<LastLayerStep> RecognisePll(const CubieCube& c);

// The key a pattern is looked up by: for OLL the twists and flips of the
// U places, for PLL which U piece stands in each U place.
int OllKey(const CubieCube& c);
int PllKey(const CubieCube& c);

}  // namespace methods
