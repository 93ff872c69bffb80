// Uniformly random reachable states, their scrambles, and move notation for the solver's moves.
#include <utility>

#include "core/notation.h"
#include "core/solver/cubie.h"
#include "core/solver/solver.h"

namespace solver {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

RandomStateDraw::RandomStateDraw(std::uint64_t seed) {
    for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**.
std::uint64_t RandomStateDraw::nextWord() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

std::uint64_t RandomStateDraw::below(std::uint64_t n) {
    // Rejecting the top partial range keeps every value equally likely.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
    for (;;) {
        const std::uint64_t w = nextWord();
        if (w < limit) return w % n;
    }
}

CubeFaces RandomStateDraw::next() {
    CubieCube c;
    for (std::size_t i = kCornerCount - 1; i > 0; --i) std::swap(c.cp[i], c.cp[below(i + 1)]);
    for (std::size_t i = kEdgeCount - 1; i > 0; --i) std::swap(c.ep[i], c.ep[below(i + 1)]);
    // Swapping two edges pairs each odd edge order with one even one, so the result stays uniform.
    if (Parity(c.cp) != Parity(c.ep)) std::swap(c.ep[10], c.ep[11]);
    SetTwist(c, static_cast<int>(below(kTwistCount)));
    SetFlip(c, static_cast<int>(below(kFlipCount)));
    return FacesFromCubie(c);
}

std::vector<LayerMove> RandomStateScramble(const Tables& tables, RandomStateDraw& draw) {
    for (;;) {
        const CubeFaces state = draw.next();
        const CubieCube c = *CubieFromFaces(state);
        bool near = c == CubieCube{};
        for (int m = 0; m < kMoveCount && !near; ++m) near = c == MoveCube(m);
        if (near) continue;
        // One thread: the first solution found is then always the same, so the scramble is reproducible.
        auto solution = Solve(tables, state, SolveOptions{.threads = 1});
        if (!solution) continue;
        std::vector<LayerMove> scramble;
        for (auto it = solution->rbegin(); it != solution->rend(); ++it) scramble.push_back({it->layer, 4 - it->quarters});
        return scramble;
    }
}

std::string SolverMoveText(LayerMove move) {
    return MoveText(Move{MoveKind::Layer, move.layer, static_cast<std::uint8_t>(move.quarters)});
}

}  // namespace solver

namespace solver {

std::string SolverMovesText(const std::vector<LayerMove>& moves) {
    std::string text;
    for (const LayerMove& m : moves) {
        if (!text.empty()) text += ' ';
        text += SolverMoveText(m);
    }
    return text;
}

}  // namespace solver
