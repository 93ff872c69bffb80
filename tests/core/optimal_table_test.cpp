// The optimal search's large table: its build on the reduced shape (flip and slice order without the
// twist) against a plain breadth-first search, its indexing of conjugate states, and its cache file:
// refused when damaged or foreign and built again. The full table (845 MB, minutes) is never built here.
#include "core/solver/optimal_table.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <functional>

#include "core/solver/cubie.h"
#include "core/solver_tables_fixture.h"

namespace {

using namespace solver;
using Shape = OptimalTable::Shape;

class OptimalTableTest : public SolverTables {};

// Every flip and slice order, 24 M states, from solved by the raw move tables without symmetries.
std::vector<std::uint8_t> FlipSliceOrderDistances(const Tables& t) {
    std::vector<std::uint8_t> d(std::size_t{kSliceSortedCount} * kFlipCount, 0xFF);
    d[0] = 0;
    for (int depth = 0;; ++depth) {
        bool added = false;
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (d[i] != depth) continue;
            const int ss = static_cast<int>(i / kFlipCount), flip = static_cast<int>(i % kFlipCount);
            for (int m = 0; m < kMoveCount; ++m) {
                const std::size_t j = std::size_t{t.sliceSortedMove[ss * kMoveCount + m]} * kFlipCount + t.flipMove[flip * kMoveCount + m];
                if (d[j] == 0xFF) d[j] = static_cast<std::uint8_t>(depth + 1), added = true;
            }
        }
        if (!added) return d;
    }
}

TEST_F(OptimalTableTest, ReducedTableHoldsTheBreadthFirstDistances) {
    std::vector<double> progress;
    const auto table = OptimalTable::Build(T(), Shape::Reduced, [&](double f) { progress.push_back(f); });
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->Mapped());
    const auto want = FlipSliceOrderDistances(T());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const int ss = static_cast<int>(i / kFlipCount), flip = static_cast<int>(i % kFlipCount);
        ASSERT_NE(want[i], 0xFF);
        wrong += table->Entry(table->Index(T(), 0, flip, ss)) != want[i] % 3;
    }
    EXPECT_EQ(wrong, 0u);
    for (std::size_t i = 0; i < want.size(); i += 9973) {
        const int ss = static_cast<int>(i / kFlipCount), flip = static_cast<int>(i % kFlipCount);
        ASSERT_EQ(table->Distance(T(), 0, flip, ss), want[i]) << "flip " << flip << " slice " << ss;
    }
    EXPECT_TRUE(table->ContentLooksRight(T()));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
}

// The full table keeps one entry for a state and its conjugates, or entries that its class's
// stabiliser makes the same (and that its build sets together): the conjugates' indices lie in one row
// class, each reached from the state's by a symmetry keeping the representative.
TEST_F(OptimalTableTest, ConjugateStatesShareAnEntryOrTheStabilisersOrbit) {
    const auto reduced = OptimalTable::Build(T(), Shape::Reduced);
    ASSERT_TRUE(reduced);
    RandomStateDraw draw(39);
    const auto fullIndex = [&](const CubieCube& c) {
        // The reduced table's row with the twist conjugated alike: the full table's index.
        const int fs = SliceSorted(c) / kSlicePermCount * kFlipCount + Flip(c);
        return reduced->Index(T(), 0, Flip(c), SliceSorted(c)) * kTwistCount +
               T().twistConj[Twist(c) * kSymCount + T().flipSliceSym[fs]];
    };
    for (int i = 0; i < 300; ++i) {
        const CubieCube c = *CubieFromFaces(draw.next());
        const std::uint64_t mine = fullIndex(c);
        const std::uint64_t cls = mine / kTwistCount / kSlicePermCount;
        // The orbit of the entry under the representative's stabiliser.
        std::vector<std::uint64_t> orbit;
        CubieCube rep;
        SetFlip(rep, static_cast<int>(T().flipSliceRep[cls] % kFlipCount));
        SetSliceSorted(rep, static_cast<int>(T().flipSliceRep[cls] / kFlipCount) * kSlicePermCount +
                                static_cast<int>(mine / kTwistCount % kSlicePermCount));
        SetTwist(rep, static_cast<int>(mine % kTwistCount));
        for (unsigned stab = T().flipSliceStab[cls]; stab; stab &= stab - 1)
            orbit.push_back(fullIndex(Conjugate(rep, std::countr_zero(stab))));
        for (int s = 0; s < kSymCount; ++s) {
            const std::uint64_t other = fullIndex(Conjugate(c, s));
            EXPECT_NE(std::find(orbit.begin(), orbit.end(), other), orbit.end()) << "state " << i << " symmetry " << s;
        }
    }
}

