// Two-phase search: phase 1 into <U, D, R2, L2, F2, B2>, phase 2 to solved, from six start points on worker threads.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "core/solver/solver.h"
#include "core/solver/tables.h"

namespace solver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNoSolution = 21;  // bound on lengths: only shorter solutions are taken
constexpr int kMaxDepth = 32;

// [parent distance mod 3][child entry]: how the exact distance changes (entries
// hold distance mod 3, and a move changes the distance by at most one).
constexpr int kDelta[3][4] = {{0, 1, -1, 0}, {-1, 0, 1, 0}, {1, -1, 0, 0}};

constexpr bool IsPhase2Move(int m) {
    const int f = MoveFace(m);
    return f == 0 || f == 3 || MoveQuarters(m) == 2;
}

struct Shared {
    Shared(const Tables& tables, int max, Clock::time_point end, std::stop_token token)
        : t(tables), maxLength(max), deadline(end), stop(std::move(token)) {}
    const Tables& t;
    int maxLength;
    Clock::time_point deadline;
    std::stop_token stop;
    std::atomic<int> best{kNoSolution};
    std::atomic<bool> done{false};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::vector<LayerMove> solution;
};

struct StartPoint {
    int rotation;
    bool inverse;
    CubieCube cube;
    int twist, flip, slice, distance;
};

class Worker {
public:
    Worker(Shared& shared, std::vector<const StartPoint*> points) : s_(shared), t_(shared.t), points_(std::move(points)) {}

    void Run() {
        int from = kNoSolution;
        for (const StartPoint* p : points_) from = std::min(from, p->distance);
        for (int togo = from; !s_.done.load(std::memory_order_relaxed); ++togo) {
            bool any = false;
            for (const StartPoint* p : points_) {
                if (togo >= s_.best.load(std::memory_order_relaxed)) continue;
                any = true;
                if (togo < p->distance) continue;
                point_ = p;
                Phase1(p->twist, p->flip, p->slice, p->distance, togo, 0);
                if (s_.done.load(std::memory_order_relaxed)) return;
            }
            if (!any) return;
        }
    }

private:
    bool Done() {
        if ((++nodes_ & 255) == 0) {
            if (s_.stop.stop_requested()) {
                s_.stopped = true;
                s_.done = true;
            } else if (s_.best.load(std::memory_order_relaxed) < kNoSolution && Clock::now() >= s_.deadline) {
                s_.done = true;
            }
        }
        return s_.done.load(std::memory_order_relaxed);
    }

    bool Allowed(int m, int depth) const {
        if (depth == 0) return true;
        const int last = MoveFace(path_[depth - 1]), f = MoveFace(m);
        // The same face twice is one move; of two opposite faces, which commute, one order is enough.
        return f != last && f != last - 3;
    }

    void Phase1(int twist, int flip, int slice, int dist, int togo, int depth) {
        if (Done()) return;
        if (togo == 0) {
            // A phase-2 move last would mean a shorter phase 1 reached the subgroup already.
            if (depth == 0 || !IsPhase2Move(path_[depth - 1])) Phase2Start(slice, depth);
            return;
        }
        for (int m = 0; m < kMoveCount; ++m) {
            if (!Allowed(m, depth)) continue;
            const int tw = t_.twistMove[twist * kMoveCount + m];
            const int fl = t_.flipMove[flip * kMoveCount + m];
            const int sl = t_.sliceSortedMove[slice * kMoveCount + m];
            const int d = dist + kDelta[dist % 3][t_.Phase1Value(tw, fl, sl)];
            if (d >= togo) continue;
            path_[depth] = m;
            Phase1(tw, fl, sl, d, togo - 1, depth + 1);
            if (s_.done.load(std::memory_order_relaxed)) return;
        }
    }

    void Phase2Start(int slice, int depth) {
        const int remaining = s_.best.load(std::memory_order_relaxed) - 1 - depth;
        if (remaining < 0) return;
        CubieCube c = point_->cube;
        for (int i = 0; i < depth; ++i) {
            const CubieCube& m = MoveCube(path_[i]);
            CubieCube n;
            for (std::size_t k = 0; k < kCornerCount; ++k) n.cp[k] = c.cp[m.cp[k]];
            for (std::size_t k = 0; k < kEdgeCount; ++k) n.ep[k] = c.ep[m.ep[k]];
            c = n;
        }
        const int corners = Corners(c);
        const int cs = t_.cornerSliceDepth[corners * kSlicePermCount + slice];
        if (cs > remaining) return;
        const int ud = UdEdges(c);
        const int d2 = t_.Phase2Distance(corners, ud);
        for (int togo = std::max(cs, d2); togo <= remaining; ++togo)
            if (Phase2(corners, ud, slice, d2, togo, depth)) return;
    }

