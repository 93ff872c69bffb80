// The solver's tables against published counts, its solutions on a real cube, and the table cache.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/face_turns.h"
#include "core/notation.h"
#include "core/pieces.h"
#include "core/solver/solver.h"
#include "core/solver/tables.h"
#include "core/solver_tables_fixture.h"

namespace {

using namespace solver;
namespace fs = std::filesystem;

bool EachFaceUniform(const CubeFaces& c) {
    for (int f = 1; f <= 6; ++f)
        for (int col = 1; col <= 3; ++col)
            for (int r = 1; r <= 3; ++r)
                if (c(f, col, r) != c(f, 2, 2)) return false;
    return true;
}

CubeFaces Apply(CubeFaces c, const std::vector<LayerMove>& moves) {
    for (const LayerMove& m : moves) TurnSlice(c, *LayerTurn(m.layer, m.quarters));
    return c;
}

constexpr const char* kSuperflip = "U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2";

CubeFaces SolvedAfter(const std::string& notation) {
    CubeFaces c;
    FillStandardCube(c);
    const ParsedMoves p = ParseMoves(notation);
    EXPECT_TRUE(p.ok()) << notation;
    ApplyTurns(c, p.turns);
    return c;
}

TEST_F(SolverTables, SymmetryClassCountsArePublishedOnes) {
    int flipSliceReps = 0;
    for (int x = 0; x < kSliceCount * kFlipCount; ++x) flipSliceReps += T().flipSliceRep[T().flipSliceClass[x]] == std::uint32_t(x);
    EXPECT_EQ(flipSliceReps, 64430);
    int cornerReps = 0;
    for (int x = 0; x < kCornersCount; ++x) cornerReps += T().cornerRep[T().cornerClass[x]] == x;
    EXPECT_EQ(cornerReps, 2768);
}

// Phase-1 distances of all 2,217,093,120 twist x flip x slice states as published
// (depths 0..12: 1, 4, 50, 592, 7156, 87236, 1043817, 12070278, 124946368,
// 821605960, 1199128738, 58202444, 476), summed by depth mod 3 as the table stores
// them. Each class entry stands for as many states as its class has members.
TEST_F(SolverTables, PhaseOneDistancesMatchThePublishedDistribution) {
    std::array<std::uint64_t, 4> byValue{};
    for (int c = 0; c < kFlipSliceClassCount; ++c) {
        const std::uint64_t members = kSymCount / std::popcount(static_cast<unsigned>(T().flipSliceStab[c]));
        std::array<std::uint64_t, 4> n{};
        for (int t = 0; t < kTwistCount; ++t) ++n[Tables::Entry(T().phase1Prune, std::uint64_t(c) * kTwistCount + t)];
        for (int v = 0; v < 4; ++v) byValue[v] += n[v] * members;
    }
    EXPECT_EQ(byValue[0], 1ull + 592 + 1043817 + 821605960 + 476);
    EXPECT_EQ(byValue[1], 4ull + 7156 + 12070278 + 1199128738);
    EXPECT_EQ(byValue[2], 50ull + 87236 + 124946368 + 58202444);
    EXPECT_EQ(byValue[3], 0u);
}

// Distances in breadth-first order: every state but the goal is one more than its nearest neighbour.
TEST_F(SolverTables, PhaseTwoEntriesAreOneMoreThanTheNearestNeighbour) {
    RandomStateDraw draw(7);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int corners = static_cast<int>(draw.below(kCornersCount)), ud = static_cast<int>(draw.below(kUdEdgesCount));
        const int d = T().Phase2Bound(corners, ud);
        ++seen[d];
        int nearest = 99;
        for (int m : kPhase2Moves)
            nearest = std::min(nearest, T().Phase2Bound(T().cornersMove[corners * kMoveCount + m],
                                                         T().udEdgesMove[ud * kMoveCount + m]));
        if (d < kPhase2Saturated) ASSERT_EQ(d, nearest + 1) << corners << " " << ud;
        else ASSERT_GE(nearest + 1, kPhase2Saturated);
    }
    // Phase 2 never needs more than 18 moves, and these two coordinates alone are most often 11..14 away.
    EXPECT_EQ(T().Phase2Bound(0, 0), 0);
    EXPECT_GT(seen[12] + seen[13] + seen[14], 1500);
}

