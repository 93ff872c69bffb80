// The methods a person follows: every stage reaches its goal, the last-layer tables know every case, algorithms
// read as face turns do what the notation does.
#include <gtest/gtest.h>

#include <set>

#include "core/methods/face_moves.h"
#include "core/methods/last_layer.h"
#include "core/methods/plan.h"
#include "core/methods/stages.h"
#include "core/notation.h"
#include "core/solver/cubie.h"
#include "core/solver/solver.h"

namespace {

using methods::Method;
using solver::CubieCube;

CubeFaces Solved() {
    CubeFaces cube;
    FillStandardCube(cube);
    return cube;
}

CubeFaces AfterNotation(CubeFaces cube, const std::string& text) {
    const ParsedMoves parsed = ParseMoves(text);
    EXPECT_TRUE(parsed.ok()) << text;
    ApplyTurns(cube, parsed.turns);
    return cube;
}

// The face turns leave the stickers as the notation's own slice turns do, up to how the whole cube is held.
TEST(FaceTurnsOf, DoesWhatTheNotationDoes) {
    const char* const cases[]{
        "R U R' U'", "M2 U M2 U2 M2 U M2", "r U R' U' r' F R F'", "l' U2 L U L' U l", "x R' U R' D2 R U' R' D2 R2 x'",
        "R' U R' U' y R' F' R2 U' R' U R' F R F", "M' U M2 U M2 U M' U2 M2", "f R U R' U' f'", "E S' M2 u d' b",
        "F R U' R' U' R U R' F' R U R' U' R' F R F'", "z R U x' B' y2 Lw D'",
    };
    std::vector<std::string> holds;
    for (const char* y : {"", "y ", "y2 ", "y' "})
        for (const char* x : {"", "x", "x2", "x'", "z", "z'"}) holds.push_back(std::string(y) + x);
    for (const char* text : cases) {
        const auto moves = methods::FaceTurnsOf(text);
        ASSERT_FALSE(moves.empty()) << text;
        CubeFaces mine = Solved();
        for (const LayerMove m : moves) {
            ASSERT_LT(static_cast<int>(m.layer), kFaceLayerCount) << text;
            TurnSlice(mine, *LayerTurn(m.layer, m.quarters));
        }
        const CubeFaces theirs = AfterNotation(Solved(), text);
        bool same = false;
        for (const auto& hold : holds) same = same || AfterNotation(theirs, hold) == mine;
        EXPECT_TRUE(same) << text;
        // Read against the centres, the pieces agree too.
        EXPECT_EQ(solver::CubieFromFaces(mine), methods::Applied({}, moves)) << text;
    }
}

// Every stage's goal holds after the stage, on seeded random cubes; the plan ends solved.
class StageGoals : public testing::TestWithParam<Method> {};

TEST_P(StageGoals, EveryStageReachesItsGoal) {
    const Method method = GetParam();
    solver::RandomStateDraw draw(20261230);
    const int stages = static_cast<int>(methods::StagesOf(method).size());
    // Enough cubes to meet every case of the last layer many times; the benchmark takes 100,000.
    const int cubes = method == Method::Beginner ? 1000 : 2000;
    for (int n = 0; n < cubes; ++n) {
        const CubeFaces faces = draw.next();
        const auto start = solver::CubieFromFaces(faces);
        ASSERT_TRUE(start);
        const auto plan = methods::PlanSolution(method, faces);
        ASSERT_TRUE(plan);
        ASSERT_EQ(static_cast<int>(plan->stages.size()), stages);
        CubieCube c = *start;
        for (const auto& stage : plan->stages) {
            for (const auto& step : stage.steps) {
                methods::Apply(c, step.moves);
                EXPECT_FALSE(step.why.empty());
            }
            ASSERT_TRUE(methods::StageGoalReached(method, stage.stage, c)) << "cube " << n << " stage " << stage.stage;
        }
        ASSERT_EQ(c, CubieCube{});
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, StageGoals, testing::Values(Method::Beginner, Method::Cfop),
                         [](const auto& info) { return info.param == Method::Beginner ? "Beginner" : "Cfop"; });

// The goals themselves, on states whose stage is known from how they were made.
TEST(StageGoals, ReadThePieces) {
    const CubieCube solved{};
    for (int s = 0; s < 7; ++s) EXPECT_TRUE(methods::StageGoalReached(Method::Beginner, s, solved));
    const CubieCube afterU = methods::Applied({}, methods::FaceTurnsOf("U"));
    EXPECT_TRUE(methods::StageGoalReached(Method::Beginner, 3, afterU));  // the U edges still face up
    EXPECT_FALSE(methods::StageGoalReached(Method::Beginner, 4, afterU));  // but stand beside their centres
    EXPECT_TRUE(methods::StageGoalReached(Method::Cfop, 2, afterU));
    EXPECT_FALSE(methods::StageGoalReached(Method::Cfop, 3, afterU));
    const CubieCube sexy = methods::Applied({}, methods::FaceTurnsOf("R U R' U'"));
    EXPECT_TRUE(methods::StageGoalReached(Method::Beginner, 0, sexy));  // the D edges stay
    EXPECT_FALSE(methods::StageGoalReached(Method::Beginner, 1, sexy));  // the DFR corner leaves
    const CubieCube d = methods::Applied({}, methods::FaceTurnsOf("D"));
    EXPECT_FALSE(methods::StageGoalReached(Method::Cfop, 0, d));
}

// A last layer with the given twists and flips (U places URF..UBR, UR..UB), pieces home.
CubieCube Oriented(int twists, int flips) {
    CubieCube c;
    for (int i = 0; i < 4; ++i) c.co[i] = static_cast<std::uint8_t>(twists % 3), twists /= 3;
    for (int i = 0; i < 4; ++i) c.eo[i] = static_cast<std::uint8_t>(flips % 2), flips /= 2;
    return c;
}

bool F2LAndOriented(const CubieCube& c) { return methods::StageGoalReached(Method::Cfop, 2, c); }

TEST(Oll, EachCaseIsRecognisedFromItsPatternAndSolvedByItsAlgorithm) {
    const auto cases = methods::OllCases();
    ASSERT_EQ(cases.size(), 57u);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto alg = methods::FaceTurnsOf(cases[k].algorithm);
        ASSERT_FALSE(alg.empty()) << cases[k].name;
        // Played on a solved cube backwards, the algorithm makes its case.
        const CubieCube pattern = methods::Applied({}, methods::Inverted(alg));
        EXPECT_TRUE(methods::StageGoalReached(Method::Cfop, 1, pattern)) << cases[k].name << " breaks the first two layers";
        EXPECT_FALSE(F2LAndOriented(pattern)) << cases[k].name << " orients nothing";
        for (const char* turn : {"", "U", "U2", "U'"}) {
            const CubieCube c = methods::Applied(pattern, methods::FaceTurnsOf(turn));
            const auto step = methods::RecogniseOll(c);
            ASSERT_TRUE(step) << cases[k].name << " after " << turn;
            EXPECT_EQ(step->caseIndex, static_cast<int>(k)) << cases[k].name << " after " << turn;
            EXPECT_TRUE(F2LAndOriented(methods::Applied(c, step->moves))) << cases[k].name << " after " << turn;
        }
    }
}

TEST(Oll, EveryPatternAfterF2LIsOneOfThe57) {
    std::set<int> seen;
    int patterns = 0;
    for (int twists = 0; twists < 81; ++twists)
        for (int flips = 0; flips < 16; ++flips) {
            const CubieCube c = Oriented(twists, flips);
            if (!solver::IsReachable(c) || c == CubieCube{}) continue;
            ++patterns;
            const auto step = methods::RecogniseOll(c);
            ASSERT_TRUE(step) << twists << " " << flips;
            seen.insert(step->caseIndex);
            EXPECT_TRUE(F2LAndOriented(methods::Applied(c, step->moves)));
        }
    EXPECT_EQ(patterns, 215);
    EXPECT_EQ(seen.size(), 57u);
}

TEST(Pll, EachCaseIsRecognisedFromItsPatternAndSolvedByItsAlgorithm) {
    const auto cases = methods::PllCases();
    ASSERT_EQ(cases.size(), 21u);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto alg = methods::FaceTurnsOf(cases[k].algorithm);
        const CubieCube pattern = methods::Applied({}, methods::Inverted(alg));
        EXPECT_TRUE(F2LAndOriented(pattern)) << cases[k].name << " must only move pieces within the last layer";
        for (const char* before : {"", "U", "U2", "U'"})
            for (const char* after : {"", "U", "U2", "U'"}) {
                CubieCube c = methods::Applied(pattern, methods::FaceTurnsOf(after));
                c = methods::Applied(c, methods::FaceTurnsOf(before));
                const auto step = methods::RecognisePll(c);
                ASSERT_TRUE(step) << cases[k].name;
                EXPECT_EQ(step->caseIndex, static_cast<int>(k)) << cases[k].name << " " << before << " " << after;
                EXPECT_EQ(methods::Applied(c, step->moves), CubieCube{}) << cases[k].name;
            }
    }
}

