// The validity check: real cubes accepted whatever their colours and centres, painted mistakes named with their repair.
#include "core/cube_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>

#include "core/face_turns.h"
#include "core/turns.h"
#include "tests/core/known_cubes.h"
#include "tests/core/painting_mistakes.h"

namespace {

using painting::Solved;

// Runs CheckCube on cubes that are real and on cubes with painted mistakes, and compares the
// verdict, the German message, the problems and the repairs. Real cubes come from turning,
// recolouring and scrambling. Mistakes come first from a table on the solved cube with whole
// messages, then from a table on one fixed scramble where a repair must restore that scramble, and
// last from a thousand random paintings where a hit rate is required. The repaired cubes offered
// there go back through IsValidCube, so a repair has to hold up as well as be named. The random
// generators have fixed seeds, and some expectations rest on those seeds.
CubeFaces KnownScramble() {
    CubeFaces c;
    // The known scramble is indexed from 0 as face, row, column, while the cube takes face,
    // column, row from 1, so row and column change places here. Entry [2][0][1] goes to c(3, 2,
    // 1), the middle of face 3's top row. Keeping the table's order would transpose all six faces.
    for (int f = 0; f < 6; ++f)
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) c(f + 1, col + 1, r + 1) = kAfterFirstScramble[f][r][col];
    return c;
}

// Entry v of the map is the new colour of a sticker that holds v, so the cube may hold 0 to 6 and
// nothing else. Entry 0 stands for an empty sticker and must stay 0. With {0, 2, 3, 4, 5, 6, 1} a
// sticker of colour 1 becomes 2 and one of colour 6 becomes 1. The cube arrives by value, so the
// caller's own is untouched.
CubeFaces Recoloured(CubeFaces c, const std::array<int, 7>& to) {
    // Walks the stored cells directly, without addresses, because each sticker is mapped on its
    // own and neither the order nor the mirrored face matters.
    for (auto& face : c.faces)
        for (auto& column : face.cells)
            for (auto& v : column) v = to[static_cast<std::size_t>(v)];
    return c;
}

// ---- real cubes

TEST(CubeCheck, AcceptsTheSolvedAndAKnownScrambledCube) {
    // For a real cube both lists must be empty and the message is the one fixed sentence.
    // CheckCube and IsValidCube are asked separately because later tests rely on the two agreeing.
    for (const CubeFaces& c : {Solved(), KnownScramble()}) {
        const CheckResult r = CheckCube(c);
        EXPECT_TRUE(r.valid);
        EXPECT_EQ(r.message, "Der Würfel ist gültig.");
        EXPECT_TRUE(r.problems.empty());
        EXPECT_TRUE(r.repairs.empty());
        EXPECT_TRUE(IsValidCube(c));
    }
}

// Any six distinct colours, the same everywhere a colour is: the real cube
// painted with another set of stickers, including a mirror-image scheme.
TEST(CubeCheck, AcceptsAnyColourScheme) {
    // Each row must name six different colours from 1 to 6. A repeated colour would merge two
    // faces, and the cube would no longer be real.
    constexpr std::array<std::array<int, 7>, 4> kSchemes{{
        {0, 2, 3, 4, 5, 6, 1},  // every colour one on
        {0, 4, 2, 3, 1, 5, 6},  // left and right colours swapped: the mirror scheme
        {0, 6, 5, 4, 3, 2, 1},  // reversed
        {0, 3, 1, 2, 6, 4, 5},
    }};
    // One generator serves the whole loop, so each scheme is tried on a further scramble and not
    // on the same one again.
    std::mt19937 rng(7);
    for (const auto& scheme : kSchemes) {
        EXPECT_TRUE(CheckCube(Recoloured(Solved(), scheme)).valid);
        EXPECT_TRUE(CheckCube(Recoloured(KnownScramble(), scheme)).valid);
        EXPECT_TRUE(CheckCube(Recoloured(painting::Scrambled(rng), scheme)).valid);
    }
}