    bool Phase2(int corners, int ud, int slice, int dist, int togo, int depth) {
        if (togo == 0) {
            if (corners != 0 || ud != 0 || slice != 0) return false;
            Record(depth);
            return true;
        }
        if (Done()) return false;
        for (int m : kPhase2Moves) {
            if (!Allowed(m, depth)) continue;
            const int c2 = t_.cornersMove[corners * kMoveCount + m];
            const int s2 = t_.sliceSortedMove[slice * kMoveCount + m];
            if (t_.cornerSliceDepth[c2 * kSlicePermCount + s2] >= togo) continue;
            const int u2 = t_.udEdgesMove[ud * kMoveCount + m];
            const int d = dist + kDelta[dist % 3][t_.Phase2Value(c2, u2)];
            if (d >= togo) continue;
            path_[depth] = m;
            if (Phase2(c2, u2, s2, d, togo - 1, depth + 1)) return true;
        }
        return false;
    }

    void Record(int length) {
        std::lock_guard lock(s_.mutex);
        if (length >= s_.best.load()) return;
        std::vector<int> moves(path_.begin(), path_.begin() + length);
        if (point_->inverse) {
            std::reverse(moves.begin(), moves.end());
            for (int& m : moves) m = InverseMove(m);
        }
        s_.solution.clear();
        for (int m : moves) {
            const int r = t_.rotatedMove[static_cast<std::size_t>(point_->rotation)][static_cast<std::size_t>(m)];
            s_.solution.push_back(LayerMove{static_cast<Layer>(MoveFace(r)), MoveQuarters(r)});
        }
        s_.best = length;
        if (length <= s_.maxLength) s_.done = true;
    }

    Shared& s_;
    const Tables& t_;
    std::vector<const StartPoint*> points_;
    const StartPoint* point_ = nullptr;
    std::array<int, kMaxDepth> path_{};
    std::uint32_t nodes_ = 0;
};

}  // namespace

std::optional<std::vector<LayerMove>> Solve(const Tables& tables, const CubeFaces& cube, const SolveOptions& options,
                                            std::stop_token stop) {
    const auto start = Clock::now();
    const auto pieces = CubieFromFaces(cube);
    if (!pieces) return std::nullopt;
    if (*pieces == CubieCube{}) return std::vector<LayerMove>{};

    std::array<StartPoint, 6> points{};
    for (int k = 0; k < 3; ++k) {
        const CubieCube& r = tables.rotation[static_cast<std::size_t>(k)];
        const CubieCube turned = Multiply(Multiply(Inverse(r), *pieces), r);
        for (int inv = 0; inv < 2; ++inv) {
            StartPoint& p = points[static_cast<std::size_t>(2 * k + inv)];
            p.rotation = k;
            p.inverse = inv == 1;
            p.cube = inv ? Inverse(turned) : turned;
            p.twist = Twist(p.cube);
            p.flip = Flip(p.cube);
            p.slice = SliceSorted(p.cube);
            p.distance = tables.Phase1Distance(p.twist, p.flip, p.slice);
        }
    }

    Shared shared(tables, options.maxLength, start + options.budget, stop);
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::clamp(threads, 1, 6);
    std::vector<Worker> workers;
    std::vector<std::vector<const StartPoint*>> share(static_cast<std::size_t>(threads));
    for (std::size_t i = 0; i < points.size(); ++i) share[i % static_cast<std::size_t>(threads)].push_back(&points[i]);
    workers.reserve(static_cast<std::size_t>(threads));
    for (auto& s : share) workers.emplace_back(shared, s);
    {
        std::vector<std::jthread> pool;
        for (std::size_t i = 1; i < workers.size(); ++i) pool.emplace_back([&w = workers[i]] { w.Run(); });
        workers[0].Run();
    }
    if (shared.stopped || shared.best >= kNoSolution) return std::nullopt;
    return std::move(shared.solution);
}

}  // namespace solver
