// Slice turns against a real cube's physics, their algebra, the generator and the scrambles.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/known_cubes.h"
#include "core/pieces.h"
#include "core/turns.h"

namespace {

// Every sticker a different value: 100 * face + 10 * column + row.
CubeFaces LabelledCube() {
    CubeFaces cube;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = 100 * f + 10 * c + r;
    return cube;
}

CubeFaces SolvedCube() {
    CubeFaces cube;
    FillStandardCube(cube);
    return cube;
}

struct QuarterTurnCase {
    int dimension, column;
    std::uint8_t direction;
};

std::vector<QuarterTurnCase> AllQuarterTurns() {
    std::vector<QuarterTurnCase> out;
    for (int d = 1; d <= 3; ++d)
        for (int s = 1; s <= 3; ++s)
            for (std::uint8_t r = 0; r <= 1; ++r) out.push_back({d, s, r});
    return out;
}

void PrintTo(const QuarterTurnCase& t, std::ostream* os) {
    *os << "(" << t.dimension << ", " << t.column << ", " << int(t.direction) << ")";
}

std::string QuarterTurnName(const testing::TestParamInfo<QuarterTurnCase>& info) {
    const auto& t = info.param;
    return "Dimension" + std::to_string(t.dimension) + "Column" + std::to_string(t.column) +
           (t.direction == 0 ? "Links" : "Rechts");
}

int Count(const CubeFaces& a, const CubeFaces& b) {
    int n = 0;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) n += a(f, c, r) != b(f, c, r);
    return n;
}

// ---- the physics of a real cube, independent of the ring tables

// Direction 0 as a real cube turns: dimension 1 carries the front up (face 3
// to 5), dimension 2 carries the right side to the front (face 4 to 3),
// dimension 3 carries the right side up, counter-clockwise seen from the
// front (face 4 to 5). Direction 1 is the opposite quarter turn.
Vec3 RotateDirection0(int dimension, Vec3 v) {
    switch (dimension) {
        case 1: return {v.x, v.z, -v.y};
        case 2: return {-v.z, v.y, v.x};
        default: return {-v.y, v.x, v.z};
    }
}

Vec3 Rotate(int dimension, std::uint8_t direction, Vec3 v) {
    const int times = direction == 0 ? 1 : 3;
    for (int k = 0; k < times; ++k) v = RotateDirection0(dimension, v);
    return v;
}

// Slice 1 is the layer beside face d, slice 3 the one beside face d + 3.
bool InLayer(int dimension, int column, Vec3 position) {
    const Vec3 side = FaceOutward(dimension);
    const int level = 2 - column;  // 1, 0, -1 steps from face d's side
    switch (dimension) {
        case 1: return position.x == side.x * level;
        case 2: return position.y == side.y * level;
        default: return position.z == side.z * level;
    }
}

class QuarterTurn : public testing::TestWithParam<QuarterTurnCase> {};

// Each sticker of the layer lands where a 90-degree turn of that layer carries
// its piece and its facing; every other sticker stays.
TEST_P(QuarterTurn, MovesEveryStickerAsARealLayerTurn) {
    const auto [d, s, r] = GetParam();
    const CubeFaces before = LabelledCube();
    CubeFaces after = before;
    TurnSlice(after, d, s, 1, r);
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int row = 1; row <= 3; ++row) {
                StickerSpot spot = SpotOf({f, c, row});
                if (InLayer(d, s, spot.position)) spot = {Rotate(d, r, spot.position), Rotate(d, r, spot.outward)};
                const auto to = AddressAt(spot);
                ASSERT_TRUE(to.has_value());
                EXPECT_EQ(after(to->face, to->column, to->row), before(f, c, row))
                    << "sticker (" << f << ", " << c << ", " << row << ") should be at (" << to->face << ", "
                    << to->column << ", " << to->row << ")";
            }
}

TEST_P(QuarterTurn, FourRestore) {
    const auto [d, s, r] = GetParam();
    CubeFaces cube = LabelledCube();
    TurnSlice(cube, d, s, 4, r);
    EXPECT_EQ(cube, LabelledCube());
}