// The centres stand wherever turns of whole layers put them.
TEST(CubeCheck, AcceptsCentresMovedByWholeCubeAndMiddleSliceTurns) {
    for (int d = 1; d <= 3; ++d)
        for (int q = 1; q <= 3; ++q) {
            SCOPED_TRACE(testing::Message() << "dimension " << d << ", quarter turns " << q);
            CubeFaces whole = Solved();
            // Turning slices 1, 2 and 3 by the same amount turns the cube as a whole: the pieces
            // keep their places relative to each other and the centres go along.
            for (int s = 1; s <= 3; ++s) TurnSlice(whole, d, s, q, 1);
            EXPECT_TRUE(CheckCube(whole).valid);
            CubeFaces middle = Solved();
            // Here the outer slices stay put, so four centres move against the corners. A check
            // that expected colour f in the middle of face f would refuse this cube, and so would
            // one that compared corners with fixed colours.
            TurnSlice(middle, d, 2, q, 0);
            EXPECT_TRUE(CheckCube(middle).valid);
        }
    CubeFaces c = KnownScramble();
    // The turns add up on one cube, which is checked after each of them. The U among the slice
    // turns mixes the top layer while the centres are already away from their faces.
    for (Layer l : {Layer::M, Layer::E, Layer::S, Layer::M, Layer::U, Layer::S}) {
        TurnSlice(c, *LayerTurn(l, 1));
        EXPECT_TRUE(CheckCube(c).valid);
    }
}

TEST(CubeCheck, AcceptsScrambledCubes) {
    std::mt19937 rng(2024);
    for (int i = 0; i < 300; ++i) {
        // The second argument runs from 10 to 59, and over the 300 rounds each value is used six
        // times.
        const CubeFaces c = painting::Scrambled(rng, 10 + i % 50);
        // ASSERT ends the test at the first refused cube and prints its round, which is enough to
        // reach the same cube again because the seed is fixed.
        ASSERT_TRUE(IsValidCube(c)) << i;
        ASSERT_EQ(CheckCube(c).message, "Der Würfel ist gültig.") << i;
    }
}

// ---- painted mistakes with their whole message, worked out on the solved cube

struct MessageCase {
    // Shown by SCOPED_TRACE when the case fails, since the loop over the table has no test name of
    // its own for each row.
    const char* name;
    // The cube with the mistake already painted on it, ready for CheckCube.
    CubeFaces cube;
    // The complete text. Findings come first, one to a line, and the proposed repairs follow after
    // a blank line. A case without that second part expects that no repair is offered in words.
    const char* message;
};

// Paints single stickers over a cube, the solved one by default. Cells are given as the net shows
// them, which matters on face 6, where shown column 3 is stored column 1. Colours are given
// outright and not read from the cube, so a swap takes two entries: {3, 3, 1} gets 4 and {4, 1, 1}
// gets 3, each the colour the other had on the solved cube.
CubeFaces With(std::initializer_list<std::pair<ShownCell, int>> cells, CubeFaces c = Solved()) {
    for (const auto& [cell, colour] : cells) painting::ShownAt(c, cell.face, cell.column, cell.row) = colour;
    return c;
}

// On the solved cube each face has one colour, so painting a face turned or mirrored would change
// nothing. One U turn gives the side faces a top row of another colour, which makes such a mistake
// visible.
CubeFaces AfterU() {
    CubeFaces c = Solved();
    TurnSlice(c, *LayerTurn(Layer::U, 1));
    return c;
}

// Twists the corner at (x, y, z), whose coordinates are 1 or -1, by so many clockwise thirds. Two
// thirds clockwise equal one third anticlockwise, which is how the anticlockwise case of the table
// is painted with 2.
CubeFaces Twisted(int x, int y, int z, int thirds) {
    CubeFaces c = Solved();
    for (int i = 0; i < thirds; ++i) painting::TwistClockwise(c, x, y, z);
    return c;
}

