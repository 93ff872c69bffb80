// The whole-cube states and the quarter turn and mirror of one face's grid.
#include <gtest/gtest.h>

#include "core/cube.h"

namespace {

// A face as it is drawn: rows top to bottom, each row's columns left to right.
FaceStickers Drawn(const int (&rows)[3][3]) {
    FaceStickers f;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) f(c, r) = rows[r - 1][c - 1];
    return f;
}

const int kNumbered[3][3]{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

struct GridCase {
    const char* name;
    void (*apply)(FaceStickers&);
    int drawn[3][3];
};

const GridCase kGridCases[]{
    // The top row becomes the left column, its left end at the bottom.
    {"RotateCounterClockwise", [](FaceStickers& f) { RotateFaceGrid(0, f); }, {{3, 6, 9}, {2, 5, 8}, {1, 4, 7}}},
    // The top row becomes the right column, its left end at the top.
    {"RotateClockwise", [](FaceStickers& f) { RotateFaceGrid(1, f); }, {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}}},
    {"MirrorLeftRight", [](FaceStickers& f) { MirrorFaceGrid(0, f); }, {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
    {"MirrorTopBottom", [](FaceStickers& f) { MirrorFaceGrid(1, f); }, {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}},
    {"RotateBothWaysRestores", [](FaceStickers& f) { RotateFaceGrid(0, f); RotateFaceGrid(1, f); }, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    {"FourQuarterTurnsRestore", [](FaceStickers& f) { for (int k = 0; k < 4; ++k) RotateFaceGrid(0, f); }, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    {"MirrorTwiceRestores", [](FaceStickers& f) { MirrorFaceGrid(0, f); MirrorFaceGrid(0, f); }, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
};

class FaceGrid : public testing::TestWithParam<GridCase> {};

TEST_P(FaceGrid, RearrangesInPlace) {
    FaceStickers f = Drawn(kNumbered);
    GetParam().apply(f);
    EXPECT_EQ(f, Drawn(GetParam().drawn));
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceGrid, testing::ValuesIn(kGridCases),
                         [](const testing::TestParamInfo<GridCase>& i) { return std::string(i.param.name); });

TEST(WholeCube, StandardHoldsEachFacesNumber) {
    CubeFaces cube;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = 40 + f;
    FillStandardCube(cube);
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) EXPECT_EQ(cube(f, c, r), f) << f << c << r;
}

TEST(WholeCube, EmptyHoldsZeroEverywhere) {
    CubeFaces cube;
    FillStandardCube(cube);
    FillEmptyCube(cube);
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) EXPECT_EQ(cube(f, c, r), 0) << f << c << r;
}

TEST(FaceColors, Palette) {
    const Rgb expected[7]{{128, 0, 128}, {0, 128, 0}, {128, 128, 128}, {255, 255, 0},
                          {0, 0, 255},   {255, 0, 0}, {255, 255, 255}};
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(ColourOf(i), expected[i]) << i;
}

}  // namespace
