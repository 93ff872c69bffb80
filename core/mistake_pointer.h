// The check that points at the piece: for a twisted corner, a flipped edge or two swapped pieces, which piece was
// most likely painted wrong, judged by which single repair leaves the cube closest to solved.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/cube.h"
#include "core/cube_check.h"

namespace solver {
class Tables;
}

enum class PieceRepairKind { TwistCorner, FlipEdge, SwapCorners, SwapEdges };

struct PieceRepair {
    PieceRepairKind kind;
    std::vector<int> places;  // one corner or edge place (two for a swap), solver numbering
    int clockwise = 0;        // a twist: 1 a third clockwise (seen from outside), 2 anticlockwise
    std::vector<ShownCell> cells;  // the stickers of the piece(s), as the net shows them
    std::string text;              // "Die Ecke an Fläche 3 oben links, … ist verdreht: einmal im Uhrzeigersinn drehen."
    CubeFaces repaired;
    int distance = 0;  // face turns our solver needs after the repair
};

struct PointedMistake {
    std::vector<PieceRepair> best;  // the repairs with the shortest solution, at most three
    std::size_t ties = 0;           // how many repairs share that length
    std::string text;               // the sentence(s) for the user
};

// What one check searched: counts that are the same on any machine.
struct PointStats {
    std::size_t candidates = 0;  // repairs that make the cube valid
    std::size_t solved = 0;      // of those, solved by the solver
    std::size_t cut = 0;         // left out: their lower bound was above the best found
    std::uint64_t nodes = 0;     // solver nodes over all the solves
};

struct PointOptions {
    // Each repair is solved on one thread with an equal share of these nodes: its length then depends
    // on nothing but the repair and the number of repairs, so neither the cores, the load nor the build
    // changes the answer. A repair with no solution of at most 20 moves in its share loses.
    std::uint64_t nodesPerCheck = 300000;
    int threads = 0;  // repairs solved side by side; 0: all cores. The answer is the same for any number.
    PointStats* stats = nullptr;
};

// Every candidate repair of the one fault the check found, each solved by our
// solver, the shortest named. None unless the check's only problem is one
// twist, one flip or the parity, or when stopped.
std::optional<PointedMistake> PointAtMistake(const solver::Tables& tables, const CubeFaces& cube,
                                             const CheckResult& check, std::stop_token stop = {},
                                             const PointOptions& options = {});

// The check's message with the pointed repair in place of "welche, lässt sich … nicht erkennen".
std::string PointedMessage(const PointedMistake& pointed);