// The messages follow from the solved colours: face 1 is green, 2 grey, 3 yellow, 4 blue, 5 red, 6
// white, with 1 and 4, 2 and 5, 3 and 6 opposite. Painting 2 on {3, 2, 1} therefore gives ten grey
// and eight yellow stickers, and an edge of red and grey, which are opposites. When many pieces
// are impossible, four are described and the rest counted, as in the case of the swapped front and
// top centres. The table is built on the first call, when the test runs, and kept from then on.
const std::vector<MessageCase>& MessageCases() {
    static const std::vector<MessageCase> cases{
        {"two stickers of one corner swapped",
         With({{{3, 3, 1}, 4}, {{4, 1, 1}, 3}}),
         "Die Ecke bei Fläche 3, Spalte 3, Zeile 1 zeigt ihre Farben in gespiegelter Reihenfolge: so ein Stein "
         "existiert nicht.\n\n"
         "Die Felder Fläche 3, Spalte 3, Zeile 1 und Fläche 4, Spalte 1, Zeile 1 sind wohl vertauscht."},
        {"top and bottom stickers of the left back corners swapped",
         With({{{2, 1, 3}, 5}, {{5, 1, 1}, 2}}),
         "Die Ecke bei Fläche 2, Spalte 1, Zeile 3 zeigt ihre Farben in gespiegelter Reihenfolge: so ein Stein "
         "existiert nicht.\n"
         "Die Ecke bei Fläche 5, Spalte 1, Zeile 1 zeigt ihre Farben in gespiegelter Reihenfolge: so ein Stein "
         "existiert nicht.\n\n"
         "Die Felder Fläche 2, Spalte 1, Zeile 3 und Fläche 5, Spalte 1, Zeile 1 sind wohl vertauscht."},
        {"a corner with one colour twice and an edge twice",
         With({{{3, 1, 1}, 1}, {{1, 2, 1}, 3}}),  // front of the top left corner and left of the top edge swapped
         "Die Ecke bei Fläche 3, Spalte 1, Zeile 1 hat zweimal Grün: so ein Stein existiert nicht.\n"
         "Die Kante Gelb-Rot gibt es zweimal: bei Fläche 5, Spalte 1, Zeile 2 und bei Fläche 3, Spalte 2, Zeile 1.\n\n"
         "Die Felder Fläche 1, Spalte 2, Zeile 1 und Fläche 3, Spalte 1, Zeile 1 sind wohl vertauscht."},
        {"two edges swapped by their stickers: parity",
         With({{{3, 2, 1}, 4}, {{4, 2, 1}, 3}}),  // front and right of the top edges: both edges still exist, swapped
         "Zwei Steine müssen getauscht werden (Parität)."},
        {"a sticker of the wrong colour",
         With({{{3, 2, 1}, 2}}),
         "Grau kommt zehnmal vor, Gelb nur achtmal. Jede Farbe gehört auf genau neun Felder.\n"
         "Die Kante bei Fläche 3, Spalte 2, Zeile 1 hat zwei Gegenfarben (Rot und Grau): so ein Stein existiert "
         "nicht.\n\n"
         "Das Feld Fläche 3, Spalte 2, Zeile 1 ist wohl gelb statt grau."},
        {"two stickers of the wrong colour: no single repair",
         With({{{2, 1, 2}, 3}, {{4, 2, 1}, 5}}),
         "Gelb kommt zehnmal vor, Rot zehnmal, Grau nur achtmal, Blau nur achtmal. Jede Farbe gehört auf genau neun "
         "Felder.\n"
         "Die Kante bei Fläche 5, Spalte 3, Zeile 2 hat zweimal Rot: so ein Stein existiert nicht.\n"
         "Die Kante Grün-Gelb gibt es zweimal: bei Fläche 2, Spalte 1, Zeile 2 und bei Fläche 3, Spalte 1, Zeile 2."},
        {"one empty sticker on the mirrored face",
         With({{{6, 1, 1}, 0}}),
         "Weiß kommt nur achtmal vor. Jede Farbe gehört auf genau neun Felder.\n"
         "Das Feld Fläche 6, Spalte 1, Zeile 1 ist noch leer.\n\n"
         "Das leere Feld Fläche 6, Spalte 1, Zeile 1 ist wohl weiß."},
        {"the empty cube", [] { CubeFaces c; FillEmptyCube(c); return c; }(), "Der Würfel ist noch leer."},
        {"four empty stickers",
         With({{{1, 1, 1}, 0}, {{1, 2, 1}, 0}, {{2, 2, 2}, 0}, {{6, 3, 3}, 0}}),
         "Grün kommt nur siebenmal vor, Grau nur achtmal, Weiß nur achtmal. Jede Farbe gehört auf genau neun Felder.\n"
         "4 Felder sind noch leer."},
        {"a centre swapped with an edge sticker",
         With({{{3, 2, 2}, 5}, {{5, 2, 1}, 3}}),
         "Die Mittelfelder von Fläche 3 und Fläche 5 sind beide rot: jede Fläche braucht in der Mitte eine eigene "
         "Farbe.\n\n"
         "Die Felder Fläche 3, Spalte 2, Zeile 2 und Fläche 5, Spalte 2, Zeile 1 sind wohl vertauscht."},
        {"left and right centres swapped",
         With({{{1, 2, 2}, 4}, {{4, 2, 2}, 1}}),
         "Die Mittelfelder stehen spiegelbildlich zu den Ecken: so eine Anordnung gibt es auf keinem Würfel.\n\n"
         "Eine dieser Möglichkeiten macht den Würfel gültig:\n"
         // Swapping the top and bottom centres or the front and back ones gives a real cube too.
         "• Die Felder Fläche 1, Spalte 2, Zeile 2 und Fläche 4, Spalte 2, Zeile 2 sind wohl vertauscht.\n"
         "• Die Felder Fläche 2, Spalte 2, Zeile 2 und Fläche 5, Spalte 2, Zeile 2 sind wohl vertauscht.\n"
         "• Die Felder Fläche 3, Spalte 2, Zeile 2 und Fläche 6, Spalte 2, Zeile 2 sind wohl vertauscht."},
        {"front top right corner twisted clockwise",
         Twisted(1, 1, 1, 1),
         "Eine Ecke ist verdreht; welche, lässt sich an den Farben nicht erkennen.\n\n"
         "Dreht man irgendeine Ecke um ein Drittel gegen den Uhrzeigersinn (von außen gesehen), ist der Würfel "
         "gültig."},
        {"back bottom left corner twisted anticlockwise",
         Twisted(-1, -1, -1, 2),
         "Eine Ecke ist verdreht; welche, lässt sich an den Farben nicht erkennen.\n\n"
         "Dreht man irgendeine Ecke um ein Drittel im Uhrzeigersinn (von außen gesehen), ist der Würfel gültig."},
        {"front top edge flipped",
         With({{{3, 2, 1}, 5}, {{5, 2, 3}, 3}}),
         "Eine Kante ist gekippt; welche, lässt sich an den Farben nicht erkennen.\n\n"
         "Kippt man irgendeine Kante, ist der Würfel gültig."},
        {"back left edge flipped, seen through the mirrored face",
         With({{{6, 3, 2}, 1}, {{1, 1, 2}, 6}}),
         "Eine Kante ist gekippt; welche, lässt sich an den Farben nicht erkennen.\n\n"
         "Kippt man irgendeine Kante, ist der Würfel gültig."},
        {"a corner with two opposite colours and an edge twice",
         With({{{3, 1, 1}, 4}, {{4, 2, 1}, 3}}),  // front of the top left corner and right of the top edge swapped
         "Die Ecke bei Fläche 3, Spalte 1, Zeile 1 hat zwei Gegenfarben (Grün und Blau): so ein Stein existiert "
         "nicht.\n"
         "Die Kante Gelb-Rot gibt es zweimal: bei Fläche 3, Spalte 2, Zeile 1 und bei Fläche 5, Spalte 3, Zeile 2.\n\n"
         "Die Felder Fläche 3, Spalte 1, Zeile 1 und Fläche 4, Spalte 2, Zeile 1 sind wohl vertauscht."},
        {"front and top centres swapped",  // yellow now up and red in front: many pieces read wrong
         With({{{3, 2, 2}, 5}, {{5, 2, 2}, 3}}),
         "Die Ecke bei Fläche 3, Spalte 1, Zeile 3 hat zwei Gegenfarben (Grau und Gelb): so ein Stein existiert "
         "nicht.\n"
         "Die Ecke bei Fläche 5, Spalte 1, Zeile 1 hat zwei Gegenfarben (Rot und Weiß): so ein Stein existiert "
         "nicht.\n"
         "Die Ecke bei Fläche 3, Spalte 1, Zeile 1 zeigt ihre Farben in gespiegelter Reihenfolge: so ein Stein "
         "existiert nicht.\n"
         "Die Ecke bei Fläche 3, Spalte 3, Zeile 3 hat zwei Gegenfarben (Grau und Gelb): so ein Stein existiert "
         "nicht.\n"
         "4 weitere Steine existieren so nicht.\n\n"
         "Die Felder Fläche 3, Spalte 2, Zeile 2 und Fläche 5, Spalte 2, Zeile 2 sind wohl vertauscht."},
        // After U: the top rows of faces 1, 3, 4, 6 show yellow, blue, white, green.
        {"face 3 painted turned clockwise after U",
         [] { CubeFaces c = AfterU(); painting::PaintTurned(c, 3, 1); return c; }(),
         "Die Ecke bei Fläche 3, Spalte 1, Zeile 1 hat zweimal Gelb: so ein Stein existiert nicht.\n"
         "Die Ecke bei Fläche 3, Spalte 3, Zeile 3 hat zweimal Blau: so ein Stein existiert nicht.\n"
         "Die Kante bei Fläche 3, Spalte 3, Zeile 2 hat zweimal Blau: so ein Stein existiert nicht.\n"
         "Die Kante Gelb-Rot gibt es zweimal: bei Fläche 5, Spalte 1, Zeile 2 und bei Fläche 3, Spalte 2, Zeile 1.\n\n"
         "Fläche 3 ist wohl um 90° im Uhrzeigersinn gedreht gemalt."},
        {"face 4 painted upside down after U",
         [] { CubeFaces c = AfterU(); painting::PaintMirrored(c, 4, 1); return c; }(),
         "Die Ecke bei Fläche 2, Spalte 3, Zeile 3 hat zweimal Weiß: so ein Stein existiert nicht.\n"
         "Die Ecke bei Fläche 3, Spalte 3, Zeile 3 hat zwei Gegenfarben (Weiß und Gelb): so ein Stein existiert "
         "nicht.\n"
         "Die Ecke bei Fläche 5, Spalte 3, Zeile 1 hat zwei Gegenfarben (Blau und Grün): so ein Stein existiert "
         "nicht.\n"
         "Die Ecke bei Fläche 3, Spalte 3, Zeile 1 hat zweimal Blau: so ein Stein existiert nicht.\n"
         "Die Kante Grau-Weiß gibt es zweimal: bei Fläche 2, Spalte 2, Zeile 3 und bei Fläche 2, Spalte 3, Zeile 2.\n"
         "Die Kante Blau-Rot gibt es zweimal: bei Fläche 3, Spalte 2, Zeile 1 und bei Fläche 5, Spalte 3, Zeile 2.\n\n"
         // Its rows are one colour each, so a half turn would give the same and is not named twice.
         "Fläche 4 ist wohl gespiegelt gemalt (oben und unten vertauscht)."},
    };
    return cases;
}

