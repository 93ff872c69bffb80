// Background workers end soon after their stop request: the first plan of a method, which builds its search
// tables, looks at the request every few hundred units of work, and a stopped build is taken up again later.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/methods/face_moves.h"
#include "core/methods/plan.h"
#include "core/methods/stages.h"
#include "core/solver/cubie.h"
#include "core/solver/solver.h"
#include "core/stop_poll.h"
#include "tests/core/painting_mistakes.h"

namespace {

// What the workers did between their looks, gathered from every thread.
struct Looks {
    std::mutex mutex;
    std::vector<std::uint64_t> units;  // at each look, the units its worker had done by then
    std::atomic<int> count{0}, afterStop{0};
    std::atomic<int> stopAt{-1};
    std::stop_source source;
};
Looks* looks = nullptr;

void Watch(std::uint64_t units) {
    Looks& l = *looks;
    {
        const std::lock_guard lock(l.mutex);
        l.units.push_back(units);
    }
    if (l.source.stop_requested()) l.afterStop.fetch_add(1);
    if (l.count.fetch_add(1) + 1 == l.stopAt.load()) l.source.request_stop();
}

class FirstPlan : public testing::TestWithParam<methods::Method> {
protected:
    void SetUp() override {
        looks = &looks_;
        StopPoll::Watch().store(Watch);
    }
    void TearDown() override {
        StopPoll::Watch().store(nullptr);
        looks = nullptr;
    }
    Looks looks_;
};

// A change of the cube while the CFOP tables were being built once waited for the whole build (about 170 ms):
// the build did not look at its stop request.
TEST_P(FirstPlan, LooksAtItsStopRequestWhileTheTablesAreBuilt) {
    std::mt19937 rng(7);
    const CubeFaces cube = painting::Scrambled(rng);
    looks_.stopAt = 40;
    const auto stopped = methods::PlanSolution(GetParam(), cube, looks_.source.get_token());
    if (looks_.count.load() < 40) GTEST_SKIP() << "the tables were built already in this process";
    EXPECT_FALSE(stopped);
    // Each worker sees the request at its next look and ends: one look more each at most.
    EXPECT_LE(looks_.afterStop.load(), static_cast<int>(std::thread::hardware_concurrency()));

    // Unstopped, the next plan finishes the tables and reaches every stage's goal.
    looks_.stopAt = -1;
    const auto plan = methods::PlanSolution(GetParam(), cube);
    ASSERT_TRUE(plan);
    auto c = *solver::CubieFromFaces(cube);
    for (const auto& stage : plan->stages) {
        for (const auto& step : stage.steps) methods::Apply(c, step.moves);
        EXPECT_TRUE(methods::StageGoalReached(GetParam(), stage.stage, c)) << stage.stage;
    }
    EXPECT_EQ(c, solver::CubieCube{});
}

// Stopped before it starts, a plan ends at its first look.
TEST_P(FirstPlan, StoppedBeforeItStartsEndsAtOnce) {
    std::mt19937 rng(8);
    const CubeFaces cube = painting::Scrambled(rng);
    looks_.source.request_stop();
    EXPECT_FALSE(methods::PlanSolution(GetParam(), cube, looks_.source.get_token()));
    const std::lock_guard lock(looks_.mutex);
    for (std::uint64_t u : looks_.units) EXPECT_LE(u, 1u);
}

INSTANTIATE_TEST_SUITE_P(Methods, FirstPlan, testing::Values(methods::Method::Beginner, methods::Method::Cfop),
                         [](const auto& info) { return info.param == methods::Method::Beginner ? "Beginner" : "Cfop"; });

}  // namespace