TEST_F(SolverTables, MoveTablesAgreeWithTurningThePieces) {
    RandomStateDraw draw(11);
    for (int i = 0; i < 200; ++i) {
        const auto c = CubieFromFaces(draw.next());
        ASSERT_TRUE(c);
        for (int m = 0; m < kMoveCount; ++m) {
            const CubieCube n = Multiply(*c, MoveCube(m));
            ASSERT_EQ(T().twistMove[Twist(*c) * kMoveCount + m], Twist(n));
            ASSERT_EQ(T().flipMove[Flip(*c) * kMoveCount + m], Flip(n));
            ASSERT_EQ(T().sliceSortedMove[SliceSorted(*c) * kMoveCount + m], SliceSorted(n));
            // The search's own way: the middle layer's place and order from two small tables.
            ASSERT_EQ(T().SliceMove(SliceSorted(*c), m), SliceSorted(n));
            ASSERT_EQ(T().cornersMove[Corners(*c) * kMoveCount + m], Corners(n));
            // Phase 1's own way: the corner order packed in a word, turned by shifts.
            ASSERT_EQ(Tables::RankPacked(T().TurnCorners(Tables::PackCorners(Corners(*c)), m)), Corners(n));
        }
    }
    // The U/D-edge order is defined inside the subgroup only: states reached by phase-2 moves.
    CubieCube c;
    for (int i = 0; i < 500; ++i) {
        const int m = kPhase2Moves[draw.below(kPhase2MoveCount)];
        const CubieCube n = Multiply(c, MoveCube(m));
        ASSERT_EQ(T().udEdgesMove[UdEdges(c) * kMoveCount + m], UdEdges(n));
        // Phase 2's first look: the packed order of the U and D edges, conjugated by shifts.
        std::uint64_t packed = 0;
        for (std::size_t k = 0; k < 8; ++k) packed |= std::uint64_t{n.ep[k]} << (8 * k);
        ASSERT_EQ(Tables::RankPacked(packed), UdEdges(n));
        ASSERT_EQ(T().Phase2IndexPacked(Corners(n), packed), T().Phase2Index(Corners(n), UdEdges(n)));
        for (int s = 0; s < kSymCount; ++s)
            ASSERT_EQ(Tables::RankPacked(T().ConjugateUdEdges(packed, s)), UdEdges(Conjugate(n, s)));
        ASSERT_EQ(T().sliceSortedMove[SliceSorted(c) * kMoveCount + m], SliceSorted(n));
        ASSERT_LT(SliceSorted(n), kSlicePermCount);
        c = n;
    }
    // Every place, order and move: the split tables agree with the whole move table.
    for (int x = 0; x < kSliceSortedCount; ++x)
        for (int m = 0; m < kMoveCount; ++m) ASSERT_EQ(T().SliceMove(x, m), T().sliceSortedMove[x * kMoveCount + m]) << x << " " << m;
}

// Where phase 2 starts, the corner and middle-layer bound is read over the corner classes.
TEST_F(SolverTables, CornerSliceBoundOverClassesIsTheWholeTable) {
    for (int corners = 0; corners < kCornersCount; ++corners)
        for (int order = 0; order < kSlicePermCount; ++order)
            ASSERT_EQ(T().CornerSliceBound(corners, order), T().cornerSliceDepth[corners * kSlicePermCount + order])
                << corners << " " << order;
}

// The search takes a child's flip-slice class, symmetry and flip-slice bound from its parent's class
// line, under the move as the class's representative sees it; the child turned on the pieces and
// conjugated by that symmetry must come out as its class's representative.
TEST_F(SolverTables, ClassLinesGiveEachChildItsClassSymmetryAndBound) {
    const auto flipSlice = [](const CubieCube& c) { return SliceSorted(c) / kSlicePermCount * kFlipCount + Flip(c); };
    RandomStateDraw draw(13);
    for (int i = 0; i < 300; ++i) {
        const auto c = CubieFromFaces(draw.next());
        ASSERT_TRUE(c);
        const int cls = T().flipSliceClass[flipSlice(*c)], sym = T().flipSliceSym[flipSlice(*c)];
        for (int m = 0; m < kMoveCount; ++m) {
            SCOPED_TRACE(testing::Message() << "state " << i << ", move " << m);
            const CubieCube n = Multiply(*c, MoveCube(m));
            const std::uint32_t e = Tables::RowEntry(T().FlipSliceRow(cls), T().symMove[sym][m]);
            const int childClass = static_cast<int>(e & 0xFFFF);
            const int childSym = T().symProduct[sym][(e >> 16) & 15];
            ASSERT_EQ(childClass, T().flipSliceClass[flipSlice(n)]);
            const CubieCube rep = Conjugate(n, childSym);
            ASSERT_EQ(static_cast<std::uint32_t>(flipSlice(rep)), T().flipSliceRep[childClass]);
            ASSERT_EQ(T().twistConj[Twist(n) * kSymCount + childSym], Twist(rep));
            ASSERT_EQ(static_cast<int>(e >> 20), T().flipSliceDepth[Flip(n) * kSliceCount + SliceSorted(n) / kSlicePermCount]);
            // The same entry of the phase-1 table as the child's own index.
            ASSERT_EQ(Tables::Entry(T().phase1Prune, std::uint64_t(childClass) * kTwistCount + Twist(rep)),
                      T().Phase1Value(Twist(n), Flip(n), SliceSorted(n)));
        }
    }
}