TEST(Pll, EveryPermutationOfTheLastLayerIsOneOfThe21) {
    std::set<int> seen;
    std::array<std::uint8_t, 4> corners{0, 1, 2, 3};
    int states = 0;
    do {
        std::array<std::uint8_t, 4> edges{0, 1, 2, 3};
        do {
            CubieCube c;
            for (int i = 0; i < 4; ++i) c.cp[i] = corners[i], c.ep[i] = edges[i];
            if (!solver::IsReachable(c) || c == CubieCube{}) continue;
            ++states;
            const auto step = methods::RecognisePll(c);
            ASSERT_TRUE(step);
            if (step->caseIndex >= 0) seen.insert(step->caseIndex);
            EXPECT_EQ(methods::Applied(c, step->moves), CubieCube{});
        } while (std::next_permutation(edges.begin(), edges.end()));
    } while (std::next_permutation(corners.begin(), corners.end()));
    EXPECT_EQ(states, 287);
    EXPECT_EQ(seen.size(), 21u);
}

// Played at once, moves of one face merge where they meet, also across the opposite face, and vanish where they add
// up to nothing; every other order stays as it is.
TEST(Cancelled, MergesAndCancelsMovesOfOneFaceWhereTheyMeet) {
    const struct {
        const char* moves;
        const char* left;
    } cases[]{
        {"", ""},
        {"R U R' U'", "R U R' U'"},
        {"R R'", ""},
        {"R U U' R'", ""},
        {"R U2 U2 R", "R2"},
        {"U U", "U2"},
        {"U2 U'", "U"},
        {"U D U", "U2 D"},
        {"U D U'", "D"},
        {"U D U' D'", ""},
        {"D U D'", "U"},
        {"R L R2 L'", "R'"},
        {"R U D U'", "R D"},
        {"F B U F'", "F B U F'"},  // U lies between: F and F' do not meet
        {"R U' U R' F", "F"},
    };
    for (const auto& c : cases) {
        const auto moves = methods::FaceTurnsOf(c.moves);
        EXPECT_EQ(methods::MovesText(methods::Cancelled(moves)), c.left) << c.moves;
        // Whatever is merged, the cube ends the same.
        EXPECT_EQ(methods::Applied({}, methods::Cancelled(moves)), methods::Applied({}, moves)) << c.moves;
    }
}