TEST(CubeCheck, NamesPaintedMistakesOnTheSolvedCube) {
    for (const MessageCase& k : MessageCases()) {
        SCOPED_TRACE(k.name);
        const CheckResult r = CheckCube(k.cube);
        EXPECT_FALSE(r.valid);
        // Compares the text as a whole, so the order of the findings and of the repairs is part of
        // what is fixed here, along with line breaks and the blank line.
        EXPECT_EQ(r.message, k.message);
        // Applies to repairs that name no particular piece too: for a twisted corner or a flipped
        // edge the repair still has to carry one real cube. With no repairs the loop does nothing,
        // and the message comparison above is what covers that case.
        for (const CheckRepair& repair : r.repairs) EXPECT_TRUE(IsValidCube(repair.repaired));
    }
}

// ---- painted mistakes on a scrambled cube: the repair that undoes them is named

struct RepairCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything. It changes
    // the given cube in place.
    void (*paint)(CubeFaces&);
    // The kind expected of the repair that leads back to the base cube.
    RepairKind kind;
    // For a mirrored face, detail 0 means left and right exchanged and 1 top and bottom. For a
    // turned face it counts clockwise quarter turns, so 3 reads as 90° anticlockwise. Swap rows
    // hold 0 in both, and the test does not compare them.
    int face, detail;
    // Must equal the repair's own text and also occur in the full message.
    const char* text;
};