TEST_F(SolverTables, StatesNearTheSubgroupAsPublished) {
    // Published: 1 state at distance 0, 4 at 1, 50 at 2, 592 at 3, 7156 at 4.
    EXPECT_EQ(T().nearSubgroup[1].size, 1u + 4);
    EXPECT_EQ(T().nearSubgroup[2].size, 1u + 4 + 50);
    EXPECT_EQ(T().nearSubgroup[3].size, 1u + 4 + 50 + 592);
    EXPECT_EQ(T().nearSubgroup[4].size, 1u + 4 + 50 + 592 + 7156);
    // Each set holds exactly the states its distance says, by the table's own count.
    RandomStateDraw draw(3);
    std::array<int, 6> byDistance{};
    for (int i = 0; i < 3000; ++i) {
        CubieCube c;  // a few random moves from solved: distances 0..5
        for (int k = static_cast<int>(draw.below(7)); k > 0; --k) c = Multiply(c, MoveCube(static_cast<int>(draw.below(kMoveCount))));
        const int d = T().Phase1Distance(Twist(c), Flip(c), SliceSorted(c));
        if (d <= 5) ++byDistance[static_cast<std::size_t>(d)];
        for (int within = 1; within <= Tables::kNearDepth; ++within) {
            ASSERT_EQ(T().NearSubgroup(within, Twist(c), Flip(c), SliceSorted(c) / kSlicePermCount), d <= within);
            // A state's moves one nearer are exactly those to a state within one move less.
            const std::uint32_t down = T().NearDownMoves(within, Twist(c), Flip(c), SliceSorted(c) / kSlicePermCount);
            if (d > within) {
                ASSERT_EQ(down, 0u);
                continue;
            }
            for (int m = 0; m < kMoveCount; ++m) {
                const CubieCube n = Multiply(c, MoveCube(m));
                ASSERT_EQ((down >> m) & 1, T().Phase1Distance(Twist(n), Flip(n), SliceSorted(n)) <= within - 1) << m;
            }
        }
    }
    for (int n : byDistance) EXPECT_GT(n, 20);
}

TEST_F(SolverTables, PhaseOneDistanceOfHandKnownStates) {
    const auto distance = [&](const CubieCube& c) { return T().Phase1Distance(Twist(c), Flip(c), SliceSorted(c)); };
    EXPECT_EQ(distance(CubieCube{}), 0);
    EXPECT_EQ(distance(MoveCube(0)), 0);                                   // U stays in the subgroup
    EXPECT_EQ(distance(MoveCube(3)), 1);                                   // R
    EXPECT_EQ(distance(Multiply(MoveCube(3), MoveCube(6))), 2);            // R F
    EXPECT_EQ(distance(Multiply(MoveCube(4), MoveCube(7))), 0);            // R2 F2
}

// Seeded random states, a few states of other colour schemes and centre places:
// every solution, turned on the sticker cube, leaves each face one colour.
TEST_F(SolverTables, SolutionsSolveTheStickerCubeInAtMostTwentyMoves) {
    std::vector<std::pair<std::string, CubeFaces>> cubes;
    RandomStateDraw draw(2026);
    for (int i = 0; i < 24; ++i) cubes.emplace_back("random " + std::to_string(i), draw.next());
    CubeFaces sliced = draw.next();
    for (int k = 0; k < 3; ++k) TurnSlice(sliced, *LayerTurn(static_cast<Layer>(6 + k), k + 1));
    cubes.emplace_back("centres moved by M E S", sliced);
    CubeFaces held = draw.next();
    for (int column = 1; column <= 3; ++column) TurnSlice(held, 3, column, 1, 1);
    cubes.emplace_back("held turned about F", held);
    CubeFaces recoloured = draw.next();
    for (auto& face : recoloured.faces)
        for (auto& column : face.cells)
            for (auto& v : column) v = 7 - v;
    cubes.emplace_back("other colours", recoloured);
    CubeFaces superflip;
    FillStandardCube(superflip);
    superflip = Apply(superflip, {{Layer::U, 1}, {Layer::R, 2}, {Layer::F, 1}, {Layer::B, 1}, {Layer::R, 1},
                                  {Layer::B, 2}, {Layer::R, 1}, {Layer::U, 2}, {Layer::L, 1}, {Layer::B, 2},
                                  {Layer::R, 1}, {Layer::U, 3}, {Layer::D, 3}, {Layer::R, 2}, {Layer::F, 1},
                                  {Layer::R, 3}, {Layer::L, 1}, {Layer::B, 2}, {Layer::U, 2}, {Layer::F, 2}});
    CubieCube allFlipped;
    allFlipped.eo.fill(1);
    ASSERT_EQ(CubieFromFaces(superflip), allFlipped);
    cubes.emplace_back("superflip (20 moves needed)", superflip);

    for (const auto& [name, cube] : cubes) {
        SCOPED_TRACE(name);
        for (int threads : {0, 1}) {
            const auto solution = Solve(T(), cube, SolveOptions{.threads = threads});
            ASSERT_TRUE(solution);
            EXPECT_LE(solution->size(), 20u);
            EXPECT_TRUE(EachFaceUniform(Apply(cube, *solution)));
            // One thread on every cube would make the test slow; the superflip alone takes seconds on one.
            if (name.starts_with("random") || name.starts_with("superflip")) break;
        }
    }
}

