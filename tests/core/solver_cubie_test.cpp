// The solver's piece model against a real cube: moves, reading stickers, coordinates, symmetries, random states.
#include <gtest/gtest.h>

#include <set>

#include "core/face_turns.h"
#include "core/pieces.h"
#include "core/solver/cubie.h"
#include "core/solver/solver.h"
#include "core/solver/tables.h"

namespace {

using namespace solver;

CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

CubeFaces Turned(CubeFaces c, std::initializer_list<LayerMove> moves) {
    for (const LayerMove& m : moves) TurnSlice(c, *LayerTurn(m.layer, m.quarters));
    return c;
}

// The six clockwise face turns as the two-phase literature writes them: the piece
// that lands in each place and its twist or flip (twist counted from the U/D sticker).
struct MoveCase {
    Layer layer;
    CubieCube expected;
};

const MoveCase kMoves[]{
    {Layer::U, {{UBR, URF, UFL, ULB, DFR, DLF, DBL, DRB}, {0, 0, 0, 0, 0, 0, 0, 0},
                {UB, UR, UF, UL, DR, DF, DL, DB, FR, FL, BL, BR}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {Layer::R, {{DFR, UFL, ULB, URF, DRB, DLF, DBL, UBR}, {2, 0, 0, 1, 1, 0, 0, 2},
                {FR, UF, UL, UB, BR, DF, DL, DB, DR, FL, BL, UR}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {Layer::F, {{UFL, DLF, ULB, UBR, URF, DFR, DBL, DRB}, {1, 2, 0, 0, 2, 1, 0, 0},
                {UR, FL, UL, UB, DR, FR, DL, DB, UF, DF, BL, BR}, {0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0}}},
    {Layer::D, {{URF, UFL, ULB, UBR, DLF, DBL, DRB, DFR}, {0, 0, 0, 0, 0, 0, 0, 0},
                {UR, UF, UL, UB, DF, DL, DB, DR, FR, FL, BL, BR}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {Layer::L, {{URF, ULB, DBL, UBR, DFR, UFL, DLF, DRB}, {0, 1, 2, 0, 0, 2, 1, 0},
                {UR, UF, BL, UB, DR, DF, FL, DB, FR, UL, DL, BR}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {Layer::B, {{URF, UFL, UBR, DRB, DFR, DLF, ULB, DBL}, {0, 0, 1, 2, 0, 0, 2, 1},
                {UR, UF, UL, BR, DR, DF, DL, BL, FR, FL, UB, DB}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1}}},
};

TEST(SolverPieces, FaceTurnsMovePiecesAsOnARealCube) {
    for (const MoveCase& k : kMoves) {
        SCOPED_TRACE(LayerLetters[static_cast<int>(k.layer)]);
        const int move = static_cast<int>(k.layer) * 3;
        EXPECT_EQ(MoveCube(move), k.expected);
        EXPECT_EQ(CubieFromFaces(Turned(Solved(), {{k.layer, 1}})), k.expected);
        // Quarter-turn counts compose like the stickers do.
        EXPECT_EQ(MoveCube(move + 1), Multiply(k.expected, k.expected));
        EXPECT_EQ(MoveCube(move + 2), Inverse(k.expected));
    }
}

TEST(SolverPieces, ProductIsTurningOneAfterTheOther) {
    const CubeFaces cube = Turned(Solved(), {{Layer::R, 1}, {Layer::U, 3}, {Layer::F, 2}, {Layer::L, 1}, {Layer::B, 3}});
    CubieCube c;
    for (int m : {3, 2, 7, 12, 17}) c = Multiply(c, MoveCube(m));
    EXPECT_EQ(CubieFromFaces(cube), c);
    EXPECT_EQ(FacesFromCubie(c), cube);
    EXPECT_EQ(Multiply(c, Inverse(c)), CubieCube{});
}

// A real cube held another way, or painted in other colours, or with its middle
// slices turned, is read relative to its centres.
TEST(SolverPieces, ColourSchemeComesFromTheCentres) {
    const CubeFaces base = Turned(Solved(), {{Layer::R, 1}, {Layer::U, 1}});
    const auto expected = CubieFromFaces(base);
    ASSERT_TRUE(expected);

    CubeFaces recoloured = base;
    const int newColour[7] = {0, 4, 6, 1, 3, 2, 5};
    for (auto& face : recoloured.faces)
        for (auto& column : face.cells)
            for (auto& v : column) v = newColour[v];
    EXPECT_EQ(CubieFromFaces(recoloured), expected);

    // M E S turned: the centres move with them; what counts is the pieces against the centres.
    const CubeFaces sliced = Turned(base, {{Layer::M, 1}, {Layer::E, 2}, {Layer::S, 3}});
    const auto read = CubieFromFaces(sliced);
    ASSERT_TRUE(read);
    EXPECT_TRUE(IsReachable(*read));
    // Held another way (all three slices of one axis turned): the same pieces, seen from elsewhere.
    CubeFaces held = base;
    for (int column = 1; column <= 3; ++column) TurnSlice(held, 1, column, 1, 0);
    const auto seen = CubieFromFaces(held);
    ASSERT_TRUE(seen);
    EXPECT_NE(*seen, CubieCube{});
}

struct RefusedCase {
    const char* name;
    void (*paint)(CubeFaces&);
};

const RefusedCase kRefused[]{
    {"corner twisted", [](CubeFaces& c) {  // the URF corner's three stickers turned round
         std::swap(c(5, 3, 3), c(4, 1, 1));
         std::swap(c(4, 1, 1), c(3, 3, 1));
     }},
    {"edge flipped", [](CubeFaces& c) { std::swap(c(5, 2, 3), c(3, 2, 1)); }},
    {"two edges swapped", [](CubeFaces& c) {
         std::swap(c(5, 2, 3), c(5, 3, 2));
         std::swap(c(3, 2, 1), c(4, 2, 1));
     }},
    {"corner with two opposite colours", [](CubeFaces& c) { c(5, 3, 3) = 2; }},
    {"empty sticker", [](CubeFaces& c) { c(1, 1, 1) = 0; }},
    {"two centres alike", [](CubeFaces& c) { c(6, 2, 2) = 3; }},
    {"face painted mirrored", [](CubeFaces& c) { MirrorFaceGrid(0, c[3]); }},
};

TEST(SolverPieces, RefusesStickersThatAreNoReachableCube) {
    for (const RefusedCase& k : kRefused) {
        SCOPED_TRACE(k.name);
        CubeFaces c = Turned(Solved(), {{Layer::F, 1}, {Layer::D, 1}});
        k.paint(c);
        EXPECT_FALSE(CubieFromFaces(c).has_value());
    }
}

// Values worked out by hand from the definitions: twist digits co[0..6] in base 3,
// flip bits eo[0..10] in base 2, the middle-layer edges' places and order.
TEST(SolverCoordinates, HandKnownValues) {
    const CubieCube solved;
    EXPECT_EQ(Twist(solved), 0);
    EXPECT_EQ(Flip(solved), 0);
    EXPECT_EQ(SliceSorted(solved), 0);
    EXPECT_EQ(Corners(solved), 0);
    EXPECT_EQ(UdEdges(solved), 0);
    EXPECT_EQ(Twist(MoveCube(3)), 2 * 729 + 27 + 9);        // R: 2 0 0 1 1 0 0
    EXPECT_EQ(Flip(MoveCube(6)), 512 + 32 + 4 + 2);          // F: flips UF, DF, FR, FL
    EXPECT_EQ(Corners(MoveCube(0)), 3 * 5040 + 2 * 0 + 0);   // U: UBR URF UFL ULB ...: Lehmer 3 0 0 0 0 0 0 0
    // Phase-2 moves keep the middle-layer edges in the middle layer; R does not.
    for (int m : kPhase2Moves) EXPECT_LT(SliceSorted(MoveCube(m)), kSlicePermCount) << m;
    EXPECT_GE(SliceSorted(MoveCube(3)), kSlicePermCount);
}

TEST(SolverCoordinates, SetThenReadGivesTheSameValue) {
    for (int x = 0; x < kTwistCount; ++x) {
        CubieCube c;
        SetTwist(c, x);
        ASSERT_EQ(Twist(c), x);
    }
    for (int x = 0; x < kFlipCount; ++x) {
        CubieCube c;
        SetFlip(c, x);
        ASSERT_EQ(Flip(c), x);
    }
    std::set<std::array<std::uint8_t, 12>> places;
    for (int x = 0; x < kSliceSortedCount; ++x) {
        CubieCube c;
        SetSliceSorted(c, x);
        ASSERT_EQ(SliceSorted(c), x);
        places.insert(c.ep);
    }
    EXPECT_EQ(places.size(), std::size_t{kSliceSortedCount});
    for (int x = 0; x < kCornersCount; x += 7) {
        CubieCube c;
        SetCorners(c, x);
        ASSERT_EQ(Corners(c), x);
        SetUdEdges(c, x);
        ASSERT_EQ(UdEdges(c), x);
    }
}

TEST(SolverSymmetries, SixteenThatKeepTheUpDownAxis) {
    const auto& syms = SymmetryCubes();
    std::set<std::pair<std::array<std::uint8_t, 8>, std::array<std::uint8_t, 12>>> distinct;
    for (int s = 0; s < kSymCount; ++s) {
        distinct.insert({syms[s].cp, syms[s].ep});
        EXPECT_EQ(Multiply(syms[s], syms[SymmetryInverses()[s]]), CubieCube{}) << s;
        // Conjugating a face turn gives a face turn; U and D turns stay U or D turns.
        for (int m = 0; m < kMoveCount; ++m) {
            const CubieCube c = Conjugate(MoveCube(m), s);
            int found = -1;
            for (int n = 0; n < kMoveCount; ++n)
                if (MoveCube(n) == c) found = n;
            ASSERT_GE(found, 0) << "sym " << s << " move " << m;
            const bool upDown = MoveFace(m) == 0 || MoveFace(m) == 3;
            EXPECT_EQ(upDown, MoveFace(found) == 0 || MoveFace(found) == 3);
        }
    }
    EXPECT_EQ(distinct.size(), std::size_t{kSymCount});
}

TEST(RandomStateDraw, ReproducibleFromItsSeedAndAlwaysARealCube) {
    RandomStateDraw a(42), b(42), other(43);
    bool differs = false;
    std::array<int, 3> twistOfFirstCorner{};
    std::array<int, 2> parity{};
    for (int i = 0; i < 600; ++i) {
        const CubeFaces x = a.next();
        ASSERT_EQ(x, b.next());
        differs |= x != other.next();
        ASSERT_TRUE(IsRealCube(x));
        const auto c = CubieFromFaces(x);
        ASSERT_TRUE(c);
        ++twistOfFirstCorner[c->co[0]];
        int inversions = 0;
        for (int p = 0; p < 8; ++p)
            for (int q = p + 1; q < 8; ++q) inversions += c->cp[p] > c->cp[q];
        ++parity[inversions & 1];
    }
    EXPECT_TRUE(differs);
    // Each of three twists about 200 times, each parity about 300 (far outside chance if not uniform).
    for (int n : twistOfFirstCorner) EXPECT_NEAR(n, 200, 60);
    for (int n : parity) EXPECT_NEAR(n, 300, 75);
}

TEST(SolverMoveText, UsualNotation) {
    EXPECT_EQ(SolverMoveText({Layer::R, 1}), "R");
    EXPECT_EQ(SolverMoveText({Layer::U, 2}), "U2");
    EXPECT_EQ(SolverMoveText({Layer::F, 3}), "F'");
    EXPECT_EQ(SolverMoveText({Layer::B, 3}), "B'");
    EXPECT_EQ(SolverMovesText({{Layer::R, 1}, {Layer::U, 2}, {Layer::F, 3}}), "R U2 F'");
    EXPECT_EQ(SolverMovesText({}), "");
}

}  // namespace
