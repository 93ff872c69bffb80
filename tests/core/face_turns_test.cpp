// Move notation's layers against what a real cube does: where a turn carries the stickers.
#include "core/face_turns.h"

#include <gtest/gtest.h>

#include "core/cube.h"
#include "core/known_cubes.h"
#include "core/pieces.h"

namespace {

int MovedStickers(const Turn& t) {
    const CubeFaces a = Labelled();
    CubeFaces b = a;
    TurnSlice(b, t);
    int n = 0;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) n += a(f, c, r) != b(f, c, r);
    return n;
}

// On a real cube held with yellow (face 3) in front and red (face 5) on top,
// one clockwise quarter turn of the layer brings the colour `from` to the
// sticker `at` (the middle sticker of the row or column it lands on).
struct CarryCase {
    Layer layer;
    int from;
    StickerAddress at;
    int changed;  // a face turn moves 20 stickers, a middle slice 12
};

constexpr CarryCase kCarries[]{
    {Layer::U, 3, {1, 2, 1}, 20},  // front's top row to the left
    {Layer::R, 3, {5, 3, 2}, 20},  // front's right column up
    {Layer::F, 5, {4, 1, 2}, 20},  // top's bottom row to the right
    {Layer::D, 3, {4, 2, 3}, 20},  // front's bottom row to the right
    {Layer::L, 5, {3, 1, 2}, 20},  // top's left column down to the front
    {Layer::B, 5, {1, 1, 2}, 20},  // top's back row to the left
    {Layer::M, 5, {3, 2, 2}, 12},  // like L: the top centre comes to the front
    {Layer::E, 3, {4, 2, 2}, 12},  // like D: the front centre goes right
    {Layer::S, 5, {4, 2, 2}, 12},  // like F: the top centre goes right
};

TEST(FaceTurns, ClockwiseCarriesStickersAsOnARealCube) {
    for (const CarryCase& k : kCarries) {
        SCOPED_TRACE(LayerLetters[static_cast<int>(k.layer)]);
        CubeFaces cube = Solved();
        TurnSlice(cube, *LayerTurn(k.layer, 1));
        EXPECT_EQ(cube(k.at.face, k.at.column, k.at.row), k.from);
        EXPECT_EQ(MovedStickers(*LayerTurn(k.layer, 1)), k.changed);
        EXPECT_TRUE(IsRealCube(cube));
    }
}

TEST(FaceTurns, QuarterCountsCompose) {
    for (int i = 0; i < kLayerCount; ++i) {
        const auto layer = static_cast<Layer>(i);
        SCOPED_TRACE(LayerLetters[i]);
        CubeFaces once = Solved(), twice = Solved(), thrice = Solved(), half = Solved(), back = Solved();
        TurnSlice(once, *LayerTurn(layer, 1));
        for (int k = 0; k < 2; ++k) TurnSlice(twice, *LayerTurn(layer, 1));
        for (int k = 0; k < 3; ++k) TurnSlice(thrice, *LayerTurn(layer, 1));
        TurnSlice(half, *LayerTurn(layer, 2));
        TurnSlice(back, *LayerTurn(layer, 3));
        EXPECT_EQ(half, twice);
        EXPECT_EQ(back, thrice);
        EXPECT_EQ(*LayerTurn(layer, -1), *LayerTurn(layer, 3));
        EXPECT_FALSE(LayerTurn(layer, 4).has_value());
        TurnSlice(back, *LayerTurn(layer, 1));
        EXPECT_EQ(back, Solved());
    }
}

TEST(FaceTurns, SliceTurnsReadBackAsLayers) {
    for (int i = 0; i < kLayerCount; ++i)
        for (int q = 1; q <= 3; ++q) {
            const auto layer = static_cast<Layer>(i);
            EXPECT_EQ(LayerMoveOf(*LayerTurn(layer, q)), (LayerMove{layer, q}));
        }
    // Five quarter turns of U's slice leave one; the other direction of D's slice is D'.
    EXPECT_EQ(LayerMoveOf(Turn{2, 3, 5, 0}), (LayerMove{Layer::U, 1}));
    EXPECT_EQ(LayerMoveOf(Turn{2, 1, 1, 0}), (LayerMove{Layer::D, 3}));
    EXPECT_FALSE(LayerMoveOf(Turn{2, 3, 4, 0}).has_value());
    EXPECT_FALSE(LayerMoveOf(Turn{2, 3, 0, 0}).has_value());
    EXPECT_FALSE(LayerMoveOf(Turn{4, 1, 1, 0}).has_value());
}

}  // namespace
