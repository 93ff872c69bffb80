// Cubes worked out by hand, shared by the core and the window tests.
#pragma once

#include "core/cube.h"
#include "core/turns.h"

// The solved cube after the first level-1 scramble of a run, stored stickers
// as [face][row][column]; a real cube since the tables were mended.
inline constexpr int kAfterFirstScramble[6][3][3]{
    {{2, 1, 1}, {4, 1, 1}, {4, 1, 1}},
    {{5, 3, 2}, {5, 3, 2}, {3, 1, 4}},
    {{6, 5, 4}, {6, 5, 3}, {6, 5, 3}},
    {{2, 3, 5}, {4, 4, 6}, {4, 4, 5}},
    {{3, 4, 3}, {2, 6, 2}, {2, 6, 6}},
    {{1, 6, 1}, {5, 2, 2}, {5, 3, 6}},
};

// The first two level-1 scrambles of a run, turn by turn.
inline constexpr Turn kFirstScramble[]{{1, 3, 1, 0}, {1, 1, 1, 1}, {2, 1, 1, 0}, {1, 1, 1, 1}, {1, 3, 2, 0},
                                       {1, 3, 2, 1}, {1, 2, 1, 0}, {1, 2, 2, 0}, {3, 3, 2, 0}, {1, 3, 1, 1}};
inline constexpr Turn kSecondScramble[]{{1, 2, 1, 0}, {2, 3, 2, 0}, {1, 2, 2, 1}, {2, 3, 2, 1}, {1, 3, 2, 0},
                                        {3, 2, 1, 1}, {3, 3, 2, 1}, {3, 3, 1, 0}, {1, 1, 2, 1}, {3, 2, 2, 1}};

// A cube from stickers written as [face][row][column].
inline CubeFaces FromRows(const int (&rows)[6][3][3]) {
    CubeFaces cube;
    for (int f = 1; f <= 6; ++f)
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) cube(f, c, r) = rows[f - 1][r - 1][c - 1];
    return cube;
}