TEST_P(QuarterTurn, OtherDirectionUndoes) {
    const auto [d, s, r] = GetParam();
    CubeFaces cube = LabelledCube();
    TurnSlice(cube, d, s, 1, r);
    TurnSlice(cube, d, s, 1, static_cast<std::uint8_t>(1 - r));
    EXPECT_EQ(cube, LabelledCube());
}

TEST_P(QuarterTurn, ThreeEqualOneTheOtherWay) {
    const auto [d, s, r] = GetParam();
    CubeFaces three = LabelledCube(), one = LabelledCube();
    TurnSlice(three, d, s, 3, r);
    TurnSlice(one, d, s, 1, static_cast<std::uint8_t>(1 - r));
    EXPECT_EQ(three, one);
}

TEST_P(QuarterTurn, TwoTheSameEitherWay) {
    const auto [d, s, r] = GetParam();
    CubeFaces here = LabelledCube(), there = LabelledCube();
    TurnSlice(here, d, s, 2, r);
    TurnSlice(there, d, s, 2, static_cast<std::uint8_t>(1 - r));
    EXPECT_EQ(here, there);
}

// The ring's 12, plus the 8 outer stickers of the face beside an outer slice.
TEST_P(QuarterTurn, ChangesTwelveOrTwentyStickers) {
    const auto [d, s, r] = GetParam();
    CubeFaces cube = LabelledCube();
    TurnSlice(cube, d, s, 1, r);
    EXPECT_EQ(Count(cube, LabelledCube()), s == 2 ? 12 : 20);
    for (const int f : {d, d + 3}) EXPECT_EQ(cube(f, 2, 2), LabelledCube()(f, 2, 2)) << "centre of face " << f;
}

TEST_P(QuarterTurn, KeepsTheCubeReal) {
    const auto [d, s, r] = GetParam();
    CubeFaces cube = SolvedCube();
    TurnSlice(cube, 1, 1, 1, 0);  // break the symmetry so every table entry matters
    TurnSlice(cube, 2, 1, 1, 1);
    TurnSlice(cube, 3, 2, 1, 0);
    TurnSlice(cube, d, s, 1, r);
    EXPECT_TRUE(IsRealCube(cube));
}

INSTANTIATE_TEST_SUITE_P(All18, QuarterTurn, testing::ValuesIn(AllQuarterTurns()), QuarterTurnName);

// ---- worked examples in stored coordinates

struct Move {
    StickerAddress from, to;
};

struct MoveCase {
    const char* name;
    Turn turn;
    std::vector<Move> moves;
};

void PrintTo(const MoveCase& m, std::ostream* os) { *os << m.name; }

class TurnMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(TurnMoves, StickersArriveWhereExpected) {
    const MoveCase& m = GetParam();
    const CubeFaces before = LabelledCube();
    CubeFaces after = before;
    TurnSlice(after, m.turn);
    for (const Move& mv : m.moves)
        EXPECT_EQ(after(mv.to.face, mv.to.column, mv.to.row), before(mv.from.face, mv.from.column, mv.from.row))
            << "(" << mv.from.face << ", " << mv.from.column << ", " << mv.from.row << ") -> (" << mv.to.face << ", "
            << mv.to.column << ", " << mv.to.row << ")";
}

std::vector<Move> MiddleRowLeftwards() {
    std::vector<Move> out;
    for (int c = 1; c <= 3; ++c) {
        out.push_back({{1, c, 2}, {6, 4 - c, 2}});
        out.push_back({{6, c, 2}, {4, 4 - c, 2}});
        out.push_back({{4, c, 2}, {3, c, 2}});
        out.push_back({{3, c, 2}, {1, c, 2}});
    }
    return out;
}

std::vector<Move> BackFaceTurn() {
    std::vector<Move> out;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) out.push_back({{6, 4 - r, c}, {6, c, r}});
    return out;
}

