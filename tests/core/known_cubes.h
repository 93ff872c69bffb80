// Cubes worked out by hand, shared by the core and the window tests.
#pragma once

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
