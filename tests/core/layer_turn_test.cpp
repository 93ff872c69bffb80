// Animated turns as the 3D view plays them: the layer's rotation against the
// turn engine's sticker moves (a real cube's physics), the blocks of a cut cube
// against the six-face solid at rest, the queue and its speed-up on a clock of
// the test's own, and the layer a drag in the picture turns.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/drag_turn.h"
#include "core/face_turns.h"
#include "core/geometry.h"
#include "core/layer_turn.h"
#include "core/turn_player.h"
#include "core/turns.h"

namespace {

struct Place {
    Point3 centre, normal;
};

// Each sticker by a number of its own, and where the 3D view draws it.
CubeFaces Numbered() {
    CubeFaces cube;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = 100 * f + 10 * c + r;
    return cube;
}

std::map<int, Place> Places(const CubeFaces& cube) {
    std::map<int, Place> places;
    for (int f = 1; f <= 6; ++f) {
        const FaceStickers g = OrientedStickers(cube, f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) places[g(i + 1, j + 1)] = {CellCentre(f, i, j), FaceNormal(f)};
    }
    return places;
}

Point3 Turned(const Point3& p, const Matrix4& m) { return TransformPoint(p, m); }

bool Near(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// Played to its end, a step's rotation must carry every sticker of its slices
// to where the turn engine puts it, and leave every other one in place.
void ExpectStepMovesStickers(const std::vector<Turn>& turns) {
    const std::vector<TurnPlayer::Step> steps = PlayedSteps(turns);
    ASSERT_EQ(steps.size(), 1u);
    const LayerPose& pose = steps[0].target;
    CubeFaces before = Numbered(), after = before;
    for (const Turn& t : turns) TurnSlice(after, t);
    const std::map<int, Place> from = Places(before), to = Places(after);
    const Matrix4 r = AxisRotation(pose.dimension, pose.angle);
    for (const auto& [id, place] : from) {
        const int column = ColumnOfPoint(pose.dimension, place.centre);
        const bool moves = column >= pose.firstColumn && column <= pose.lastColumn;
        const Point3 centre = moves ? Turned(place.centre, r) : place.centre;
        const Point3 normal = moves ? Turned(place.normal, r) : place.normal;
        EXPECT_TRUE(Near(centre, to.at(id).centre) && Near(normal, to.at(id).normal))
            << "sticker " << id << (moves ? " of the turned slices" : " outside the turned slices");
    }
}

TEST(LayerRotation, EverySliceTurnMovesItsStickersAsTheEngineDoes) {
    for (int d = 1; d <= 3; ++d)
        for (int c = 1; c <= 3; ++c)
            for (std::uint8_t r = 0; r <= 1; ++r)
                for (int n = 1; n <= 3; ++n) {
                    SCOPED_TRACE(testing::Message() << "TurnSlice(" << d << ", " << c << ", " << n << ", " << int(r) << ")");
                    ExpectStepMovesStickers({Turn{d, c, n, r}});
                }
}

TEST(LayerRotation, WholeCubeAndWideTurnsPlayAsOneBlock) {
    struct Case {
        const char* name;
        std::vector<Layer> layers;
        std::vector<int> quarters;
        int first, last;
    };
    const Case cases[]{
        {"x = R M' L'", {Layer::R, Layer::M, Layer::L}, {1, -1, -1}, 1, 3},
        {"y = U E' D'", {Layer::U, Layer::E, Layer::D}, {1, -1, -1}, 1, 3},
        {"z' = F' S' B", {Layer::F, Layer::S, Layer::B}, {-1, -1, 1}, 1, 3},
        {"Rw = R M'", {Layer::R, Layer::M}, {1, -1}, 2, 3},
        {"u2 = U2 E2", {Layer::U, Layer::E}, {2, 2}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Turn> turns;
        for (std::size_t k = 0; k < c.layers.size(); ++k) turns.push_back(*LayerTurn(c.layers[k], c.quarters[k]));
        const auto steps = PlayedSteps(turns);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].target.firstColumn, c.first);
        EXPECT_EQ(steps[0].target.lastColumn, c.last);
        ExpectStepMovesStickers(turns);
    }
}

TEST(PlayedSteps, TurnsThatDifferPlayOneAfterTheOther) {
    const Turn R = *LayerTurn(Layer::R, 1), L = *LayerTurn(Layer::L, 1), R2 = *LayerTurn(Layer::R, 2);
    EXPECT_EQ(PlayedSteps({R, L}).size(), 2u);   // opposite senses about the same axis
    EXPECT_EQ(PlayedSteps({R, R}).size(), 2u);   // the same slice twice
    EXPECT_EQ(PlayedSteps({R2}).at(0).duration, TurnPlayer::kHalfTurn);
    EXPECT_EQ(PlayedSteps({R}).at(0).duration, TurnPlayer::kQuarterTurn);
    // Four quarters and distance 0 change nothing and show nothing.
    EXPECT_TRUE(PlayedSteps({Turn{1, 1, 4, 0}, Turn{2, 2, 0, 1}}).empty());
    // Three quarters play as one quarter back.
    EXPECT_EQ(PlayedSteps({Turn{1, 1, 3, 0}}).at(0).target.angle, PlayedSteps({Turn{1, 1, 1, 1}}).at(0).target.angle);
}

// ---- the blocks of a cut cube at rest, over a sweep of orientations

std::vector<Matrix4> SweepOfOrientations() {
    std::vector<Matrix4> all;
    const long double steps[]{0, 30, 45, 90, 135, 180, 250, -90, -45, 17.3L};
    for (long double x : steps)
        for (long double y : steps)
            for (long double z : {0.0L, 90.0L, -45.0L, 33.3L})
                all.push_back(BuildRotationMatrix(DegreesToRadians(x), DegreesToRadians(y), DegreesToRadians(z)));
    return all;
}

std::vector<LayerPose> EveryPose() {
    std::vector<LayerPose> poses;
    for (int d = 1; d <= 3; ++d) {
        for (int c = 1; c <= 3; ++c) poses.push_back({d, c, c, 0});
        poses.push_back({d, 2, 3, 0});
        poses.push_back({d, 1, 3, 0});
    }
    return poses;
}

bool FaceVisible(const ViewGeometry& g, int face) {
    const auto& k = FaceCorners[static_cast<std::size_t>(face - 1)];
    return IsFaceVisible(g.RotatedCorners[k[0]].z, g.RotatedCorners[k[1]].z, g.RotatedCorners[k[2]].z,
                         g.RotatedCorners[k[3]].z);
}

TEST(CutCube, AtRestTheBlocksMakeTheSixFaceSolid) {
    for (const Matrix4& view : SweepOfOrientations()) {
        ViewGeometry still;
        InitCubeCorners(still.CubeCorners);
        ProjectCorners(view, still);
        for (const LayerPose& pose : EveryPose()) {
            const BlockOrder order = BlocksBackToFront(pose, view);
            ASSERT_EQ(order.count, pose.wholeCube() ? 1 : pose.firstColumn == 2 && pose.lastColumn == 2 ? 3 : 2);
            // The turning block at angle 0 has the still picture's corners exactly.
            ViewGeometry turning = still;
            ProjectCorners(MultiplyMatrices(view, AxisRotation(pose.dimension, 0)), turning);
            for (int i = 1; i <= 8; ++i) ASSERT_EQ(turning.ScreenCorners[i], still.ScreenCorners[i]);
            // Every sticker of every face belongs to exactly one block, and a
            // block shows a face when the solid does.
            for (int face = 1; face <= 6; ++face) {
                int cells[3][3]{};
                for (int b = 0; b < order.count; ++b) {
                    const CubeBlock& block = order.blocks[static_cast<std::size_t>(b)];
                    const GridSpan s = BlockSpanOnFace(pose.dimension, block.firstColumn, block.lastColumn, face);
                    if (s.empty()) continue;
                    EXPECT_EQ(FaceVisible(block.turning ? turning : still, face), FaceVisible(still, face));
                    for (int i = s.i0; i < s.i1; ++i)
                        for (int j = s.j0; j < s.j1; ++j) ++cells[i][j];
                }
                for (auto& row : cells)
                    for (int n : row) ASSERT_EQ(n, 1) << "face " << face << " dimension " << pose.dimension;
            }
            // A cut shows its inside only from the block painted first, which
            // the block beyond the cut then covers.
            for (int b = 0; b + 1 < order.count; ++b) {
                const CubeBlock& far = order.blocks[static_cast<std::size_t>(b)];
                const CubeBlock& near = order.blocks[static_cast<std::size_t>(b + 1)];
                const bool nearIsHigher = near.firstColumn > far.lastColumn;
                EXPECT_FALSE(CutSideVisible(pose.dimension, !nearIsHigher, view) &&
                             !CutSideVisible(pose.dimension, nearIsHigher, view))
                    << "the near block's own cut faces the viewer";
            }
        }
    }
}

TEST(CutCube, CutCornersLieOnTheFacesGridLines) {
    // At angle 0 (only face 3 seen): the cut of dimension 1 after column 1 is
    // the line x = -100/3 across face 3, at its grid's first third.
    ViewGeometry g;
    InitCubeCorners(g.CubeCorners);
    ProjectCorners(BuildRotationMatrix(0, 0, 0), g);
    const auto cut = CutCorners(1, 1, g.ScreenCorners);
    EXPECT_EQ(cut[3], (ScreenPoint{188, 100}));  // on edge 5 -> 6
    EXPECT_EQ(cut[2], (ScreenPoint{188, 300}));  // on edge 8 -> 7
    const auto model = CutModelCorners(3, 2);
    for (const Point3& p : model) EXPECT_NEAR(p.z, -100.0L / 3, 1e-12);
}

// ---- the queue, on the test's own clock

std::vector<Turn> FirstScramble(int level) {
    RandomDraw draw;
    std::vector<Turn> turns;
    for (int k = 0; k < ScrambleTurnCount(level); ++k) turns.push_back(DrawScrambleTurn(draw));
    return turns;
}

TEST(TurnPlayer, OneQuarterTurnEasesFromRestToRest) {
    TurnPlayer player;
    CubeFaces solved;
    FillStandardCube(solved);
    const Turn R = *LayerTurn(Layer::R, 1);
    player.play(solved, {R}, 10.0);
    ASSERT_TRUE(player.playing());
    EXPECT_EQ(player.pose()->angle, 0);
    player.advance(10.125);
    const long double full = QuarterTurnAngle(R.dimension, R.direction);
    EXPECT_NEAR(player.pose()->angle, full / 2, 1e-12);  // half the time, half the angle
    player.advance(10.22);  // eased: slower near the end
    EXPECT_GT(std::fabs(player.pose()->angle), std::fabs(full) * 0.9);
    EXPECT_EQ(player.shown(), solved);
    player.advance(10.25);
    EXPECT_FALSE(player.playing());
    EXPECT_NEAR(TurnPlayer::Ease(0.1L), 1 - TurnPlayer::Ease(0.9L), 1e-15);  // alike at both ends
}

TEST(TurnPlayer, TurnsThatArriveWhileOnePlaysWaitTheirTurn) {
    TurnPlayer player;
    CubeFaces solved;
    FillStandardCube(solved);
    const Turn R = *LayerTurn(Layer::R, 1), U2 = *LayerTurn(Layer::U, 2);
    player.play(solved, {R}, 0);
    player.play(solved /* not read: R still plays */, {U2}, 0.1);
    EXPECT_EQ(player.pose()->dimension, R.dimension);
    player.advance(0.3);  // R is done, U2 plays since 0.25
    EXPECT_EQ(player.pose()->dimension, U2.dimension);
    CubeFaces afterR = solved;
    TurnSlice(afterR, R);
    EXPECT_EQ(player.shown(), afterR);
    player.advance(0.25 + 0.35 - 0.001);
    EXPECT_TRUE(player.playing());
    player.advance(0.25 + 0.35 + 0.001);
    EXPECT_FALSE(player.playing());
}

TEST(TurnPlayer, AThirtyTurnScramblePlaysOutWithinTwoSeconds) {
    TurnPlayer player;
    CubeFaces solved;
    FillStandardCube(solved);
    const std::vector<Turn> scramble = FirstScramble(3);
    CubeFaces scrambled = solved;
    for (const Turn& t : scramble) TurnSlice(scrambled, t);
    player.play(solved, scramble, 100);
    EXPECT_NEAR(player.remaining(), 2.0, 1e-9);
    // Ticks of 1/60 s: every step is shown, the last frame is the new state.
    int frames = 0;
    double now = 100;
    while (player.playing()) {
        now += 1.0 / 60;
        player.advance(now);
        ++frames;
        ASSERT_LT(frames, 200);
    }
    EXPECT_LE(now - 100, 2.0 + 1.0 / 60);
    EXPECT_GE(now - 100, 1.9);
    // The queue is gone; the shown cube led up to the document's.
    CubeFaces shown = player.shown();
    EXPECT_EQ(shown, scrambled);
}

TEST(TurnPlayer, ALongCommandBehindAPlayingTurnSpeedsUpTheWholeQueue) {
    TurnPlayer player;
    CubeFaces solved;
    FillStandardCube(solved);
    player.play(solved, {*LayerTurn(Layer::F, 1)}, 0);
    player.advance(0.1);
    const long double before = player.pose()->angle;
    player.play(solved, FirstScramble(2), 0.1);
    EXPECT_NEAR(player.remaining(), 2.0, 1e-9);
    EXPECT_EQ(player.pose()->angle, before);  // no jump in the turn on screen
    player.advance(2.1 + 1e-9);
    EXPECT_FALSE(player.playing());
}

TEST(TurnPlayer, StopEndsAllPlay) {
    TurnPlayer player;
    CubeFaces solved;
    FillStandardCube(solved);
    player.play(solved, FirstScramble(1), 0);
    player.stop();
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(player.pose().has_value());
}

// ---- a drag in the picture turns the layer it points along

// At angles 30, 40, 0 the picture shows faces 3 (front), 4 (right) and 5
// (top) with the corners (168, 63), (322, 63), (386, 236), (233, 236),
// (57, 163), (210, 163), (275, 336), (121, 336). The middle of a sticker is
// taken from these corners, the expected turn from the notation: a real cube
// whose front top row is pushed right turns U', and so on.
struct DragCase {
    const char* name;
    int face;           // the face whose sticker is pressed
    double u, v;        // the sticker's middle, in thirds along the face's a -> b and a -> d
    int dx, dy;         // the drag
    Layer layer;
    int quarters;       // clockwise quarter turns
};

// Face corners (a, b, d) on the picture, from the worked example.
struct Corners {
    double ax, ay, bx, by, dx, dy;
};
Corners CornersOf(int face) {
    switch (face) {
        case 3: return {57, 163, 210, 163, 121, 336};   // 5, 6, 8
        case 4: return {322, 63, 386, 236, 210, 163};   // 2, 3, 6
        default: return {168, 63, 322, 63, 57, 163};    // 5: corners 1, 2, 5
    }
}

TEST(DragTurn, TurnsTheLayerTheDragPointsAlong) {
    // Face 3's grid runs right (a -> b) and down (a -> d); face 4's down (a -> b,
    // from corner 2 at the back top to 3) and towards the front (a -> d, from 2
    // to 6); face 5's right (a -> b) and towards the front (a -> d).
    const DragCase cases[]{
        {"front, top left, right", 3, 0.5, 0.5, 20, 0, Layer::U, -1},
        {"front, top left, left", 3, 0.5, 0.5, -20, 0, Layer::U, 1},
        {"front, top left, down", 3, 0.5, 0.5, 4, 20, Layer::L, 1},
        {"front, top left, up", 3, 0.5, 0.5, -4, -20, Layer::L, -1},
        {"front, middle, right", 3, 1.5, 1.5, 20, 0, Layer::E, 1},
        {"front, middle, down", 3, 1.5, 1.5, 5, 20, Layer::M, 1},
        {"front, bottom right, right", 3, 2.5, 2.5, 20, 1, Layer::D, 1},
        {"front, bottom right, up", 3, 2.5, 2.5, -5, -20, Layer::R, 1},
        {"right, front top, towards the back", 4, 0.5, 2.5, 22, -20, Layer::U, -1},
        {"right, front top, towards the front", 4, 0.5, 2.5, -22, 20, Layer::U, 1},
        {"right, front column, down", 4, 1.5, 2.5, 6, 18, Layer::F, 1},
        {"right, back column, down", 4, 1.5, 0.5, 6, 18, Layer::B, -1},
        {"right, middle, up", 4, 1.5, 1.5, -6, -18, Layer::S, -1},
        {"top, front row, right", 5, 1.5, 2.5, 20, 0, Layer::F, 1},
        {"top, front row, left", 5, 0.5, 2.5, -20, 0, Layer::F, -1},
        {"top, right column, towards the back", 5, 2.5, 1.5, 22, -20, Layer::R, 1},
        {"top, left column, towards the front", 5, 0.5, 0.5, -22, 20, Layer::L, 1},
        {"top, middle, towards the back", 5, 1.5, 1.5, 22, -20, Layer::M, -1},
    };
    ViewGeometry g;
    InitCubeCorners(g.CubeCorners);
    ProjectCorners(BuildRotationMatrix(DegreesToRadians(30), DegreesToRadians(40), 0), g);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Corners k = CornersOf(c.face);
        const int x = static_cast<int>(k.ax + c.u / 3 * (k.bx - k.ax) + c.v / 3 * (k.dx - k.ax));
        const int y = static_cast<int>(k.ay + c.u / 3 * (k.by - k.ay) + c.v / 3 * (k.dy - k.ay));
        const auto hit = StickerAt(g, x, y);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->face, c.face);
        EXPECT_EQ(DragTurn(g, *hit, c.dx, c.dy), LayerTurn(c.layer, c.quarters));
    }
}