std::uint64_t FileSize(const std::filesystem::path& f) { return std::filesystem::file_size(f); }

void Damage(const std::filesystem::path& f, std::uint64_t at) {
    std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
    s.seekg(static_cast<std::streamoff>(at));
    char c = 0;
    s.read(&c, 1);
    c = static_cast<char>(c ^ 0x10);
    s.seekp(static_cast<std::streamoff>(at));
    s.write(&c, 1);
}

TEST_F(OptimalTableTest, ADamagedOrForeignCacheFileIsRefusedAndBuiltAgain) {
    const std::filesystem::path dir = scratch_ / "optimal-cache";
    const auto first = LoadOrBuildOptimalTable(dir, T(), Shape::Reduced);
    ASSERT_TRUE(first);
    const std::filesystem::path file = OptimalTableFile(dir, Shape::Reduced);
    const std::uint64_t size = FileSize(file);
    EXPECT_EQ(size, OptimalTable::kHeaderBytes + OptimalTable::PayloadBytes(Shape::Reduced));
    EXPECT_TRUE(first->Mapped()) << "a table written to the cache is used from its file";
    const auto loaded = LoadOptimalTable(dir, T(), Shape::Reduced);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->Mapped());

    struct Case {
        const char* name;
        std::function<void()> harm;
    };
    const Case cases[]{
        {"ChangedEntry", [&] { Damage(file, size - 100); }},
        {"ChangedHeader", [&] { Damage(file, 8); }},  // the version
        {"Truncated", [&] { std::filesystem::resize_file(file, size - 8); }},
        {"Longer", [&] { std::filesystem::resize_file(file, size + 4096); }},
        {"Empty", [&] { std::filesystem::resize_file(file, 0); }},
        {"AFolder", [&] { std::filesystem::remove(file), std::filesystem::create_directory(file); }},
        {"OtherShape", [&] { Damage(file, 12); }},
    };
    // A small file under the full table's name: refused without building the full table.
    std::ofstream(OptimalTableFile(dir, Shape::Full)) << "not a table";
    EXPECT_FALSE(LoadOptimalTable(dir, T(), Shape::Full));
    for (const Case& c : cases) {
        c.harm();
        EXPECT_FALSE(LoadOptimalTable(dir, T(), Shape::Reduced)) << c.name;
        const auto again = LoadOrBuildOptimalTable(dir, T(), Shape::Reduced);
        ASSERT_TRUE(again) << c.name;
        EXPECT_TRUE(again->ContentLooksRight(T())) << c.name;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << c.name;
        EXPECT_EQ(FileSize(file), size) << c.name;
        EXPECT_TRUE(LoadOptimalTable(dir, T(), Shape::Reduced)) << c.name << ": the file built again loads";
    }
}

TEST_F(OptimalTableTest, AStoppedBuildGivesNoTable) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(OptimalTable::Build(T(), Shape::Reduced, {}, stop.get_token()));
    const std::filesystem::path dir = scratch_ / "optimal-stopped";
    EXPECT_FALSE(LoadOrBuildOptimalTable(dir, T(), Shape::Reduced, {}, stop.get_token()));
    EXPECT_FALSE(std::filesystem::exists(OptimalTableFile(dir, Shape::Reduced)));
}

}  // namespace
