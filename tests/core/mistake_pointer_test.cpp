// The check that points at the piece: on a solved cube with one painting mistake it names that piece, and only it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/cube_check.h"
#include "core/face_turns.h"
#include "core/methods/stages.h"
#include "core/mistake_pointer.h"
#include "core/solver/solver.h"
#include "tests/core/painting_mistakes.h"

namespace {

namespace fs = std::filesystem;

// The tables are built once into a folder beside the test program (named after its build time) and loaded by the
// other test processes.
class PointAtMistakeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (tables_) return;
        const fs::path exe = fs::read_symlink("/proc/self/exe");
        const std::string prefix = "mistake-test-tables-";
        const std::string name = prefix + std::to_string(static_cast<std::uint64_t>(fs::last_write_time(exe).time_since_epoch().count()));
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(exe.parent_path(), ec))
            if (e.path().filename().string().starts_with(prefix) && e.path().filename() != name) fs::remove_all(e.path(), ec);
        const fs::path dir = exe.parent_path() / name;
        fs::create_directories(dir);
        const int lock = ::open((dir / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        ::flock(lock, LOCK_EX);
        tables_ = solver::LoadOrBuildTables(dir, {}, {});
        ::flock(lock, LOCK_UN);
        ::close(lock);
        ASSERT_TRUE(tables_);
    }
    static inline std::shared_ptr<const solver::Tables> tables_;

    std::optional<PointedMistake> Point(const CubeFaces& c) { return PointAtMistake(*tables_, c, CheckCube(c)); }
};

CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

int& At(CubeFaces& c, StickerAddress a) { return c(a.face, a.column, a.row); }

// The worked example: the corner of faces 3, 1 and 5 painted a third anticlockwise (as seen from outside).
TEST_F(PointAtMistakeTest, NamesTheTwistedCornerByItsPlaceOnTheNet) {
    CubeFaces c = Solved();
    c(5, 1, 3) = 3;  // the top sticker shows the front's colour
    c(1, 3, 1) = 5;  // the left one the top's
    c(3, 1, 1) = 1;  // the front one the left's
    const auto pointed = Point(c);
    ASSERT_TRUE(pointed);
    EXPECT_EQ(pointed->ties, 1u);
    EXPECT_EQ(pointed->text,
              "Die Ecke an Fläche 3 oben links, Fläche 1 oben rechts und Fläche 5 unten links ist verdreht: einmal im "
              "Uhrzeigersinn drehen.");
    EXPECT_EQ(pointed->best[0].repaired, Solved());
}

// Every single mistake of the three kinds, on a solved cube: the repair named is the one that undoes it.
TEST_F(PointAtMistakeTest, EachSingleMistakeOnASolvedCubeIsNamedAlone) {
    int cases = 0;
    const auto expectNamed = [&](const CubeFaces& painted, PieceRepairKind kind, std::vector<int> places, const char* what) {
        ++cases;
        const auto pointed = Point(painted);
        ASSERT_TRUE(pointed) << what;
        EXPECT_EQ(pointed->ties, 1u) << what;
        EXPECT_EQ(pointed->best[0].kind, kind) << what;
        EXPECT_EQ(pointed->best[0].places, places) << what;
        EXPECT_EQ(pointed->best[0].distance, 0) << what;
        EXPECT_EQ(pointed->best[0].repaired, Solved()) << what;
        EXPECT_EQ(pointed->text, pointed->best[0].text);
    };
    for (int place = 0; place < 8; ++place) {
        const auto s = methods::CornerStickers(place);
        for (int way = 1; way <= 2; ++way) {
            CubeFaces c = Solved();
            for (int k = 0; k < 3; ++k) At(c, s[static_cast<std::size_t>((k + way) % 3)]) = Solved()(s[static_cast<std::size_t>(k)].face, s[static_cast<std::size_t>(k)].column, s[static_cast<std::size_t>(k)].row);
            expectNamed(c, PieceRepairKind::TwistCorner, {place}, "twist");
            EXPECT_EQ(Point(c)->best[0].clockwise, 3 - way);
        }
    }
    for (int place = 0; place < 12; ++place) {
        const auto s = methods::EdgeStickers(place);
        CubeFaces c = Solved();
        std::swap(At(c, s[0]), At(c, s[1]));
        expectNamed(c, PieceRepairKind::FlipEdge, {place}, "flip");
    }
    for (int p = 0; p < 8; ++p)
        for (int q = p + 1; q < 8; ++q) {
            const auto a = methods::CornerStickers(p), b = methods::CornerStickers(q);
            CubeFaces c = Solved();
            for (int k = 0; k < 3; ++k) std::swap(At(c, a[static_cast<std::size_t>(k)]), At(c, b[static_cast<std::size_t>(k)]));
            expectNamed(c, PieceRepairKind::SwapCorners, {p, q}, "corner swap");
        }
    for (int p = 0; p < 12; ++p)
        for (int q = p + 1; q < 12; ++q) {
            const auto a = methods::EdgeStickers(p), b = methods::EdgeStickers(q);
            CubeFaces c = Solved();
            for (int k = 0; k < 2; ++k) std::swap(At(c, a[static_cast<std::size_t>(k)]), At(c, b[static_cast<std::size_t>(k)]));
            expectNamed(c, PieceRepairKind::SwapEdges, {p, q}, "edge swap");
        }
    EXPECT_EQ(cases, 16 + 12 + 28 + 66);
}