// The fault: on a face turned far from the viewer the drag was measured in
// the face's own squares, where a few pixels along its short side outweigh
// many along its long one, and the layer turned across or against the drag.
// Over random views and 30-pixel drags from random stickers, the turn chosen
// must slide the sticker along its face on the screen the way the drag
// points, as closely as any other of the four turns through it does (within
// the few degrees the whole-pixel corners allow). The judge turns the sticker
// in 3D and projects its motion.
TEST(DragTurn, TurnsAlongTheEdgeTheScreenShowsNearestTheDrag) {
    std::mt19937 random(37);
    std::uniform_real_distribution<double> degrees(0, 360);
    constexpr double kToleranceDegrees = 4;
    int drags = 0, steep = 0, wrong = 0;
    std::string first;
    for (int view = 0; view < 10000; ++view) {
        const Matrix4 m = BuildRotationMatrix(DegreesToRadians(degrees(random)), DegreesToRadians(degrees(random)),
                                              DegreesToRadians(degrees(random)));
        ViewGeometry g;
        InitCubeCorners(g.CubeCorners);
        ProjectCorners(m, g);
        for (int face = 1; face <= 6; ++face) {
            const auto& k = FaceCorners[static_cast<std::size_t>(face - 1)];
            const auto& R = g.RotatedCorners;
            if (!IsFaceVisible(R[k[0]].z, R[k[1]].z, R[k[2]].z, R[k[3]].z)) continue;
            const auto& S = g.ScreenCorners;
            const auto edge = [&](int to) { return std::hypot(double(S[k[to]].X - S[k[0]].X), double(S[k[to]].Y - S[k[0]].Y)); };
            if (edge(1) < 40 || edge(3) < 40) continue;
            const Point3 normal = TransformPoint(FaceNormal(face), m);  // no translation in the view
            const double tilt = std::acos(std::min(1.0, std::fabs(double(normal.z)))) * 180 / M_PI;
            for (int drag = 0; drag < 8; ++drag) {
                const int i = static_cast<int>(random() % 3), j = static_cast<int>(random() % 3);
                const StickerHit hit{face, i, j};
                const double angle = degrees(random) * M_PI / 180;
                const int dx = static_cast<int>(std::lround(30 * std::cos(angle)));
                const int dy = static_cast<int>(std::lround(30 * std::sin(angle)));
                const std::optional<Turn> turn = DragTurn(g, hit, dx, dy);
                // Whole-pixel corners can make a face nearly edge-on a line: no turn then.
                const long ux = S[k[1]].X - S[k[0]].X, uy = S[k[1]].Y - S[k[0]].Y;
                const long vx = S[k[3]].X - S[k[0]].X, vy = S[k[3]].Y - S[k[0]].Y;
                ASSERT_EQ(turn.has_value(), ux * vy != uy * vx);
                if (!turn) continue;
                // How closely a quarter turn slides the sticker along the drag
                // on the screen: the cosine. Its motion in 3D is taken along
                // the face (the part off the face only tilts the sticker) and
                // projected.
                const Point3 centre = CellCentre(face, i, j);
                const Point3 from = TransformPoint(centre, m);
                const auto follows = [&](int dimension, std::uint8_t direction) {
                    const long double step = QuarterTurnAngle(dimension, direction) > 0 ? 1e-4L : -1e-4L;
                    Point3 to = TransformPoint(centre, AxisRotation(dimension, step));
                    const Point3 n = FaceNormal(face);
                    const long double off = (to.x - centre.x) * n.x + (to.y - centre.y) * n.y + (to.z - centre.z) * n.z;
                    to = {to.x - off * n.x, to.y - off * n.y, to.z - off * n.z};
                    const Point3 seen = TransformPoint(to, m);
                    const double mx = double(seen.x - from.x), my = double(seen.y - from.y);
                    return (mx * dx + my * dy) / std::hypot(mx, my) / std::hypot(double(dx), double(dy));
                };
                double best = -2;
                const Point3 n = FaceNormal(face);
                const long double normalAlong[3]{n.x, n.y, n.z};
                for (int dimension = 1; dimension <= 3; ++dimension)
                    for (std::uint8_t direction = 0; direction <= 1; ++direction)
                        // A turn about the face's own axis moves no sticker of it along the face.
                        if (std::fabs(normalAlong[dimension - 1]) < 0.5L) best = std::max(best, follows(dimension, direction));
                const double chosen = follows(turn->dimension, turn->direction);
                const double lost = std::acos(std::clamp(chosen, -1.0, 1.0)) - std::acos(std::clamp(best, -1.0, 1.0));
                ++drags;
                steep += tilt >= 60;
                const bool bad = lost * 180 / M_PI > kToleranceDegrees ||
                                 turn->column != ColumnOfPoint(turn->dimension, centre) || turn->distance != 1;
                if (bad && wrong++ == 0)
                    first = "face " + std::to_string(face) + " tilted " + std::to_string(tilt) + " degrees, sticker (" +
                            std::to_string(i) + ", " + std::to_string(j) + "), drag (" + std::to_string(dx) + ", " +
                            std::to_string(dy) + "): " + std::to_string(lost * 180 / M_PI) + " degrees off the best turn";
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << drags << " drags (" << steep << " on faces tilted 60 degrees or more); first: " << first;
    EXPECT_GT(steep, 10000) << "the views must include faces turned far away";
}

TEST(DragTurn, ShortDragsAndPressesOffTheCubeTurnNothing) {
    ViewGeometry g;
    InitCubeCorners(g.CubeCorners);
    ProjectCorners(BuildRotationMatrix(0, 0, 0), g);
    EXPECT_FALSE(StickerAt(g, 50, 50).has_value());
    const auto hit = StickerAt(g, 150, 130);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, (StickerHit{3, 0, 0}));
    EXPECT_FALSE(DragTurn(g, *hit, 5, 5).has_value());   // 7 pixels
    EXPECT_TRUE(DragTurn(g, *hit, 8, 0).has_value());
}

}  // namespace
