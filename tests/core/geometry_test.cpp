// The 3D view's corners, matrix, projection, visibility, grid and marker points,
// against the worked numbers of the cube's known poses.
#include "core/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

namespace {

ViewGeometry ProjectedAt(long double degX, long double degY, long double degZ) {
    ViewGeometry g;
    InitCubeCorners(g.CubeCorners);
    ProjectCorners(BuildRotationMatrix(DegreesToRadians(degX), DegreesToRadians(degY), DegreesToRadians(degZ)), g);
    return g;
}

bool FaceVisible(const ViewGeometry& g, int face) {
    const auto& c = FaceCorners[face - 1];
    return IsFaceVisible(g.RotatedCorners[c[0]].z, g.RotatedCorners[c[1]].z, g.RotatedCorners[c[2]].z,
                         g.RotatedCorners[c[3]].z);
}

TEST(CubeCorners, EdgeTwoHundredAroundTheOrigin) {
    CornerSet<Point3> c;
    InitCubeCorners(c);
    constexpr std::array<std::array<int, 3>, 8> expected{{
        {-100, -100, -100}, {100, -100, -100}, {100, 100, -100}, {-100, 100, -100},
        {-100, -100, 100},  {100, -100, 100},  {100, 100, 100},  {-100, 100, 100},
    }};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(c[i].x, expected[i - 1][0]) << "corner " << i;
        EXPECT_EQ(c[i].y, expected[i - 1][1]) << "corner " << i;
        EXPECT_EQ(c[i].z, expected[i - 1][2]) << "corner " << i;
    }
}

TEST(RotationMatrix, AllAnglesZeroIsTheIdentity) {
    const Matrix4 m = BuildRotationMatrix(0, 0, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r][c], r == c ? 1.0L : 0.0L) << "M[" << r << "][" << c << "]";
}

TEST(RotationMatrix, QuarterTurnAboutXTurnsTheOtherWay) {
    // Turning a point by -90 degrees about x takes +y to -z.
    const Point3 q = TransformPoint({0, 1, 0}, BuildRotationMatrix(DegreesToRadians(90), 0, 0));
    EXPECT_NEAR(q.x, 0, 1e-15);
    EXPECT_NEAR(q.y, 0, 1e-15);
    EXPECT_NEAR(q.z, -1, 1e-15);
}

TEST(RotationMatrix, WorkedInExtendedPrecision) {
    // At 30 degrees the sine in double precision is off in bits long double keeps.
    const Matrix4 m = BuildRotationMatrix(DegreesToRadians(30), 0, 0);
    EXPECT_EQ(m[2][1], -sinl(DegreesToRadians(30)));
    EXPECT_NE(m[2][1], static_cast<long double>(-std::sin(3.141592653589793 * 30 / 180)));
}

struct PoseCase {
    const char* name;
    long double x, y, z;
    std::array<ScreenPoint, 8> screen;
    std::array<bool, 6> visible;  // faces 1..6
};

const PoseCase kPoses[]{
    {"AllZero", 0, 0, 0,
     {{{122, 100}, {322, 100}, {322, 300}, {122, 300}, {122, 100}, {322, 100}, {322, 300}, {122, 300}}},
     {false, false, true, false, false, false}},
    {"X30Y40", 30, 40, 0,
     {{{168, 63}, {322, 63}, {386, 236}, {233, 236}, {57, 163}, {210, 163}, {275, 336}, {121, 336}}},
     {false, false, true, true, true, false}},
};

// Named in test output by its name, not by its bytes (which hold a pointer and change from run to run).
void PrintTo(const PoseCase& c, std::ostream* out) { *out << c.name; }

class Pose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(Pose, ScreenCorners) {
    const auto& p = GetParam();
    const ViewGeometry g = ProjectedAt(p.x, p.y, p.z);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(g.ScreenCorners[i].X, p.screen[i - 1].X) << "corner " << i;
        EXPECT_EQ(g.ScreenCorners[i].Y, p.screen[i - 1].Y) << "corner " << i;
    }
}

TEST_P(Pose, Visibility) {
    const auto& p = GetParam();
    const ViewGeometry g = ProjectedAt(p.x, p.y, p.z);
    for (int face = 1; face <= 6; ++face) EXPECT_EQ(FaceVisible(g, face), p.visible[face - 1]) << "face " << face;
}

