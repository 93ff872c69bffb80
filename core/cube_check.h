// The validity check of a painted cube: what is wrong, in German, and the small repairs that would make it right.
#pragma once

#include <string>
#include <vector>

#include "core/cube.h"
#include "core/pieces.h"

// A cell as the net shows it: face 1..6, column and row 1..3 from the top left
// of the face's grid (face 6 as displayed, i.e. through its mirror).
struct ShownCell {
    int face, column, row;
    bool operator==(const ShownCell&) const = default;
};

ShownCell ShownCellOf(StickerAddress stored);
StickerAddress StoredAddressOf(ShownCell shown);

enum class CheckProblemKind {
    EmptyStickers,    // cells: the empty ones (at most three named)
    ColourCount,      // cells: none
    Centres,          // cells: the centres at fault
    PieceImpossible,  // cells: one sticker of the piece (the one named)
    PieceTwice,       // cells: one sticker of each place showing the piece
    PieceMissing,     // cells: none
    CornerTwist,
    EdgeFlip,
    Parity,
};

struct CheckProblem {
    CheckProblemKind kind;
    std::vector<ShownCell> cells;
    std::string text;  // one German sentence
};

enum class RepairKind {
    Repaint,         // cells: the sticker; detail: the colour it should have
    Swap,            // cells: the two stickers
    FaceMirrored,    // face; detail 0: painted with left and right swapped, 1: top and bottom
    FaceTurned,      // face; detail: quarter turns clockwise (as the net shows it) it was painted by: 1, 2 or 3
    TwistAnyCorner,  // detail: 1 if some corner must turn a third clockwise (seen from outside), 2 anticlockwise
    FlipAnyEdge,
};

struct CheckRepair {
    RepairKind kind;
    std::vector<ShownCell> cells;
    int face = 0;
    int detail = 0;
    std::string text;   // one German sentence
    CubeFaces repaired; // the cube after the repair: always valid (for the "any" kinds, one example)
};

struct CheckResult {
    bool valid = false;
    // UTF-8 German for a message box: "Der Würfel ist gültig." or the problems,
    // one a line, then after an empty line the likely repair(s).
    std::string message;
    std::vector<CheckProblem> problems;
    std::vector<CheckRepair> repairs;  // simplest first, at most three
};

inline constexpr const char* kValidCubeText = "Der Würfel ist gültig.";

// Whether the stickers are a state a real cube can reach by turns: the colour
// scheme is read from the centres, which may stand as any slice turns leave them.
bool IsValidCube(const CubeFaces& cube);

CheckResult CheckCube(const CubeFaces& cube);