// The solution window and a random-state scramble may solve at the same time; the shared worker threads take one at a time.
TEST_F(SolverTables, SolvesFromSeveralThreadsAtOnce) {
    std::array<int, 3> solved{};
    {
        std::vector<std::jthread> callers;
        for (int k = 0; k < 3; ++k)
            callers.emplace_back([&, k] {
                RandomStateDraw draw(500 + static_cast<std::uint64_t>(k));
                for (int i = 0; i < 4; ++i) {
                    const CubeFaces cube = draw.next();
                    const auto s = Solve(T(), cube, SolveOptions{.threads = k == 2 ? 1 : 0});
                    if (s && s->size() <= 20 && EachFaceUniform(Apply(cube, *s))) ++solved[static_cast<std::size_t>(k)];
                }
            });
    }
    EXPECT_EQ(solved, (std::array<int, 3>{4, 4, 4}));
}

TEST_F(SolverTables, SolvedEmptyInvalidNothingStoppedNothing) {
    CubeFaces solved;
    FillStandardCube(solved);
    EXPECT_EQ(Solve(T(), solved, {}), std::vector<LayerMove>{});
    CubeFaces painted = solved;
    std::swap(painted(5, 2, 3), painted(3, 2, 1));  // one edge flipped
    EXPECT_FALSE(Solve(T(), painted, {}).has_value());
    std::stop_source stop;
    stop.request_stop();
    RandomStateDraw draw(5);
    EXPECT_FALSE(Solve(T(), draw.next(), {}, stop.get_token()).has_value());
}

// A longer budget with a short target keeps searching: the answer gets shorter, never longer.
// The budget is counted in nodes on one thread, so the effort is the same on any machine and under any tool.
TEST_F(SolverTables, MoreTimeFindsShorterSolutions) {
    RandomStateDraw draw(99);
    int quick = 0, longer = 0;
    for (int i = 0; i < 4; ++i) {
        const CubeFaces cube = draw.next();
        SolveStats first, searched;
        const auto a = Solve(T(), cube, SolveOptions{.maxLength = 20, .threads = 1, .stats = &first});
        const auto b = Solve(T(), cube, SolveOptions{.maxLength = 1, .threads = 1, .nodeBudget = 400000, .stats = &searched});
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(EachFaceUniform(Apply(cube, *b)));
        EXPECT_LE(b->size(), a->size());
        EXPECT_GE(searched.nodes, 400000u);
        EXPECT_LT(first.nodes, searched.nodes);
        quick += static_cast<int>(a->size());
        longer += static_cast<int>(b->size());
    }
    EXPECT_LT(longer, quick);
}

// The search is made faster by how it reads its tables, not by what it visits: over 100 seeded states
// on one thread it visits exactly the nodes (and finds the same solutions) the search before those
// changes did, counted with that search; its big-table lookups may only get fewer.
TEST_F(SolverTables, SameNodesAsTheSearchBeforeItsSpeedChanges) {
    RandomStateDraw draw(20261230);
    std::uint64_t nodes = 0, phase1Nodes = 0, lookups = 0;
    std::size_t moves = 0;
    for (int i = 0; i < 100; ++i) {
        const CubeFaces cube = draw.next();
        SolveStats stats;
        const auto s = Solve(T(), cube, SolveOptions{.threads = 1, .stats = &stats});
        ASSERT_TRUE(s);
        ASSERT_TRUE(EachFaceUniform(Apply(cube, *s)));
        nodes += stats.nodes, phase1Nodes += stats.phase1Nodes, lookups += stats.lookups, moves += s->size();
    }
    EXPECT_EQ(nodes, 227008u);
    EXPECT_EQ(phase1Nodes, 224287u);
    EXPECT_EQ(moves, 1972u);
    // 573,714 when each child's twist-slice bound was read first; without it more children are looked up.
    EXPECT_LE(lookups, 690285u);
}