// For faces, the expected detail is the mistake as painted and not the turn that undoes it:
// PaintTurned(c, 2, 1) is reported with detail 1. The swap rows give painting::Swap stored cells,
// while the text names shown ones with the lower face first, so {6, 1, 2} and {4, 2, 3} come out
// as face 4, column 2, row 3 and face 6, column 3, row 2.
constexpr RepairCase kRepairCases[]{
    {"face 4 mirrored left to right", [](CubeFaces& c) { painting::PaintMirrored(c, 4, 0); }, RepairKind::FaceMirrored, 4,
     0, "Fläche 4 ist wohl gespiegelt gemalt (links und rechts vertauscht)."},
    {"face 6 mirrored left to right", [](CubeFaces& c) { painting::PaintMirrored(c, 6, 0); }, RepairKind::FaceMirrored, 6,
     0, "Fläche 6 ist wohl gespiegelt gemalt (links und rechts vertauscht)."},
    {"face 1 mirrored top to bottom", [](CubeFaces& c) { painting::PaintMirrored(c, 1, 1); }, RepairKind::FaceMirrored, 1,
     1, "Fläche 1 ist wohl gespiegelt gemalt (oben und unten vertauscht)."},
    {"face 2 turned clockwise", [](CubeFaces& c) { painting::PaintTurned(c, 2, 1); }, RepairKind::FaceTurned, 2, 1,
     "Fläche 2 ist wohl um 90° im Uhrzeigersinn gedreht gemalt."},
    {"face 6 turned clockwise as shown", [](CubeFaces& c) { painting::PaintTurned(c, 6, 1); }, RepairKind::FaceTurned, 6,
     1, "Fläche 6 ist wohl um 90° im Uhrzeigersinn gedreht gemalt."},
    {"face 5 turned anticlockwise", [](CubeFaces& c) { painting::PaintTurned(c, 5, 3); }, RepairKind::FaceTurned, 5, 3,
     "Fläche 5 ist wohl um 90° gegen den Uhrzeigersinn gedreht gemalt."},
    {"face 3 turned half round", [](CubeFaces& c) { painting::PaintTurned(c, 3, 2); }, RepairKind::FaceTurned, 3, 2,
     "Fläche 3 ist wohl um 180° gedreht gemalt."},
    {"face 6 turned half round", [](CubeFaces& c) { painting::PaintTurned(c, 6, 2); }, RepairKind::FaceTurned, 6, 2,
     "Fläche 6 ist wohl um 180° gedreht gemalt."},
    {"two corner stickers on faces 1 and 2 swapped",
     [](CubeFaces& c) { painting::Swap(c, {1, 1, 3}, {2, 3, 1}); }, RepairKind::Swap, 0, 0,
     "Die Felder Fläche 1, Spalte 1, Zeile 3 und Fläche 2, Spalte 3, Zeile 1 sind wohl vertauscht."},
    {"an edge sticker of face 6 swapped with one of face 4",
     [](CubeFaces& c) { painting::Swap(c, {6, 1, 2}, {4, 2, 3}); }, RepairKind::Swap, 0, 0,
     "Die Felder Fläche 4, Spalte 2, Zeile 3 und Fläche 6, Spalte 3, Zeile 2 sind wohl vertauscht."},
};