// Plans had moves that cancel across steps (45 % of beginner plans, 18 % of CFOP plans), and their move count
// counted them. Each step stays as it is played; all moves at once and the count are the cancelled ones.
class PlanMoves : public testing::TestWithParam<Method> {};

TEST_P(PlanMoves, AllMovesAndTheCountAreThoseLeftAfterCancelling) {
    solver::RandomStateDraw draw(20270103);
    int shortened = 0;
    const int cubes = 400;
    for (int n = 0; n < cubes; ++n) {
        const auto start = *solver::CubieFromFaces(draw.next());
        const methods::Plan plan = methods::PlanSolution(GetParam(), start);
        std::vector<LayerMove> steps;
        for (const auto& stage : plan.stages)
            for (const auto& step : stage.steps) steps.insert(steps.end(), step.moves.begin(), step.moves.end());
        ASSERT_EQ(plan.stepMoves(), steps);
        const auto all = plan.allMoves();
        EXPECT_EQ(plan.moveCount(), all.size());
        EXPECT_EQ(methods::Applied(start, all), CubieCube{});
        // Nothing left to cancel: no face twice in a row, nor around its opposite face.
        for (std::size_t i = 1; i < all.size(); ++i) {
            EXPECT_NE(all[i].layer, all[i - 1].layer) << n;
            if (i >= 2 && (static_cast<int>(all[i - 1].layer) + 3) % 6 == static_cast<int>(all[i].layer))
                EXPECT_NE(all[i].layer, all[i - 2].layer) << n;
        }
        EXPECT_LE(all.size(), steps.size());
        shortened += all.size() < steps.size();
    }
    // Many plans have some: the share the fault was found at, give or take.
    EXPECT_GT(shortened, cubes / (GetParam() == Method::Beginner ? 4 : 10));
}

INSTANTIATE_TEST_SUITE_P(Methods, PlanMoves, testing::Values(Method::Beginner, Method::Cfop),
                         [](const auto& info) { return info.param == Method::Beginner ? "Beginner" : "Cfop"; });

}  // namespace