// States that look the same from several of the six start points (three axes, and the
// inverse) are searched from each distinct one once.
TEST_F(SolverTables, DuplicateStartPointsAreSearchedOnce) {
    struct Case {
        const char* name;
        const char* moves;
        int startPoints;
    };
    const Case cases[]{
        // Unchanged by every whole-cube turn and mirror, and its own inverse: one start point.
        {"superflip", kSuperflip, 1},
        {"checkerboard", "R2 L2 U2 D2 F2 B2", 1},
        // Turned about one corner diagonal by a third it stays itself, so the three axes look alike,
        // and its inverse is its mirror image.
        {"cube in cube", "F L F U' R U F2 L2 U' L' B D' B' L2 U", 1},
        // An ordinary state: six different ones.
        {"a random-state cube", nullptr, 6},
    };
    RandomStateDraw draw(4242);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CubeFaces cube = k.moves ? SolvedAfter(k.moves) : draw.next();
        SolveStats stats;
        const auto solution = Solve(T(), cube, SolveOptions{.threads = 1, .stats = &stats});
        ASSERT_TRUE(solution);
        EXPECT_LE(solution->size(), 20u);
        EXPECT_TRUE(EachFaceUniform(Apply(cube, *solution)));
        EXPECT_EQ(stats.startPoints, k.startPoints);
        EXPECT_GT(stats.nodes, 0u);
    }
}

// A state that a symmetry of the U-D axis keeps is searched after one first move of each kind that
// symmetry makes alike (the search after the others is the same, turned). The counts are worked out by hand.
TEST_F(SolverTables, SymmetricStatesAreSearchedAfterOneFirstMoveOfEachKind) {
    struct Case {
        const char* name;
        const char* moves;
        int firstMoves;
    };
    const Case cases[]{
        // Kept by all 16: quarter turns of U and D, their half turns, the side faces' quarter turns, their half turns.
        {"superflip", kSuperflip, 4},
        {"checkerboard", "R2 L2 U2 D2 F2 B2", 4},
        // Kept by the four turns about U-D and by the mirror through the middle layer turned a quarter
        // (U and D' alike): 5 kinds. Its inverse mirrors it; seen from the other two axes it is R L'
        // turned, kept by the half turn about R-L and the left-right mirror: 7 kinds (R with L', R' with L).
        {"U D'", "U D'", 5 + 7},
        // No symmetry: every first move from each of the six start points.
        {"a random-state cube", nullptr, 6 * 18},
    };
    RandomStateDraw draw(4343);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SolveStats stats;
        // Stopped at once: what is to be searched is settled before the search begins.
        std::stop_source stop;
        stop.request_stop();
        Solve(T(), k.moves ? SolvedAfter(k.moves) : draw.next(), SolveOptions{.threads = 1, .stats = &stats}, stop.get_token());
        EXPECT_EQ(stats.firstMoves, k.firstMoves);
    }
}

// Leaving out the first moves a symmetry repeats never loses the answer: states kept by a half turn
// about U-D (made of U, D and the pairs R L, F B), by the left-right mirror (half turns, R L' and its
// inverse) or by both (half turns, the side faces' in pairs), each solved in at most 20 moves on one thread and on all.
TEST_F(SolverTables, StatesWithASymmetryAreSolved) {
    const std::vector<std::vector<std::string>> generators{
        {"U", "U2", "U'", "D", "D2", "D'", "R L", "R2 L2", "R' L'", "F B", "F2 B2", "F' B'"},
        {"U2", "D2", "F2", "B2", "R L'", "R' L", "R2 L2"},
        {"U2", "D2", "R2 L2", "F2 B2"},
    };
    RandomStateDraw draw(2718);
    for (std::size_t g = 0; g < generators.size(); ++g) {
        for (int i = 0; i < 6; ++i) {
            std::string word;
            for (int k = 0; k < 16; ++k) word += generators[g][draw.below(generators[g].size())] + " ";
            SCOPED_TRACE(word);
            const CubeFaces cube = SolvedAfter(word);
            for (int threads : {1, 0}) {
                SolveStats stats;
                const auto s = Solve(T(), cube, SolveOptions{.threads = threads, .stats = &stats});
                ASSERT_TRUE(s);
                EXPECT_LE(s->size(), 20u);
                EXPECT_TRUE(EachFaceUniform(Apply(cube, *s)));
                if (!s->empty()) {
                    EXPECT_LT(stats.firstMoves, stats.startPoints * 18);
                }
            }
        }
    }
}

int ThreadsOfThisProcess() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

