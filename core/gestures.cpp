// Gesture and arrow lookups, and the facts the tables must keep.
#include "core/gestures.h"

namespace {

template <typename Blocks>
constexpr bool AllIn(const Blocks& blocks, int low, int high) {
    for (const auto& block : blocks)
        for (const auto& column : block)
            for (const auto v : column)
                if (v < low || v > high) return false;
    return true;
}

// The four edge-centre cells (1, 0), (0, 1), (2, 1), (1, 2) turn alike with and without Shift.
template <typename Blocks>
constexpr bool EdgeCellsIgnoreShift(const std::array<Blocks, 2>& table) {
    constexpr int edges[4][2]{{1, 0}, {0, 1}, {2, 1}, {1, 2}};
    for (std::size_t b = 0; b < table[0].size(); ++b)
        for (const auto& e : edges)
            if (table[0][b][e[0]][e[1]] != table[1][b][e[0]][e[1]]) return false;
    return true;
}

// Shift keeps the centre cell's slice and reverses its direction.
constexpr bool ShiftReversesCentre() {
    for (int f = 0; f < 6; ++f) {
        if (TurnColumnTable[0][f][1][1] != TurnColumnTable[1][f][1][1]) return false;
        if (TurnDirectionTable[0][f][1][1] != 1 - TurnDirectionTable[1][f][1][1]) return false;
    }
    for (int b = 0; b < 3; ++b)
        if (TurnDimensionTable[0][b][1][1] != TurnDimensionTable[1][b][1][1]) return false;
    return true;
}

// The centre cell turns the pressed face's own slice: face N lies beside
// column 1 of dimension N (faces 1..3) or column 3 of dimension N - 3 (faces 4..6).
constexpr bool CentreTurnsOwnFace() {
    for (int s = 0; s < 2; ++s)
        for (int f = 0; f < 6; ++f) {
            if (TurnDimensionTable[s][f % 3][1][1] != f % 3 + 1) return false;
            if (TurnColumnTable[s][f][1][1] != (f < 3 ? 1 : 3)) return false;
        }
    return true;
}

// The arrows of a line of cells agree: without Shift the top row (all "up") and the
// bottom row (all "down") each turn one axis in one direction, the two rows opposite,
// and a column's top and bottom cells turn the same slice; with Shift the same holds
// for the left and right columns (all "left", all "right").
constexpr bool LinesOfCellsAgree() {
    const auto same = [](int s, int f, int x0, int y0, int x1, int y1) {
        return TurnDimensionTable[s][f % 3][x0][y0] == TurnDimensionTable[s][f % 3][x1][y1] &&
               TurnDirectionTable[s][f][x0][y0] == TurnDirectionTable[s][f][x1][y1];
    };
    for (int f = 0; f < 6; ++f) {
        for (int i = 1; i < 3; ++i) {
            if (!same(0, f, 0, 0, i, 0) || !same(0, f, 0, 2, i, 2)) return false;
            if (!same(1, f, 0, 0, 0, i) || !same(1, f, 2, 0, 2, i)) return false;
        }
        if (TurnDimensionTable[0][f % 3][0][0] != TurnDimensionTable[0][f % 3][0][2]) return false;
        if (TurnDirectionTable[0][f][0][0] != 1 - TurnDirectionTable[0][f][0][2]) return false;
        if (TurnDirectionTable[1][f][0][0] != 1 - TurnDirectionTable[1][f][2][0]) return false;
        for (int i = 0; i < 3; ++i) {
            if (TurnColumnTable[0][f][i][0] != TurnColumnTable[0][f][i][2]) return false;
            if (TurnColumnTable[1][f][0][i] != TurnColumnTable[1][f][2][i]) return false;
        }
        const auto s0 = TurnColumnTable[0][f], s1 = TurnColumnTable[1][f];
        if (s0[0][0] + s0[1][0] + s0[2][0] != 6 || s0[0][0] == s0[1][0] || s0[1][0] == s0[2][0]) return false;
        if (s1[0][0] + s1[0][1] + s1[0][2] != 6 || s1[0][0] == s1[0][1] || s1[0][1] == s1[0][2]) return false;
    }
    return true;
}

// The arrow table shows the same thing: one arrow per line, opposite arrows at opposite lines.
constexpr bool ArrowLinesAgree() {
    for (int i = 0; i < 3; ++i) {
        if (ArrowClassTable[0][i][0] != 1 || ArrowClassTable[0][i][2] != 4) return false;
        if (ArrowClassTable[1][0][i] != 2 || ArrowClassTable[1][2][i] != 5) return false;
    }
    return ArrowClassTable[0][1][1] + 3 == ArrowClassTable[1][1][1];
}

}  // namespace

static_assert(AllIn(TurnDimensionTable[0], 1, 3) && AllIn(TurnDimensionTable[1], 1, 3));
static_assert(AllIn(TurnColumnTable[0], 1, 3) && AllIn(TurnColumnTable[1], 1, 3));
static_assert(AllIn(TurnDirectionTable[0], 0, 1) && AllIn(TurnDirectionTable[1], 0, 1));
static_assert(AllIn(ArrowClassTable, 1, 6));
static_assert(EdgeCellsIgnoreShift(TurnDimensionTable) && EdgeCellsIgnoreShift(TurnColumnTable) &&
              EdgeCellsIgnoreShift(TurnDirectionTable));
static_assert(ShiftReversesCentre());
static_assert(CentreTurnsOwnFace());
static_assert(LinesOfCellsAgree());
static_assert(ArrowLinesAgree());

Turn GestureFor(int face, int x, int y, bool shift, bool ctrl, bool rightHeld, bool middleHeld) {
    const int s = shift ? 1 : 0;
    // Face 6 is indexed by the displayed cell: its blocks already allow for the mirrored display.
    const std::int32_t dimension = TurnDimensionTable[s][(face - 1) % 3][x][y];
    const std::int32_t column = TurnColumnTable[s][face - 1][x][y];
    std::int32_t direction = TurnDirectionTable[s][face - 1][x][y];
    if (ctrl) direction = 1 - direction;
    std::int32_t distance = 1;
    if (rightHeld) distance = 2;
    if (middleHeld) distance = 3;
    return {dimension, column, distance, static_cast<std::uint8_t>(direction)};
}

int ArrowClassFor(int x, int y, bool shift, bool ctrl) {
    int k = ArrowClassTable[shift ? 1 : 0][x][y];
    if (ctrl) k = (k - 1 + 3) % 6 + 1;
    return k;
}

int ArrowCursorNumber(int arrowClass) { return ArrowCursorNumbers[arrowClass - 1]; }