INSTANTIATE_TEST_SUITE_P(Geometry, Pose, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Visibility, FaceSumsAtAnglesZero) {
    // Face 3 sums +400, face 6 -400, the four side faces exactly 0: edge-on is hidden.
    const ViewGeometry g = ProjectedAt(0, 0, 0);
    constexpr std::array<long double, 6> sums{0, 0, 400, 0, 0, -400};
    for (int face = 1; face <= 6; ++face) {
        const auto& c = FaceCorners[face - 1];
        long double s = 0;
        for (int k : c) s += g.RotatedCorners[k].z;
        EXPECT_EQ(s, sums[face - 1]) << "face " << face;
    }
    EXPECT_FALSE(IsFaceVisible(0, 0, 0, 0));
    EXPECT_TRUE(IsFaceVisible(0, 0, 0, 1e-300L));
}

struct TruncCase {
    const char* name;
    long double rotated;
    int x, y;
};
const TruncCase kTrunc[]{
    {"MinusThreeTenths", -0.3L, 221, 199},
    {"PlusSevenTenths", 0.7L, 222, 200},
    {"JustBelowWhole", 0.999L, 222, 200},
    {"MinusNinetyNineAndAHalf", -99.5L, 122, 100},
};
TEST(Projection, TruncatesInsteadOfRounding) {
    for (const auto& c : kTrunc) {
        EXPECT_EQ(ScreenX(c.rotated), c.x) << c.name;
        EXPECT_EQ(ScreenY(c.rotated), c.y) << c.name;
    }
}

TEST(DegreesToRadians, HalfTurnIsPi) {
    EXPECT_EQ(DegreesToRadians(180), 3.141592653589793238462643383279502884L);
    EXPECT_EQ(DegreesToRadians(0), 0.0L);
}

struct ThirdCase {
    const char* name;
    int p, q, k, expected;
};
const ThirdCase kThirds[]{
    {"UpOneThird", 122, 322, 1, 188},     // -200 div 3 is -66, not -67 (flooring would give 189)
    {"UpTwoThirds", 122, 322, 2, 254},    // twice the quotient, not (2 * -200) div 3 (flooring: 256)
    {"DownOneThird", 322, 122, 1, 256},
    {"DownTwoThirds", 322, 122, 2, 190},
    {"Short", 57, 210, 1, 108},
    {"ShortTwo", 57, 210, 2, 159},
    {"NoLength", 72, 72, 2, 72},
};
TEST(Third, TruncatingDivisionQuotientDoubled) {
    for (const auto& c : kThirds) EXPECT_EQ(Third(c.p, c.q, c.k), c.expected) << c.name;
}

TEST(FaceGridPoints, FaceThreeAtAnglesZeroIsCutAt188And254) {
    const ViewGeometry g = ProjectedAt(0, 0, 0);
    const auto& c = FaceCorners[3 - 1];
    const FaceGrid G = FaceGridPoints(g.ScreenCorners[c[0]], g.ScreenCorners[c[1]], g.ScreenCorners[c[2]],
                                      g.ScreenCorners[c[3]]);
    constexpr std::array<int, 4> xs{122, 188, 254, 322};
    constexpr std::array<int, 4> ys{100, 166, 232, 300};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(G(i, j), (ScreenPoint{xs[i], ys[j]})) << "G(" << i << "," << j << ")";
}

TEST(FaceGridPoints, FaceThreeTurned) {
    const ViewGeometry g = ProjectedAt(30, 40, 0);
    const FaceGrid G = FaceGridPoints(g.ScreenCorners[5], g.ScreenCorners[6], g.ScreenCorners[7], g.ScreenCorners[8]);
    EXPECT_EQ(G(1, 0), (ScreenPoint{108, 163}));
    EXPECT_EQ(G(2, 0), (ScreenPoint{159, 163}));
    // From corner 8 at (121, 336) to corner 7 at (275, 336): -154 div 3 = -51.
    EXPECT_EQ(G(1, 3), (ScreenPoint{172, 336}));
    // The inner points are cut on the column line from G(1,0) to G(1,3).
    EXPECT_EQ(G(1, 1), (ScreenPoint{129, 220}));
}