double ProcessCpuMs() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// A solve on three threads starts at most two besides the caller, and uses the same ones again.
// Between solves they sleep: the process uses next to no CPU while it waits.
TEST_F(SolverTables, PoolStartsOnlyTheThreadsAskedForAndSleepsBetweenSolves) {
    RandomStateDraw draw(606);
    const int before = ThreadsOfThisProcess();
    ASSERT_TRUE(Solve(T(), draw.next(), SolveOptions{.threads = 3}));
    const int after = ThreadsOfThisProcess();
    EXPECT_LE(after, before + 2);
    ASSERT_TRUE(Solve(T(), draw.next(), SolveOptions{.threads = 3}));
    EXPECT_EQ(ThreadsOfThisProcess(), after);
    ASSERT_TRUE(Solve(T(), draw.next(), SolveOptions{.threads = 1}));
    EXPECT_EQ(ThreadsOfThisProcess(), after);

    ASSERT_TRUE(Solve(T(), draw.next(), SolveOptions{.threads = 0}));
    const double cpu = ProcessCpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Threads that spun or polled while waiting would use a good part of those 300 ms each.
    EXPECT_LT(ProcessCpuMs() - cpu, 30.0);
}

// With a time budget and a target below 20 moves, a solve on several threads searches until the budget
// is spent and answers with the shortest solution found; a stop ends it with nothing.
TEST_F(SolverTables, TimedSearchOnSeveralThreadsAnswersWithItsBest) {
    RandomStateDraw draw(909);
    for (int threads : {2, 5}) {
        SCOPED_TRACE(threads);
        const CubeFaces cube = draw.next();
        SolveStats quick, timed;
        const auto first = Solve(T(), cube, SolveOptions{.threads = 1, .stats = &quick});
        const int before = ThreadsOfThisProcess();
        std::stop_source stop;
        const auto best = Solve(T(), cube,
                                SolveOptions{.maxLength = 0, .budget = std::chrono::milliseconds(30), .threads = threads,
                                             .stats = &timed},
                                stop.get_token());
        ASSERT_TRUE(first && best);
        EXPECT_TRUE(EachFaceUniform(Apply(cube, *best)));
        EXPECT_LE(best->size(), first->size());
        EXPECT_GT(timed.nodes, quick.nodes);
        // The helpers the pool had, or those the solve asked for besides the caller.
        EXPECT_LE(ThreadsOfThisProcess(), std::max(before, threads));
        // Stopped, it gives nothing, also while the caller sleeps.
        stop.request_stop();
        EXPECT_FALSE(Solve(T(), cube, SolveOptions{.maxLength = 0, .budget = std::chrono::milliseconds(30), .threads = threads},
                           stop.get_token()));
    }
}

// A stop asked for while searching ends the search within one round of 64 nodes per thread.
// The request comes from the over-budget call after the first 64 nodes, so the count is exact.
TEST_F(SolverTables, StoppedSearchStopsWithinAFewNodes) {
    // On several threads one of them may come upon a solution within its first 64 nodes: the
    // superflip, which needs 20 moves, keeps them all searching.
    RandomStateDraw draw(77);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::stop_source stop;
        int calls = 0;
        SolveStats stats;
        const auto s = Solve(T(), threads == 1 ? draw.next() : SolvedAfter(kSuperflip),
                             SolveOptions{.threads = threads, .nodeBudget = 1, .overBudget = [&] {
                                              ++calls;
                                              stop.request_stop();
                                          },
                                          .stats = &stats},
                             stop.get_token());
        EXPECT_FALSE(s) << stats.nodes;
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(stats.overBudget);
        // Each thread looks at the stop every 64 nodes; the first has used 64 before it asked.
        EXPECT_LE(stats.nodes, 64u * 2 * static_cast<unsigned>(threads));
    }
}

// Past its budget with nothing of at most 20 moves yet, the search says so once and goes on to one.
TEST_F(SolverTables, OverBudgetIsToldOnceAndTheSearchGoesOn) {
    RandomStateDraw draw(78);
    for (int i = 0; i < 3; ++i) {
        // Many states are solved within a few dozen nodes: these need more than the budget.
        CubeFaces cube = SolvedAfter(kSuperflip);
        for (SolveStats plain; i < 2 && plain.nodes < 2000;) {
            cube = draw.next();
            Solve(T(), cube, SolveOptions{.threads = 1, .nodeBudget = 1u << 30, .stats = &plain});
        }
        std::atomic<int> calls{0};
        SolveStats stats;
        // One thread counts every node at once; on all of them each thread adds its first 64 at the
        // earliest, so there the smallest budget is spent at the first count (and the superflip
        // keeps them searching that long).
        const auto s = Solve(T(), cube, SolveOptions{.threads = i < 2 ? 1 : 0, .nodeBudget = i < 2 ? 200u : 1u,
                                                     .overBudget = [&] { ++calls; }, .stats = &stats});
        ASSERT_TRUE(s);
        EXPECT_LE(s->size(), 20u);
        EXPECT_TRUE(EachFaceUniform(Apply(cube, *s)));
        EXPECT_EQ(calls.load(), 1);
        EXPECT_TRUE(stats.overBudget);
        EXPECT_GT(stats.nodes, 64u);
    }
    // Found within the budget: never told.
    SolveStats stats;
    int calls = 0;
    ASSERT_TRUE(Solve(T(), draw.next(),
                      SolveOptions{.threads = 1, .nodeBudget = 1u << 30, .overBudget = [&] { ++calls; }, .stats = &stats}));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(stats.overBudget);
}