// A scramble on which no mistake of the table is explained by a simpler repair
// (no face, mirrored or turned, differs from itself in only two stickers).
CubeFaces Base() {
    // The seed and the 40 belong together with the table: another scramble may let a mirrored or
    // turned face be mended by a plain swap, and the expected kinds would no longer hold.
    std::mt19937 rng(3);
    return painting::Scrambled(rng, 40);
}

TEST(CubeCheck, NamesTheRepairOfPaintedMistakesOnAScrambledCube) {
    const CubeFaces base = Base();
    ASSERT_TRUE(IsValidCube(base));
    for (const RepairCase& k : kRepairCases) {
        SCOPED_TRACE(k.name);
        // Each row starts from a fresh copy, so the mistakes do not pile up.
        CubeFaces painted = base;
        k.paint(painted);
        const CheckResult r = CheckCube(painted);
        ASSERT_FALSE(r.valid);
        bool named = false;
        for (const CheckRepair& repair : r.repairs) {
            EXPECT_TRUE(IsValidCube(repair.repaired));
            // Other repairs may lead to a different real cube. They have to be valid but are not
            // compared with the row, because the row describes just the way back to the base.
            if (repair.repaired != base) continue;
            named = true;
            EXPECT_EQ(repair.kind, k.kind);
            if (k.kind != RepairKind::Swap) {
                EXPECT_EQ(repair.face, k.face);
                EXPECT_EQ(repair.detail, k.detail);
            }
            EXPECT_EQ(repair.text, k.text);
        }
        // Without this flag a result that never leads back to the base would pass, since the loop
        // skips every repair that does not match.
        EXPECT_TRUE(named) << r.message;
        // Looks for the text inside the message and not for equality, because several possible
        // repairs may be listed together.
        EXPECT_NE(r.message.find(k.text), std::string::npos) << r.message;
    }
}