struct MarkerCase {
    const char* name;
    long double x, y;
    ScreenPoint O, A, B, C;
};
const MarkerCase kMarkers[]{
    {"AllZero", 0, 0, {72, 350}, {122, 350}, {72, 300}, {72, 350}},
    {"X30Y40", 30, 40, {71, 404}, {109, 404}, {55, 361}, {99, 379}},
};
TEST(OriginMarker, PointsBesideCornerEight) {
    for (const auto& c : kMarkers) {
        const OriginMarker m = OriginMarkerPoints(ProjectedAt(c.x, c.y, 0).ScreenCorners);
        EXPECT_EQ(m.O, c.O) << c.name;
        EXPECT_EQ(m.A, c.A) << c.name;
        EXPECT_EQ(m.B, c.B) << c.name;
        EXPECT_EQ(m.C, c.C) << c.name;
    }
}

// Sticker (face, column, row) as one recognisable number.
CubeFaces NumberedCube() {
    CubeFaces cube;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = f * 100 + c * 10 + r;
    return cube;
}

TEST(OrientedStickers, CornerStickersOfEveryFace) {
    // [face - 1][corner a, b, c, d] as stored (column * 10 + row): cells (1,1), (3,1), (3,3), (1,3).
    constexpr std::array<std::array<int, 4>, 6> atCorners{{
        {13, 11, 31, 33},
        {33, 13, 11, 31},
        {11, 31, 33, 13},
        {31, 33, 13, 11},
        {11, 31, 33, 13},
        {11, 31, 33, 13},
    }};
    const CubeFaces cube = NumberedCube();
    for (int face = 1; face <= 6; ++face) {
        const FaceStickers g = OrientedStickers(cube, face);
        const auto& e = atCorners[face - 1];
        EXPECT_EQ(g(1, 1), face * 100 + e[0]) << "face " << face << " at a";
        EXPECT_EQ(g(3, 1), face * 100 + e[1]) << "face " << face << " at b";
        EXPECT_EQ(g(3, 3), face * 100 + e[2]) << "face " << face << " at c";
        EXPECT_EQ(g(1, 3), face * 100 + e[3]) << "face " << face << " at d";
    }
    EXPECT_EQ(cube, NumberedCube());
}

TEST(OrientedStickers, EdgeStickersFollowTheTable) {
    // g[col][row]: face 1 = [row][4-col], face 2 = [4-col][4-row], face 4 = [4-row][col]; cell (2,1).
    const CubeFaces cube = NumberedCube();
    EXPECT_EQ(OrientedStickers(cube, 1)(2, 1), 112);
    EXPECT_EQ(OrientedStickers(cube, 2)(2, 1), 223);
    EXPECT_EQ(OrientedStickers(cube, 4)(2, 1), 432);
    EXPECT_EQ(OrientedStickers(cube, 5)(2, 1), 521);
}

// A drag of 7 pixels is speed 2, of -7 pixels -2: the third is truncated
// toward zero, not rounded down, so a leftward drag is as slow as a rightward one.
TEST(DragSpeed, AThirdOfTheTravelTruncatedTowardZero) {
    struct Case { const char* name; int travel; int speed; };
    constexpr Case kCases[]{
        {"no travel", 0, 0},         {"two pixels", 2, 0},      {"three pixels", 3, 1},
        {"seven pixels", 7, 2},      {"minus two", -2, 0},      {"minus seven", -7, -2},
        {"beyond the bar", 300, 100}, {"far left", -151, -50},
    };
    for (const Case& c : kCases) EXPECT_EQ(DragSpeed(c.travel), c.speed) << c.name;
}

// Speed 1 adds a tenth of a degree per tick, worked in extended precision:
// ten ticks of speed 3 are 3 degrees only up to the rounding of 0.3L.
TEST(TickAngleStep, TenthOfThePositionInExtendedPrecision) {
    EXPECT_EQ(TickAngleStep(0), 0.0L);
    EXPECT_EQ(TickAngleStep(10), 1.0L);
    EXPECT_EQ(TickAngleStep(50), 5.0L);
    EXPECT_EQ(TickAngleStep(-50), -5.0L);
    EXPECT_EQ(TickAngleStep(1), 0.1L);
    EXPECT_EQ(TickAngleStep(-3), -0.3L);
    // not the double 0.1 widened afterwards
    EXPECT_NE(TickAngleStep(1), static_cast<long double>(0.1));
}

}  // namespace