TEST_F(SolverTables, RandomStateScrambleReachesTheDrawnState) {
    RandomStateDraw a(314), b(314);
    for (int i = 0; i < 3; ++i) {
        const auto scramble = RandomStateScramble(T(), a);
        EXPECT_LE(scramble.size(), 20u);
        CubeFaces cube;
        FillStandardCube(cube);
        cube = Apply(cube, scramble);
        EXPECT_TRUE(IsRealCube(cube));
        EXPECT_EQ(cube, b.next());
    }
    RandomStateDraw c(314), d(314);
    EXPECT_EQ(RandomStateScramble(T(), c), RandomStateScramble(T(), d));
}

class SolverCache : public SolverTables {
protected:
    fs::path Copy(const std::string& name) {
        const fs::path dir = scratch_ / name;
        fs::create_directories(dir);
        fs::copy_file(TablesFile(dir_), TablesFile(dir), fs::copy_options::overwrite_existing);
        return dir;
    }
    static void Damage(const fs::path& file, std::uintmax_t at) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(static_cast<std::streamoff>(at));
        const char c = static_cast<char>(f.get());
        f.seekp(static_cast<std::streamoff>(at));
        f.put(static_cast<char>(c ^ 0x10));
    }
};

TEST_F(SolverCache, WrittenWholeAndLoadedAgain) {
    ASSERT_TRUE(fs::exists(TablesFile(dir_)));
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    const auto loaded = Tables::Load(TablesFile(dir_));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Bytes(), T().Bytes());
    EXPECT_EQ(0, std::memcmp(loaded->phase1Prune, T().phase1Prune, kPhase1PruneEntries / 4));
    // A good file is loaded, not built: a build would report its progress on the way, a load only its end.
    std::vector<double> progress;
    EXPECT_TRUE(LoadOrBuildTables(dir_, [&](double f) { progress.push_back(f); }, {}));
    EXPECT_EQ(progress, std::vector<double>{1.0});
    // Asked to stop, a load gives nothing and leaves the good file as it is.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(LoadOrBuildTables(dir_, {}, stop.get_token()));
    EXPECT_TRUE(Tables::Load(TablesFile(dir_)));
}

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path&);
};