std::vector<Move> FrontFaceTopRowFromRightColumn() {
    std::vector<Move> out;
    for (int k = 1; k <= 3; ++k) out.push_back({{3, 3, k}, {3, k, 1}});
    return out;
}

const MoveCase kMoves[]{
    {"RingAroundFrontInThreeCycles",
     {3, 1, 1, 0},
     {{{4, 1, 1}, {5, 1, 3}}, {{5, 1, 3}, {1, 3, 3}}, {{1, 3, 3}, {2, 3, 1}}, {{2, 3, 1}, {4, 1, 1}},
      {{4, 1, 2}, {5, 2, 3}}, {{5, 2, 3}, {1, 3, 2}}, {{1, 3, 2}, {2, 2, 1}}, {{2, 2, 1}, {4, 1, 2}},
      {{4, 1, 3}, {5, 3, 3}}, {{5, 3, 3}, {1, 3, 1}}, {{1, 3, 1}, {2, 1, 1}}, {{2, 1, 1}, {4, 1, 3}}}},
    {"FrontTurnsCounterClockwise", {3, 1, 1, 0}, FrontFaceTopRowFromRightColumn()},
    // Mended: face 6 is stored mirrored, so its column flips on the way in and out.
    {"MiddleRowCrossesBackFaceMirrored", {2, 2, 1, 0}, MiddleRowLeftwards()},
    // Mended: the back face turns with its ring, direction 0 as stored.
    {"BackSliceTurnsBackFaceWithItsRing", {3, 3, 1, 0}, BackFaceTurn()},
};

INSTANTIATE_TEST_SUITE_P(Examples, TurnMoves, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST(TurnSlice, LeftColumnUpOnSolvedCube) {
    CubeFaces cube = SolvedCube();
    TurnSlice(cube, 1, 1, 1, 0);
    CubeFaces expected = SolvedCube();
    for (int r = 1; r <= 3; ++r) {
        expected(3, 1, r) = 2;
        expected(5, 1, r) = 3;
        expected(6, 1, r) = 5;
        expected(2, 1, r) = 6;
    }
    EXPECT_EQ(cube, expected);
}

TEST(TurnSlice, DistanceZeroOrBelowChangesNothing) {
    for (const int distance : {0, -1}) {
        CubeFaces cube = LabelledCube();
        TurnSlice(cube, 2, 1, distance, 0);
        EXPECT_EQ(cube, LabelledCube()) << "distance " << distance;
    }
}

// ---- log line

struct LogCase {
    Turn turn;
    const char* line;
};

TEST(TurnLogLine, ExactText) {
    const LogCase cases[]{
        {{1, 1, 1, 0}, "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  links rum"},
        {{2, 3, 2, 1}, "Drehe: Dimension: 2  Spalte: 3  Drehweite: 2  rechts rum"},
        {{3, 2, 0, 0}, "Drehe: Dimension: 3  Spalte: 2  Drehweite: 0  links rum"},
        {{1, 2, -3, 1}, "Drehe: Dimension: 1  Spalte: 2  Drehweite: -3  rechts rum"},
        {{3, 3, 12, 0}, "Drehe: Dimension: 3  Spalte: 3  Drehweite: 12  links rum"},
    };
    for (const LogCase& c : cases) EXPECT_EQ(TurnLogLine(c.turn), c.line);
}

// ---- generator and scramble

TEST(RandomDraw, FirstDrawsAndStatesOfARun) {
    RandomDraw draw;
    EXPECT_EQ(draw.state(), 0u);
    const std::uint32_t n[]{2, 2, 3, 3};
    const std::uint32_t value[]{0, 0, 2, 0};
    const std::uint32_t state[]{1u, 134775814u, 3698175007u, 870078620u};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(draw(n[k]), value[k]) << "draw " << k + 1;
        EXPECT_EQ(draw.state(), state[k]) << "draw " << k + 1;
    }
}

TEST(RandomDraw, StaysBelowN) {
    RandomDraw draw;
    for (int k = 0; k < 10000; ++k) {
        const std::uint32_t n = 1 + static_cast<std::uint32_t>(k % 7);
        EXPECT_LT(draw(n), n);
    }
}