// The structured repair names its cells as the net shows them.
TEST(CubeCheck, SwapRepairNamesShownCells) {
    CubeFaces painted = Base();
    // Takes stored addresses, with face 6 first. The expected cells further down are in shown
    // columns and sorted by face, so both the conversion and the order are tested.
    painting::Swap(painted, {6, 1, 2}, {4, 2, 3});
    const CheckResult r = CheckCube(painted);
    ASSERT_FALSE(r.repairs.empty());
    EXPECT_EQ(r.repairs[0].kind, RepairKind::Swap);
    EXPECT_EQ(r.repairs[0].cells, (std::vector<ShownCell>{{4, 2, 3}, {6, 3, 2}}));
    // The way back from the net to the cube: shown column 3 of face 6 is stored column 1, the very
    // sticker that was painted.
    EXPECT_EQ(StoredAddressOf({6, 3, 2}), (StickerAddress{6, 1, 2}));
}

// The findings behind the words, for windows that mark the cells.
TEST(CubeCheck, ProblemsNameTheirCells) {
    // Puts blue on the top left corner's front and yellow on the right side of the top right edge.
    // The corner then shows green and blue, which are opposites, and the edge becomes a second
    // yellow-red one.
    const CheckResult r = CheckCube(With({{{3, 1, 1}, 4}, {{4, 2, 1}, 3}}));
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0].kind, CheckProblemKind::PieceImpossible);
    // An impossible piece is named by one of its cells, not by all three stickers of the corner.
    EXPECT_EQ(r.problems[0].cells, (std::vector<ShownCell>{{3, 1, 1}}));
    EXPECT_EQ(r.problems[1].kind, CheckProblemKind::PieceTwice);
    // A piece found twice gives one cell for each copy: the real yellow-red edge at {3, 2, 1} and
    // the painted one at {5, 3, 2}.
    EXPECT_EQ(r.problems[1].cells, (std::vector<ShownCell>{{3, 2, 1}, {5, 3, 2}}));
    ASSERT_EQ(r.repairs.size(), 1u);
    EXPECT_EQ(r.repairs[0].cells, (std::vector<ShownCell>{{3, 1, 1}, {4, 2, 1}}));
    EXPECT_EQ(r.repairs[0].repaired, Solved());

    // After a twist each piece still exists exactly once, so no piece is reported and the twist of
    // the whole is the single finding.
    const CheckResult twist = CheckCube(Twisted(1, -1, 1, 1));
    ASSERT_EQ(twist.problems.size(), 1u);
    EXPECT_EQ(twist.problems[0].kind, CheckProblemKind::CornerTwist);
    ASSERT_EQ(twist.repairs.size(), 1u);
    EXPECT_EQ(twist.repairs[0].kind, RepairKind::TwistAnyCorner);
    EXPECT_EQ(twist.repairs[0].detail, 2);  // painted a third clockwise: one corner back anticlockwise
}

