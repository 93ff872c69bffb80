// Turn gestures and arrow classes against the tables as the net shows them, and what a
// gesture does to a real cube.
#include <gtest/gtest.h>

#include <string>

#include "core/gesture_cases.h"
#include "core/turns.h"
#include "core/gestures.h"
#include "core/net.h"

using namespace gesture_cases;

namespace {

std::string Where(int face, int x, int y, bool shift, bool ctrl) {
    return "face " + std::to_string(face) + " cell (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
           (shift ? " Shift" : "") + (ctrl ? " Ctrl" : "");
}

}  // namespace

// All 2 x 108 entries, and Ctrl reversing each of them without touching the slice.
TEST(Gestures, EveryCellTurnsAsTheTableShows) {
    for (int face = 1; face <= 6; ++face)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                for (const bool shift : {false, true})
                    for (const bool ctrl : {false, true}) {
                        const Expected e = TurnAt(face, x, y, shift);
                        const Turn want{e.dimension, e.column, 1,
                                        static_cast<std::uint8_t>(ctrl ? 1 - e.direction : e.direction)};
                        EXPECT_EQ(GestureFor(face, x, y, shift, ctrl, false, false), want) << Where(face, x, y, shift, ctrl);
                    }
}

struct ButtonCase {
    const char* name;
    bool right, middle;
    int distance;
};
constexpr ButtonCase kButtons[]{
    {"left", false, false, 1},
    {"right", true, false, 2},
    {"middle", false, true, 3},
    {"middle wins over right", true, true, 3},
};

TEST(Gestures, HeldButtonsGiveTheDistance) {
    for (const auto& b : kButtons)
        for (int face = 1; face <= 6; ++face) {
            const Turn t = GestureFor(face, 2, 1, true, true, b.right, b.middle);
            EXPECT_EQ(t.distance, b.distance) << b.name << " face " << face;
            const Expected e = TurnAt(face, 2, 1, true);
            EXPECT_EQ(Turn({e.dimension, e.column, b.distance, static_cast<std::uint8_t>(1 - e.direction)}), t) << b.name;
        }
}

struct WorkedCase {
    const char* name;
    int face, x, y;
    bool shift, ctrl, right, middle;
    Turn turn;
};
// Worked examples for the centre face and the mirrored face 6.
constexpr WorkedCase kWorked[]{
    {"centre plain", 3, 1, 1, false, false, false, false, {3, 1, 1, 1}},
    {"centre Ctrl", 3, 1, 1, false, true, false, false, {3, 1, 1, 0}},
    {"centre Shift", 3, 1, 1, true, false, false, false, {3, 1, 1, 0}},
    {"centre Shift Ctrl", 3, 1, 1, true, true, false, false, {3, 1, 1, 1}},
    {"top left right button", 3, 0, 0, false, false, true, false, {1, 1, 2, 0}},
    {"top left right button Shift", 3, 0, 0, true, false, true, false, {2, 3, 2, 0}},
    {"face 6 shown top left", 6, 0, 0, false, false, false, false, {1, 3, 1, 1}},
};

TEST(Gestures, WorkedExamples) {
    for (const auto& w : kWorked)
        EXPECT_EQ(GestureFor(w.face, w.x, w.y, w.shift, w.ctrl, w.right, w.middle), w.turn) << w.name;
}

// The cursor file of every cell and modifier state, the same on every face.
TEST(Gestures, ArrowCursorOfEveryCell) {
    ASSERT_EQ(std::size(kCursorRows), 9u);
    for (const auto& row : kCursorRows)
        for (int m = 0; m < 4; ++m) {
            const bool ctrl = m == 1 || m == 3, shift = m >= 2;
            EXPECT_EQ(ArrowCursorNumber(ArrowClassFor(row.x, row.y, shift, ctrl)), CursorNumberOf(row.file[m]))
                << Where(0, row.x, row.y, shift, ctrl) << " wants " << row.file[m];
        }
}

// The net folded into a cube: which face lies beside each face's grid.
struct Neighbours {
    int above, below, left, right;
};
constexpr Neighbours kNeighbours[6]{
    {5, 2, 6, 3}, {3, 6, 1, 4}, {5, 2, 1, 4}, {5, 2, 3, 6}, {6, 3, 1, 4}, {5, 2, 4, 1},
};

// On a solved cube a quarter turn from an outer cell carries the neighbour's colour
// onto the pressed cell's column or row, from the side the arrow points away from;
// a centre press turns the pressed face the way its turning arrow shows.
TEST(Gestures, QuarterTurnMovesStickersTheWayTheArrowPoints) {
    for (int face = 1; face <= 6; ++face)
        for (const auto& row : kCursorRows)
            for (int m = 0; m < 4; ++m) {
                const bool ctrl = m == 1 || m == 3, shift = m >= 2;
                const std::string arrow = row.file[m];
                const std::string where = Where(face, row.x, row.y, shift, ctrl) + " " + arrow;
                const Turn t = GestureFor(face, row.x, row.y, shift, ctrl, false, false);
                if (arrow == "tr_gn" || arrow == "tl_gn") {
                    // every sticker distinct, so the face's new picture tells the sense of the turn
                    CubeFaces cube;
                    for (int f = 1; f <= 6; ++f)
                        for (int c = 1; c <= 3; ++c)
                            for (int r = 1; r <= 3; ++r) cube(f, c, r) = 100 * f + 10 * c + r;
                    const CubeFaces before = cube;
                    TurnSlice(cube, t);
                    for (int x = 0; x < 3; ++x)
                        for (int y = 0; y < 3; ++y) {
                            // clockwise as drawn: the new (x, y) shows the old (y, 2 - x)
                            const int want = arrow == "tr_gn" ? ShownSticker(before, face, y, 2 - x)
                                                              : ShownSticker(before, face, 2 - y, x);
                            EXPECT_EQ(ShownSticker(cube, face, x, y), want) << where << " at " << x << "," << y;
                        }
                    continue;
                }
                CubeFaces cube;
                FillStandardCube(cube);
                TurnSlice(cube, t);
                const Neighbours& n = kNeighbours[face - 1];
                const bool vertical = arrow == "up_gn" || arrow == "down_gn";
                const int from = arrow == "up_gn" ? n.below : arrow == "down_gn" ? n.above
                               : arrow == "left_gn" ? n.right : n.left;
                for (int i = 0; i < 3; ++i) {
                    const int shown = vertical ? ShownSticker(cube, face, row.x, i) : ShownSticker(cube, face, i, row.y);
                    EXPECT_EQ(shown, from) << where << " cell " << i;
                }
            }
}