TEST(ScrambleTurnCount, TenPerLevel) {
    EXPECT_EQ(ScrambleTurnCount(1), 10);
    EXPECT_EQ(ScrambleTurnCount(2), 20);
    EXPECT_EQ(ScrambleTurnCount(3), 30);
    EXPECT_EQ(ScrambleTurnCount(0), 0);
    EXPECT_EQ(ScrambleTurnCount(-2), 0);
}

TEST(DrawScrambleTurn, FirstTwoScramblesOfARun) {
    RandomDraw draw;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(DrawScrambleTurn(draw), kFirstScramble[k]) << "first scramble, turn " << k + 1;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(DrawScrambleTurn(draw), kSecondScramble[k]) << "second scramble, turn " << k + 1;
}

TEST(Scramble, FirstLevelOneFromSolved) {
    CubeFaces cube = SolvedCube();
    RandomDraw draw;
    for (int k = 0; k < ScrambleTurnCount(1); ++k) TurnSlice(cube, DrawScrambleTurn(draw));
    EXPECT_EQ(cube, FromRows(kAfterFirstScramble));
    EXPECT_TRUE(IsRealCube(cube));
}

// A long run of scramble turns from the solved cube never tears a piece apart.
TEST(Scramble, ThousandTurnsStayReal) {
    CubeFaces cube = SolvedCube();
    RandomDraw draw;
    for (int k = 0; k < 1000; ++k) {
        const Turn t = DrawScrambleTurn(draw);
        TurnSlice(cube, t);
        ASSERT_TRUE(IsRealCube(cube)) << "after turn " << k + 1 << ": " << TurnLogLine(t);
    }
}

// ---- the sticker model and the real-cube check

// Two stickers share a piece where the net's faces meet when folded.
TEST(StickerModel, NetNeighboursShareEdgePieces) {
    // face: above, below, left, right, as the net is folded
    const int neighbours[6][4]{{5, 2, 6, 3}, {3, 6, 1, 4}, {5, 2, 1, 4}, {5, 2, 3, 6}, {6, 3, 1, 4}, {5, 2, 4, 1}};
    const auto onFace = [](int face, Vec3 position) {
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r)
                if (SpotOf({face, c, r}).position == position) return true;
        return false;
    };
    for (int f = 1; f <= 6; ++f)
        for (int k = 1; k <= 3; ++k) {
            // Face 6 is stored mirrored: its displayed column x is stored column 4 - x.
            const int shownLeft = f == 6 ? 3 : 1, shownRight = f == 6 ? 1 : 3;
            EXPECT_TRUE(onFace(neighbours[f - 1][0], SpotOf({f, k, 1}).position)) << "top of face " << f;
            EXPECT_TRUE(onFace(neighbours[f - 1][1], SpotOf({f, k, 3}).position)) << "bottom of face " << f;
            EXPECT_TRUE(onFace(neighbours[f - 1][2], SpotOf({f, shownLeft, k}).position)) << "left of face " << f;
            EXPECT_TRUE(onFace(neighbours[f - 1][3], SpotOf({f, shownRight, k}).position)) << "right of face " << f;
        }
}

TEST(StickerModel, FiftyFourDistinctPlaces) {
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) {
                const StickerSpot spot = SpotOf({f, c, r});
                const auto back = AddressAt(spot);
                ASSERT_TRUE(back.has_value());
                EXPECT_EQ(*back, (StickerAddress{f, c, r}));
                EXPECT_EQ(FaceFacing(spot.outward), f);
            }
    EXPECT_FALSE(AddressAt({{0, 0, 0}, {0, 0, 1}}).has_value());
    EXPECT_FALSE(AddressAt({{1, 1, 1}, {0, 0, -1}}).has_value());
}

struct RealCubeCase {
    const char* name;
    void (*change)(CubeFaces&);
    bool real;
};