const DamageCase kDamage[]{
    {"one bit changed in the pruning table", [](const fs::path& f) {
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         s.seekp(static_cast<std::streamoff>(fs::file_size(f) - 12345));
         s.put('\x5a');
     }},
    {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"other format version", [](const fs::path& f) {
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         s.seekp(8);
         s.put('\x7f');
     }},
    {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
};

TEST_F(SolverCache, DamagedFileIsNeverTrusted) {
    for (const DamageCase& k : kDamage) {
        SCOPED_TRACE(k.name);
        const fs::path dir = Copy(k.name[0] == 'o' && k.name[1] == 'n' ? "bit" : std::string(k.name).substr(0, 3));
        k.damage(TablesFile(dir));
        EXPECT_FALSE(Tables::Load(TablesFile(dir)));
        // Loading or building goes on to build (here stopped at once, so nothing).
        std::stop_source stop;
        stop.request_stop();
        EXPECT_FALSE(LoadOrBuildTables(dir, {}, stop.get_token()));
    }
}

// Tables whose checksum matches but whose content is wrong (damaged before they were
// written): the load's own checks turn them away, and the search stays bounded and stoppable on them.
struct ContentDamage {
    const char* name;
    bool searchable;  // only distances changed, no index: the search may be run on it
    void (*damage)(Tables&);
};

template <class T>
T* Writable(const T* p) { return const_cast<T*>(p); }

const ContentDamage kContentDamage[]{
    {"phase-1 distances zeroed (no way down)", true, [](Tables& t) {
         std::memset(Writable(t.phase1Prune), 0, kPhase1PruneEntries / 4);
     }},
    {"a stretch of phase-1 distances zeroed", true, [](Tables& t) {
         std::memset(Writable(t.phase1Prune) + 1000000, 0, 4000000);
     }},
    {"phase-1 entries of the fourth value", true, [](Tables& t) {
         std::memset(Writable(t.phase1Prune) + 2000000, 0xFF, 64);
     }},
    {"phase-2 distances all 15", true, [](Tables& t) {
         std::memset(Writable(t.phase2Prune), 0xFF, kPhase2PruneEntries / 2);
     }},
    {"phase-2 distances zeroed", true, [](Tables& t) {
         std::memset(Writable(t.phase2Prune), 0, kPhase2PruneEntries / 2);
     }},
    {"corner and slice order distances zeroed", true, [](Tables& t) {
         std::memset(Writable(t.cornerSliceDepth), 0, std::size_t{kCornersCount} * kSlicePermCount);
     }},
    {"a twist move pointing outside", false, [](Tables& t) { Writable(t.twistMove)[5 * kMoveCount + 3] = 60000; }},
    {"two flip moves swapped", false, [](Tables& t) {
         std::swap(Writable(t.flipMove)[7 * kMoveCount + 3], Writable(t.flipMove)[9 * kMoveCount + 3]);
     }},
    {"a flip-slice class out of range", false, [](Tables& t) { Writable(t.flipSliceClass)[12345] = 65000; }},
    {"a corner class's representative elsewhere", false, [](Tables& t) { Writable(t.cornerRep)[100] = 7; }},
};

TEST_F(SolverCache, ContentDamageIsFoundByTheContentChecks) {
    EXPECT_TRUE(T().ContentLooksRight());
    for (const ContentDamage& k : kContentDamage) {
        SCOPED_TRACE(k.name);
        auto t = Tables::Load(TablesFile(dir_), Tables::Check::ChecksumOnly);
        ASSERT_TRUE(t);
        k.damage(*t);
        EXPECT_FALSE(t->ContentLooksRight());
    }
}

// The file itself: written with its checksum over the damage, it passes the checksum and is still turned away.
TEST_F(SolverCache, ContentDamagedUnderAGoodChecksumIsTurnedAwayAndRebuilt) {
    const fs::path dir = Copy("content");
    auto t = Tables::Load(TablesFile(dir));
    ASSERT_TRUE(t);
    kContentDamage[0].damage(*t);
    ASSERT_TRUE(t->Save(TablesFile(dir)));
    ASSERT_TRUE(Tables::Load(TablesFile(dir), Tables::Check::ChecksumOnly));
    EXPECT_FALSE(Tables::Load(TablesFile(dir)));
    // Loading or building goes on to build (here stopped at once, so nothing).
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(LoadOrBuildTables(dir, {}, stop.get_token()));
}

TEST_F(SolverCache, SearchOnDamagedDistancesEndsAndNeverAnswersWrong) {
    RandomStateDraw draw(31);
    const CubeFaces cube = draw.next();
    for (const ContentDamage& k : kContentDamage) {
        if (!k.searchable) continue;
        SCOPED_TRACE(k.name);
        auto t = Tables::Load(TablesFile(dir_), Tables::Check::ChecksumOnly);
        ASSERT_TRUE(t);
        k.damage(*t);
        const auto c = *CubieFromFaces(cube);
        EXPECT_LE(t->Phase1Distance(Twist(c), Flip(c), SliceSorted(c)), kPhase1MaxDepth);
        for (int threads : {1, 3}) {
            // Stopped when over a node budget: it has to look at the stop wherever it is searching.
            std::stop_source stop;
            SolveStats stats;
            const auto s = Solve(*t, cube,
                                 SolveOptions{.threads = threads, .nodeBudget = 20000,
                                              .overBudget = [&] { stop.request_stop(); }, .stats = &stats},
                                 stop.get_token());
            if (s) {
                EXPECT_LE(s->size(), 20u);
                EXPECT_TRUE(EachFaceUniform(Apply(cube, *s)));
            }
            EXPECT_LE(stats.nodes, 20000u + 64u * 2 * static_cast<unsigned>(threads));
        }
    }
}

TEST_F(SolverCache, DamagedFileIsRebuiltAndReplaced) {
    const fs::path dir = Copy("rebuilt");
    fs::resize_file(TablesFile(dir), 1000);
    double last = 0;
    const auto tables = LoadOrBuildTables(dir, [&](double f) { last = f; }, {});
    ASSERT_TRUE(tables);
    EXPECT_EQ(last, 1.0);
    EXPECT_TRUE(Tables::Load(TablesFile(dir)));
}

TEST_F(SolverCache, StoppedWhileBuildingGivesNothingAndWritesNoFile) {
    const fs::path dir = scratch_ / "stopped";
    std::stop_source stop;
    double last = 0;
    const auto tables = LoadOrBuildTables(dir, [&](double f) {
        last = f;
        if (f > 0.1) stop.request_stop();
    }, stop.get_token());
    EXPECT_FALSE(tables);
    EXPECT_LT(last, 1.0);
    EXPECT_FALSE(fs::exists(TablesFile(dir)));
}

TEST(SolverCacheDir, FollowsXdgCacheHome) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CACHE_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DefaultCacheDir(), fs::path("/tmp/xdg-test/vardel-cube"));
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/home/x", 1);
    EXPECT_EQ(DefaultCacheDir(), fs::path(::getenv("HOME")) / ".cache" / "vardel-cube");
    if (old) ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

}  // namespace