// A few face turns away from solved, the painted piece is still the likeliest: every other repair leaves a cube
// about twenty moves from solved.
TEST_F(PointAtMistakeTest, NamesTheFlippedEdgeOnALightlyScrambledCube) {
    CubeFaces c = Solved();
    const auto s = methods::EdgeStickers(1);  // UF
    std::swap(At(c, s[0]), At(c, s[1]));
    for (const char* m : {"R", "U", "F'", "L2", "D"}) {
        const Layer layer = static_cast<Layer>(std::string_view("URFDLB").find(m[0]));
        TurnSlice(c, *LayerTurn(layer, m[1] == '\'' ? 3 : m[1] == '2' ? 2 : 1));
    }
    const auto pointed = Point(c);
    ASSERT_TRUE(pointed);
    EXPECT_EQ(pointed->ties, 1u);
    EXPECT_EQ(pointed->best[0].kind, PieceRepairKind::FlipEdge);
    EXPECT_LE(pointed->best[0].distance, 5);
}

// Only the three faults a single piece explains are pointed at.
TEST_F(PointAtMistakeTest, OtherFaultsAreLeftToTheCheck) {
    EXPECT_FALSE(Point(Solved()));
    CubeFaces empty;
    EXPECT_FALSE(Point(empty));
    CubeFaces twoFaults = Solved();
    const auto e = methods::EdgeStickers(0);
    std::swap(At(twoFaults, e[0]), At(twoFaults, e[1]));
    const auto k = methods::CornerStickers(0);
    std::swap(At(twoFaults, k[0]), At(twoFaults, k[1]));  // a mirror image: no such piece
    EXPECT_FALSE(Point(twoFaults));
}

// The answer was once cut off by a clock: on a busy machine or a slow build the later repairs were never tried.
// Over every third case of the single-mistake table, one thread and eight give the same answer, and it is
// the painted piece alone, as far from solved as the cube it was painted on.
TEST_F(PointAtMistakeTest, TheAnswerDependsOnNeitherThreadsNorTime) {
    const auto table = painting::SingleMistakeTable();
    ASSERT_EQ(table.size(), 28u * 122u);
    std::size_t checked = 0;
    for (std::size_t i = 0; i < table.size(); i += 3) {
        const auto& m = table[i];
        const std::string what = "case " + std::to_string(i) + " (slice turn " + std::to_string(m.base) + ")";
        PointStats oneStats, manyStats, againStats;
        const auto one = PointAtMistake(*tables_, m.painted, CheckCube(m.painted), {}, {.threads = 1, .stats = &oneStats});
        const auto many = PointAtMistake(*tables_, m.painted, CheckCube(m.painted), {}, {.threads = 8, .stats = &manyStats});
        const auto again = PointAtMistake(*tables_, m.painted, CheckCube(m.painted), {}, {.threads = 1, .stats = &againStats});
        ASSERT_TRUE(one && many) << what;
        EXPECT_EQ(one->text, many->text) << what;
        ASSERT_EQ(one->best.size(), many->best.size()) << what;
        for (std::size_t k = 0; k < one->best.size(); ++k) EXPECT_EQ(one->best[k].distance, many->best[k].distance) << what;
        // One thread does the same work each time, node for node.
        EXPECT_EQ(oneStats.nodes, againStats.nodes) << what;
        EXPECT_EQ(oneStats.cut, againStats.cut) << what;

        ASSERT_EQ(one->ties, 1u) << what;
        const PieceRepair& named = one->best[0];
        EXPECT_EQ(static_cast<int>(named.kind), m.kind) << what;
        EXPECT_EQ(named.places, m.places) << what;
        if (m.kind == 0) EXPECT_EQ(named.clockwise, m.clockwise) << what;
        const auto base = solver::Solve(*tables_, named.repaired, {.threads = 1});
        ASSERT_TRUE(base) << what;
        EXPECT_EQ(named.distance, static_cast<int>(base->size())) << what;
        ++checked;
    }
    EXPECT_EQ(checked, (28u * 122u + 2) / 3);
}

// The work is counted in nodes, shared out among the repairs; those whose lower bound lies above the best found
// are not solved at all.
TEST_F(PointAtMistakeTest, TheWorkIsBoundedByNodesAndHopelessRepairsAreCut) {
    const auto table = painting::SingleMistakeTable();
    std::size_t cutSomewhere = 0;
    for (std::size_t i = 0; i < table.size(); i += 17) {
        const auto& m = table[i];
        for (const std::uint64_t budget : {std::uint64_t{20000}, std::uint64_t{300000}}) {
            PointStats stats;
            const auto pointed =
                PointAtMistake(*tables_, m.painted, CheckCube(m.painted), {}, {.nodesPerCheck = budget, .threads = 1, .stats = &stats});
            ASSERT_TRUE(pointed);
            ASSERT_GT(stats.candidates, 0u);
            // Each solve looks at its budget every 64 nodes.
            EXPECT_LE(stats.nodes, budget + 128 * stats.candidates) << i;
            EXPECT_LE(stats.solved + stats.cut, stats.candidates) << i;
            if (m.base > 0) EXPECT_GT(stats.cut, 0u) << "slice turn " << m.base << ", case " << i;
            cutSomewhere += stats.cut > 0;
        }
    }
    EXPECT_GT(cutSomewhere, 0u);
}

// A stop request ends the check with no answer.
TEST_F(PointAtMistakeTest, AStoppedCheckGivesNoAnswer) {
    const auto table = painting::SingleMistakeTable();
    std::stop_source stop;
    stop.request_stop();
    const auto& m = table[122 * 5 + 40];
    EXPECT_FALSE(PointAtMistake(*tables_, m.painted, CheckCube(m.painted), stop.get_token(), {.threads = 1}));
}

}  // namespace