// ---- over many painted cubes, the true repair is among the named ones

bool OnePieceChanged(const CubeFaces& a, const CubeFaces& b) {
    // Place of the first differing sticker, empty until one is found. The stickers of one piece
    // share a position, so all three of a corner may differ, while a difference at a second
    // position means that two pieces were touched.
    std::optional<Vec3> piece;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) {
                if (a(f, c, r) == b(f, c, r)) continue;
                const Vec3 at = SpotOf({f, c, r}).position;
                if (piece && *piece != at) return false;
                piece = at;
            }
    // Two equal cubes give false, because no piece was changed at all.
    return piece.has_value();
}

TEST(CubeCheck, NamesTheTrueRepairOfRandomPaintingMistakes) {
    std::mt19937 rng(14);
    // Both arrays are indexed by the mistake's enum value and start at zero. The list of names
    // printed below has to keep the same order.
    std::array<int, painting::kMistakeKinds> tried{}, found{};
    int stillReal = 0;
    for (int i = 0; i < 1000; ++i) {
        const painting::PaintedCube p = painting::DrawPaintedCube(rng);
        // A painting can end up as a real cube, and then there is nothing to find. Such cubes are
        // counted apart and left out of the rates, so they neither help nor hurt them.
        if (IsValidCube(p.painted)) {
            ++stillReal;
            continue;
        }
        const CheckResult r = CheckCube(p.painted);
        ASSERT_FALSE(r.valid);
        const auto kind = static_cast<std::size_t>(p.mistake);
        ++tried[kind];
        // Collected over all repairs of one cube, so a cube counts at most once in found, however
        // many of its repairs match.
        bool hit = false;
        for (const CheckRepair& repair : r.repairs) {
            ASSERT_TRUE(IsValidCube(repair.repaired)) << repair.text;
            // A twisted corner or flipped edge cannot be told from another: that repair names none,
            // and it is the true one when the painting changed the stickers of one piece only.
            const bool anyPiece = repair.kind == RepairKind::TwistAnyCorner || repair.kind == RepairKind::FlipAnyEdge;
            hit = hit || repair.repaired == p.truth || (anyPiece && OnePieceChanged(p.truth, p.painted));
        }
        found[kind] += hit;
    }
    constexpr const char* names[]{"mirror", "turn", "swap", "twist", "flip"};
    // The totals are compared in whole numbers to avoid rounding. With 969 tried, 955 found are
    // enough (955000 against 954465) and 954 are not.
    int allTried = 0, allFound = 0;
    for (std::size_t k = 0; k < tried.size(); ++k) {
        // The max keeps a kind that was never drawn from dividing by zero; it prints 0.0%.
        std::printf("  %-6s %4d painted, true repair named in %4d (%.1f%%)\n", names[k], tried[k], found[k],
                    100.0 * found[k] / std::max(tried[k], 1));
        allTried += tried[k];
        allFound += found[k];
    }
    std::printf("  all    %4d painted, true repair named in %4d (%.1f%%); %d still real cubes\n", allTried, allFound,
                100.0 * allFound / allTried, stillReal);
    // Measured: 963 of 969 (99.4%); the misses are two edges swapped by their
    // stickers, which many other swaps of edge stickers would mend as well.
    EXPECT_GE(allFound * 1000, allTried * 985);
    for (std::size_t k = 0; k < tried.size(); ++k) {
        SCOPED_TRACE(names[k]);
        // Swaps need 95 in 100 and the other kinds 99, so a kind that gets worse is noticed even
        // when the total still passes. Of 200 painted cubes that is 190 for swaps and 198 for the
        // others. A kind with none tried passes as 0 against 0.
        EXPECT_GE(found[k] * 100, tried[k] * (k == static_cast<std::size_t>(painting::Mistake::Swap) ? 95 : 99));
    }
}

}  // namespace
