// Solving the cube in at most 20 face turns (two-phase search), and uniformly random states and their scrambles.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/cube.h"
#include "core/face_turns.h"

namespace solver {

struct Progress {
    double fraction;
};

class Tables;  // immutable once built, shareable across threads

// Loads the cache file from cacheDir or builds the tables (and writes the file); reports progress 0..1;
// null if stopped.
std::shared_ptr<const Tables> LoadOrBuildTables(const std::filesystem::path& cacheDir,
                                                std::function<void(double)> progress, std::stop_token stop);
// $XDG_CACHE_HOME/vardel-cube, else ~/.cache/vardel-cube (the user database's
// home folder when HOME is unset); empty when there is none: then no cache.
std::filesystem::path DefaultCacheDir();
// The cache file's name inside the cache folder.
std::filesystem::path TablesFile(const std::filesystem::path& cacheDir);

// What one solve did: counts that compare search effort on any machine and any load.
struct SolveStats {
    std::uint64_t nodes = 0;          // phase-1 and phase-2 nodes visited
    std::uint64_t phase1Nodes = 0;
    std::uint64_t lookups = 0;        // entries read from the big phase-1 pruning table
    int startPoints = 0;              // distinct start points searched, of the six (the others mirror one of them)
    int firstMoves = 0;               // first moves searched from those, of 18 each (the others mirror one of them)
    bool overBudget = false;          // the budget ran out before any solution of at most 20 moves
};

struct SolveOptions {
    int maxLength = 20;                          // done as soon as a solution this short is found
    std::chrono::microseconds budget{10000};     // then the shortest found; never one above 20 moves
    int threads = 0;                             // 0: all cores
    // When not 0, the budget is this many nodes instead of the time: the same effort on any machine.
    std::uint64_t nodeBudget = 0;
    // Called once, on a search thread, when the budget has run out and no solution of at most
    // 20 moves is known yet; the search goes on until it finds one (or is stopped).
    std::function<void()> overBudget{};
    // The budget is the end even with no solution of at most 20 moves yet: then none is given.
    bool endAtBudget = false;
    SolveStats* stats = nullptr;                 // filled in when given
};

// Face moves that solve the cube (empty if it is solved); none for stickers that
// are no reachable cube, or when stopped.
std::optional<std::vector<LayerMove>> Solve(const Tables& tables, const CubeFaces& cube, const SolveOptions& options,
                                            std::stop_token stop = {});

// At most the fewest face turns that solve the cube: the farthest of its distances to the three axes'
// phase-1 subgroups, of the state and of its inverse (every solution passes through each of them).
// None for stickers that are no reachable cube.
std::optional<int> DistanceLowerBound(const Tables& tables, const CubeFaces& cube);

// Uniformly random reachable states from a seeded generator of their own.
class RandomStateDraw {
public:
    explicit RandomStateDraw(std::uint64_t seed = 1);
    CubeFaces next();
    std::uint64_t below(std::uint64_t n);  // uniform in 0..n - 1

private:
    std::uint64_t nextWord();
    std::array<std::uint64_t, 4> state_{};
};

// At most 20 face turns that take the solved cube to a uniformly random state
// (the random state solved, the solution inverted); states within one move of
// solved are drawn again.
std::vector<LayerMove> RandomStateScramble(const Tables& tables, RandomStateDraw& draw);

// "R", "U2", "F'".
std::string SolverMoveText(LayerMove move);
// The moves separated by single spaces: "R U2 F'"; empty for none.
std::string SolverMovesText(const std::vector<LayerMove>& moves);

}  // namespace solver