void Swap(CubeFaces& cube, StickerAddress a, StickerAddress b) {
    std::swap(cube(a.face, a.column, a.row), cube(b.face, b.column, b.row));
}

// The front-top-right corner's stickers.
constexpr StickerAddress kCornerFront{3, 3, 1}, kCornerTop{5, 3, 3}, kCornerRight{4, 1, 1};
// The front-top and front-bottom edges' stickers.
constexpr StickerAddress kTopEdgeFront{3, 2, 1}, kTopEdgeTop{5, 2, 3}, kBottomEdgeFront{3, 2, 3},
    kBottomEdgeBottom{2, 2, 1};

const RealCubeCase kRealCubes[]{
    {"Solved", [](CubeFaces&) {}, true},
    {"Empty", [](CubeFaces& c) { FillEmptyCube(c); }, false},
    {"Scrambled", [](CubeFaces& c) {
         RandomDraw draw;
         for (int k = 0; k < 30; ++k) TurnSlice(c, DrawScrambleTurn(draw));
     }, true},
    {"WholeCubeTurnedByItsThreeSlices", [](CubeFaces& c) {
         for (int s = 1; s <= 3; ++s) TurnSlice(c, 2, s, 1, 0);
     }, true},
    {"OneStickerRepainted", [](CubeFaces& c) { c(4, 1, 1) = 3; }, false},
    {"ValueOutsideTheColours", [](CubeFaces& c) { c(1, 1, 1) = 7; }, false},
    // A corner twisted in place: a whole piece, though no turn reaches it.
    {"CornerTwistedInPlace", [](CubeFaces& c) {
         const int front = c(3, 3, 1);
         c(3, 3, 1) = c(4, 1, 1);
         c(4, 1, 1) = c(5, 3, 3);
         c(5, 3, 3) = front;
     }, true},
    // Two stickers of one corner swapped: its mirror image, which no piece is.
    {"CornerMirrored", [](CubeFaces& c) { Swap(c, kCornerFront, kCornerTop); }, false},
    {"TwoEdgesSwappedWhole", [](CubeFaces& c) {
         Swap(c, kTopEdgeFront, kBottomEdgeFront);
         Swap(c, kTopEdgeTop, kBottomEdgeBottom);
     }, true},
    // Leaves the front-top edge yellow and white, the colours of opposite faces.
    {"EdgeStickersSplitBetweenPieces", [](CubeFaces& c) { Swap(c, kTopEdgeTop, {6, 2, 3}); }, false},
    // The centres sit on one core, so they cannot trade places alone.
    {"TwoCentresSwapped", [](CubeFaces& c) { Swap(c, {3, 2, 2}, {6, 2, 2}); }, false},
    {"CornerStickerOnTheEdge", [](CubeFaces& c) { Swap(c, kCornerRight, kTopEdgeFront); }, false},
};

void PrintTo(const RealCubeCase& c, std::ostream* os) { *os << c.name; }

class RealCube : public testing::TestWithParam<RealCubeCase> {};

TEST_P(RealCube, Tells) {
    CubeFaces cube = SolvedCube();
    GetParam().change(cube);
    EXPECT_EQ(IsRealCube(cube), GetParam().real);
}

INSTANTIATE_TEST_SUITE_P(Cases, RealCube, testing::ValuesIn(kRealCubes),
                         [](const testing::TestParamInfo<RealCubeCase>& i) { return std::string(i.param.name); });

// The tables as first written carried the middle row onto face 6 unmirrored;
// after a column turn that leaves a state with torn pieces.
TEST(RealCube, UnmirroredRowOntoBackFaceTearsPieces) {
    CubeFaces cube = SolvedCube();
    TurnSlice(cube, 1, 1, 1, 0);
    TurnSlice(cube, 2, 2, 1, 0);
    EXPECT_TRUE(IsRealCube(cube));
    // The same middle row, but face 6 keeps the column order it arrived in.
    for (const int face : {6, 4}) std::swap(cube(face, 1, 2), cube(face, 3, 2));
    EXPECT_FALSE(IsRealCube(cube));
}

}  // namespace
