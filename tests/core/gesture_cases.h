// The gesture and cursor tables as the net shows them (rows top to bottom), shared by the
// core and the window tests so both check against the same written-out values.
#pragma once

#include <array>
#include <cstdlib>
#include <string>

namespace gesture_cases {

// [face - 1][row y][column]: columns 0..2 are x = 0..2 without Shift, 3..5 the same with Shift;
// each entry reads "dimension/column/direction".
inline constexpr const char* kTurnRows[6][3][6]{
    {  // face 1
        {"3/3/1", "3/2/1", "3/1/1", "2/3/0", "3/2/1", "2/3/1"},
        {"2/2/0", "1/1/1", "2/2/1", "2/2/0", "1/1/0", "2/2/1"},
        {"3/3/0", "3/2/0", "3/1/0", "2/1/0", "3/2/0", "2/1/1"},
    },
    {  // face 2
        {"1/1/0", "1/2/0", "1/3/0", "3/1/1", "1/2/0", "3/1/0"},
        {"3/2/1", "2/1/1", "3/2/0", "3/2/1", "2/1/0", "3/2/0"},
        {"1/1/1", "1/2/1", "1/3/1", "3/3/1", "1/2/1", "3/3/0"},
    },
    {  // face 3
        {"1/1/0", "1/2/0", "1/3/0", "2/3/0", "1/2/0", "2/3/1"},
        {"2/2/0", "3/1/1", "2/2/1", "2/2/0", "3/1/0", "2/2/1"},
        {"1/1/1", "1/2/1", "1/3/1", "2/1/0", "1/2/1", "2/1/1"},
    },
    {  // face 4
        {"3/1/0", "3/2/0", "3/3/0", "2/3/0", "3/2/0", "2/3/1"},
        {"2/2/0", "1/3/0", "2/2/1", "2/2/0", "1/3/1", "2/2/1"},
        {"3/1/1", "3/2/1", "3/3/1", "2/1/0", "3/2/1", "2/1/1"},
    },
    {  // face 5
        {"1/1/0", "1/2/0", "1/3/0", "3/3/0", "1/2/0", "3/3/1"},
        {"3/2/0", "2/3/0", "3/2/1", "3/2/0", "2/3/1", "3/2/1"},
        {"1/1/1", "1/2/1", "1/3/1", "3/1/0", "1/2/1", "3/1/1"},
    },
    {  // face 6
        {"1/3/1", "1/2/1", "1/1/1", "2/3/0", "1/2/1", "2/3/1"},
        {"2/2/0", "3/3/0", "2/2/1", "2/2/0", "3/3/1", "2/2/1"},
        {"1/3/0", "1/2/0", "1/1/0", "2/1/0", "1/2/0", "2/1/1"},
    },
};

struct Expected {
    int dimension, column, direction;
};

// The entry for displayed cell (x, y) of a face with or without Shift.
inline Expected TurnAt(int face, int x, int y, bool shift) {
    const std::string e = kTurnRows[face - 1][y][x + (shift ? 3 : 0)];
    return {e[0] - '0', e[2] - '0', e[4] - '0'};
}

struct CursorRow {
    int x, y;
    // no modifier, Ctrl, Shift, Shift + Ctrl
    const char* file[4];
};

inline constexpr CursorRow kCursorRows[]{
    {0, 0, {"up_gn", "down_gn", "left_gn", "right_gn"}},
    {1, 0, {"up_gn", "down_gn", "up_gn", "down_gn"}},
    {2, 0, {"up_gn", "down_gn", "right_gn", "left_gn"}},
    {0, 1, {"left_gn", "right_gn", "left_gn", "right_gn"}},
    {1, 1, {"tr_gn", "tl_gn", "tl_gn", "tr_gn"}},
    {2, 1, {"right_gn", "left_gn", "right_gn", "left_gn"}},
    {0, 2, {"down_gn", "up_gn", "left_gn", "right_gn"}},
    {1, 2, {"down_gn", "up_gn", "down_gn", "up_gn"}},
    {2, 2, {"down_gn", "up_gn", "right_gn", "left_gn"}},
};

// The number each cursor file is registered under.
inline int CursorNumberOf(const std::string& file) {
    if (file == "left_gn") return 1;
    if (file == "right_gn") return 2;
    if (file == "up_gn") return 3;
    if (file == "down_gn") return 4;
    if (file == "tl_gn") return 5;
    if (file == "tr_gn") return 6;
    std::abort();
}

}  // namespace gesture_cases
