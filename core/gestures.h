// Mouse turn gestures and arrow cursors: which turn a press makes and which arrow a cell shows.
#pragma once

#include <array>
#include <cstdint>

#include "core/turns.h"

// Every block below is one face's 3 x 3 cells, x-major: {x = 0: y = 0, 1, 2}, {x = 1: ...}, {x = 2: ...}.
// x counts the displayed grid columns from the left, y the rows from the top.
template <typename T>
using CellBlock = std::array<std::array<T, 3>, 3>;

// [Shift 0/1][(face - 1) mod 3][x][y]: the dimension a press turns. Faces N and N + 3
// lie on the same axis, so they share a block.
inline constexpr std::array<std::array<CellBlock<std::int32_t>, 3>, 2> TurnDimensionTable{{
    {{
        {{{3, 2, 3}, {3, 1, 3}, {3, 2, 3}}},  // faces 1 and 4
        {{{1, 3, 1}, {1, 2, 1}, {1, 3, 1}}},  // faces 2 and 5
        {{{1, 2, 1}, {1, 3, 1}, {1, 2, 1}}},  // faces 3 and 6
    }},
    {{
        {{{2, 2, 2}, {3, 1, 3}, {2, 2, 2}}},
        {{{3, 3, 3}, {1, 2, 1}, {3, 3, 3}}},
        {{{2, 2, 2}, {1, 3, 1}, {2, 2, 2}}},
    }},
}};

// [Shift 0/1][face - 1][x][y]: the column (slice) a press turns.
inline constexpr std::array<std::array<CellBlock<std::int32_t>, 6>, 2> TurnColumnTable{{
    {{
        {{{3, 2, 3}, {2, 1, 2}, {1, 2, 1}}},  // face 1
        {{{1, 2, 1}, {2, 1, 2}, {3, 2, 3}}},  // face 2
        {{{1, 2, 1}, {2, 1, 2}, {3, 2, 3}}},  // face 3
        {{{1, 2, 1}, {2, 3, 2}, {3, 2, 3}}},  // face 4
        {{{1, 2, 1}, {2, 3, 2}, {3, 2, 3}}},  // face 5
        {{{3, 2, 3}, {2, 3, 2}, {1, 2, 1}}},  // face 6, by the displayed cell
    }},
    {{
        {{{3, 2, 1}, {2, 1, 2}, {3, 2, 1}}},
        {{{1, 2, 3}, {2, 1, 2}, {1, 2, 3}}},
        {{{3, 2, 1}, {2, 1, 2}, {3, 2, 1}}},
        {{{3, 2, 1}, {2, 3, 2}, {3, 2, 1}}},
        {{{3, 2, 1}, {2, 3, 2}, {3, 2, 1}}},
        {{{3, 2, 1}, {2, 3, 2}, {3, 2, 1}}},
    }},
}};

// [Shift 0/1][face - 1][x][y]: the direction of the turn, 0 "links rum", 1 "rechts rum".
inline constexpr std::array<std::array<CellBlock<std::int32_t>, 6>, 2> TurnDirectionTable{{
    {{
        {{{1, 0, 0}, {1, 1, 0}, {1, 1, 0}}},
        {{{0, 1, 1}, {0, 1, 1}, {0, 0, 1}}},
        {{{0, 0, 1}, {0, 1, 1}, {0, 1, 1}}},
        {{{0, 0, 1}, {0, 0, 1}, {0, 1, 1}}},
        {{{0, 0, 1}, {0, 0, 1}, {0, 1, 1}}},
        {{{1, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
    }},
    {{
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}},
        {{{1, 1, 1}, {0, 0, 1}, {0, 0, 0}}},
        {{{0, 0, 0}, {0, 0, 1}, {1, 1, 1}}},
        {{{0, 0, 0}, {0, 1, 1}, {1, 1, 1}}},
        {{{0, 0, 0}, {0, 1, 1}, {1, 1, 1}}},
        {{{0, 0, 0}, {1, 1, 0}, {1, 1, 1}}},
    }},
}};

// [Shift 0/1][x][y]: the arrow class 1..6 a cell shows, the same on every face.
// Classes k and k + 3 are opposite arrows.
inline constexpr std::array<CellBlock<std::int32_t>, 2> ArrowClassTable{{
    {{{1, 2, 4}, {1, 3, 4}, {1, 5, 4}}},
    {{{2, 2, 2}, {1, 6, 4}, {5, 5, 5}}},
}};

// [arrow class - 1]: the registered cursor number of each class
// (1 up 3, 2 left 1, 3 turning right 6, 4 down 4, 5 right 2, 6 turning left 5).
inline constexpr std::array<std::int16_t, 6> ArrowCursorNumbers{3, 1, 6, 4, 2, 5};

// The turn a press on displayed cell (x, y) of a face's grid makes. The pressed
// button counts as held; the middle button wins over the right one.
Turn GestureFor(int face, int x, int y, bool shift, bool ctrl, bool rightHeld, bool middleHeld);

// The arrow class 1..6 shown at cell (x, y); Ctrl gives the opposite arrow.
int ArrowClassFor(int x, int y, bool shift, bool ctrl);

// The cursor number registered for an arrow class.
int ArrowCursorNumber(int arrowClass);
