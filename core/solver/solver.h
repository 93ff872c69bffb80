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

struct SolveOptions {
    int maxLength = 20;                          // done as soon as a solution this short is found
    std::chrono::microseconds budget{10000};     // then the shortest found; never one above 20 moves
    int threads = 0;                             // 0: all cores
};

// Face moves that solve the cube (empty if it is solved); none for stickers that
// are no reachable cube, or when stopped.
std::optional<std::vector<LayerMove>> Solve(const Tables& tables, const CubeFaces& cube, const SolveOptions& options,
                                            std::stop_token stop = {});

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
