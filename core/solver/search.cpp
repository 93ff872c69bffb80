// Two-phase search: phase 1 into <U, D, R2, L2, F2, B2>, phase 2 to solved, from six start points on worker threads.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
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

// [face of the last move]: the moves that may follow it. The same face twice is one move; of
// two opposite faces, which commute, one order is enough.
constexpr std::array<std::uint32_t, 6> kAllowedAfter = [] {
    std::array<std::uint32_t, 6> r{};
    for (int last = 0; last < 6; ++last)
        for (int m = 0; m < kMoveCount; ++m)
            if (MoveFace(m) != last && MoveFace(m) != last - 3) r[static_cast<std::size_t>(last)] |= 1u << m;
    return r;
}();

constexpr std::uint32_t kPhase2MoveMask = [] {
    std::uint32_t r = 0;
    for (int m = 0; m < kMoveCount; ++m)
        if (IsPhase2Move(m)) r |= 1u << m;
    return r;
}();

struct Child {
    int move, twist, flip, slice;
    std::uint64_t index;
    int fsClass, fsSym;
};

struct StartPoint {
    int rotation;
    bool inverse;
    bool mirrorsEarlier;  // a symmetry of the U-D axis turns an earlier start point into this one: same search
    CubieCube cube;
    int twist, flip, slice, corners, distance;
};

// Waits while *word holds `seen`, asleep in the kernel: an idle pool costs nothing.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t seen) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}
void FutexWake(std::atomic<std::uint32_t>& word, int count) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

// What the workers of one solve share. Held by each of them: a helper that is still finishing
// its last few nodes when the answer is given ends on its own, after Solve has returned.
struct Shared {
    Shared(const Tables& tables, const SolveOptions& options, Clock::time_point end, std::stop_token token)
        : t(tables), maxLength(options.maxLength), deadline(end), nodeBudget(options.nodeBudget),
          overBudget(options.overBudget), stop(std::move(token)) {}
    const Tables& t;
    int maxLength;
    Clock::time_point deadline;
    std::uint64_t nodeBudget;
    std::function<void()> overBudget;
    std::stop_token stop;
    std::atomic<bool> overBudgetSeen{false};
    std::atomic<int> best{kNoSolution};
    // Read at every node by every worker: a cache line of its own.
    alignas(64) std::atomic<bool> done{false};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    bool closed = false;  // the answer is given: nothing is recorded or told any more (under mutex)
    std::vector<LayerMove> solution;
    std::array<StartPoint, 6> points{};
    int firstLength = 0;
    alignas(64) std::atomic<int> nextTask{0};
    // Added to in steps of 64 nodes: often enough for a node budget, rarely enough to stay off the bus.
    alignas(64) std::atomic<std::uint64_t> nodes{0};
    std::atomic<std::uint64_t> phase1Nodes{0}, lookups{0};
    // Workers still searching (the caller counts as one to the end), helpers that have come in;
    // `changed` counts every change of those or of done, for the caller to sleep on.
    std::atomic<int> active{0}, entered{0};
    std::atomic<std::uint32_t> changed{0};

    void Finish() {
        done.store(true);
        Changed();
    }
    void Changed() {
        changed.fetch_add(1);
        FutexWake(changed, INT_MAX);
    }
};

class Worker {
public:
    explicit Worker(Shared& shared) : s_(shared), t_(shared.t) {}
    explicit Worker(const std::shared_ptr<Shared>& shared) : Worker(*shared) {}

    // Tasks are (phase-1 length, start point, first move), taken in that order by
    // whichever worker is free, so shorter phase-1 lengths come first on any number of threads.
    void Run() {
        Tasks();
        s_.nodes.fetch_add(nodes_ & 63, std::memory_order_relaxed);
        s_.phase1Nodes.fetch_add(phase1Nodes_, std::memory_order_relaxed);
        s_.lookups.fetch_add(lookups_, std::memory_order_relaxed);
    }

private:
    void Tasks() {
        constexpr int kTasksPerLength = 6 * kMoveCount;
        for (;;) {
            if (s_.done.load(std::memory_order_relaxed)) return;
            const int task = s_.nextTask.fetch_add(1, std::memory_order_relaxed);
            const int togo = s_.firstLength + task / kTasksPerLength;
            if (togo >= s_.best.load(std::memory_order_relaxed)) return;
            const StartPoint& p = s_.points[static_cast<std::size_t>(task % kTasksPerLength / kMoveCount)];
            const int first = task % kMoveCount;
            if (togo < p.distance || p.mirrorsEarlier) continue;
            point_ = &p;
            edgesAt_[0] = p.cube.ep;
            valid_ = 0;
            if (togo == 0) {
                if (first == 0) Phase2Start(p.slice, p.corners, 0);
                continue;
            }
            Phase1(p.twist, p.flip, p.slice, p.corners, p.distance, togo, 0, first);
        }
    }

    bool Done() {
        // The clock is cheap next to 64 nodes, and a budget of a few milliseconds wants a close look.
        if ((++nodes_ & 63) == 0) Check();
        return s_.done.load(std::memory_order_relaxed);
    }

    void Check() {
        const std::uint64_t all = s_.nodes.fetch_add(64, std::memory_order_relaxed) + 64;
        if (s_.done.load(std::memory_order_relaxed)) return;
        if (s_.stop.stop_requested()) {
            s_.stopped = true;
            s_.Finish();
            return;
        }
        const bool spent = s_.nodeBudget > 0 ? all >= s_.nodeBudget : Clock::now() >= s_.deadline;
        if (!spent) return;
        if (s_.best.load(std::memory_order_relaxed) < kNoSolution) {
            s_.Finish();
        } else if (!s_.overBudgetSeen.load(std::memory_order_relaxed)) {
            // Told under the lock, so never after the answer is given.
            std::lock_guard lock(s_.mutex);
            if (!s_.closed && !s_.overBudgetSeen.exchange(true) && s_.overBudget) s_.overBudget();
        }
    }

    bool Allowed(int m, int depth) const {
        if (depth == 0) return true;
        const int last = MoveFace(path_[depth - 1]), f = MoveFace(m);
        // The same face twice is one move; of two opposite faces, which commute, one order is enough.
        return f != last && f != last - 3;
    }

    // `only`: the one move tried at the root, or -1 for all.
    void Phase1(int twist, int flip, int slice, int corners, int dist, int togo, int depth, int only) {
        const int fs = slice / kSlicePermCount * kFlipCount + flip;
        Phase1(twist, flip, slice, Tables::PackCorners(corners), dist, togo, depth, t_.flipSliceClass[fs], t_.flipSliceSym[fs],
               only);
    }

    // The corner order rides along for phase 2, packed (`cp`). Far from the subgroup the flip-slice
    // class and its symmetry ride along too (their line asked for by the parent); near it they are
    // not needed and left 0.
    void Phase1(int twist, int flip, int slice, std::uint64_t cp, int dist, int togo, int depth, int fsClass, int fsSym,
                int only = -1) {
        if (Done()) return;
        ++phase1Nodes_;
        if (togo == 0) {
            // Only an already solved phase 1 arrives here; deeper ones end at togo 1. Damaged
            // tables could send any other state: phase 2 is defined inside the subgroup only.
            if (twist == 0 && flip == 0 && slice < kSlicePermCount) Phase2Start(slice, Tables::RankPacked(cp), depth);
            return;
        }
        if (togo <= Tables::kNearDepth) {
            // This state was let in as within togo moves of the subgroup: its own entry in that set
            // says which moves go one nearer, so no child needs a look of its own.
            std::uint32_t moves = t_.NearDownMoves(togo, twist, flip, slice / kSlicePermCount);
            if (only >= 0) moves &= 1u << only;
            if (depth > 0) moves &= kAllowedAfter[static_cast<std::size_t>(MoveFace(path_[depth - 1]))];
            // A phase-2 move last would mean a shorter phase 1 reached the subgroup already; R, F, L, B quarter turns remain.
            std::array<int, kMoveCount> corners;
            if (togo == 1) {
                moves &= ~kPhase2MoveMask;
                // Phase 2 starts with the corner order's class and symmetry: ask for all of them before waiting on one.
                for (std::uint32_t ms = moves; ms != 0; ms &= ms - 1) {
                    const int m = std::countr_zero(ms);
                    corners[static_cast<std::size_t>(m)] = Tables::RankPacked(t_.TurnCorners(cp, m));
                    __builtin_prefetch(t_.cornerClass + corners[static_cast<std::size_t>(m)]);
                    __builtin_prefetch(t_.cornerSym + corners[static_cast<std::size_t>(m)]);
                }
            }
            // How far the phase-2 bounds lay beyond the room after the quarter turn of each face.
            std::array<int, 6> beyond{};
            for (; moves != 0; moves &= moves - 1) {
                const int m = std::countr_zero(moves);
                // The quarter turn the other way ends in the state one half turn (a phase-2 move) from the
                // first, whose distances differ by at most one: two beyond there is still one beyond here.
                if (togo == 1 && m % 3 == 2 && beyond[static_cast<std::size_t>(MoveFace(m))] >= 2) continue;
                const int sl = t_.SliceMove(slice, m);
                SetPath(depth, m);
                if (togo == 1)
                    beyond[static_cast<std::size_t>(MoveFace(m))] =
                        Phase2Start(sl, corners[static_cast<std::size_t>(m)], depth + 1);
                else
                    Phase1(t_.twistMove[twist * kMoveCount + m], t_.flipMove[flip * kMoveCount + m], sl, t_.TurnCorners(cp, m),
                           togo - 1, togo - 1, depth + 1, 0, 0);
                if (s_.done.load(std::memory_order_relaxed)) return;
            }
            return;
        }
        if (togo == Tables::kNearDepth + 1) {
            // Children must be within togo - 1 moves of the subgroup: a few thousand states, no big table needed.
            // Their slots in that set are asked for before the first is read.
            std::array<Child, kMoveCount> children;
            int n = 0;
            for (int m = 0; m < kMoveCount; ++m) {
                if ((only >= 0 && m != only) || !Allowed(m, depth)) continue;
                Child& c = children[static_cast<std::size_t>(n)];
                c.move = m;
                c.twist = t_.twistMove[twist * kMoveCount + m];
                c.flip = t_.flipMove[flip * kMoveCount + m];
                c.slice = t_.SliceMove(slice, m);
                if (!t_.NearCandidate(togo - 1, c.twist, c.flip)) continue;
                t_.PrefetchNear(togo - 1, Tables::NearKey(c.twist, c.flip, c.slice / kSlicePermCount));
                ++n;
            }
            for (int i = 0; i < n; ++i) {
                const Child& c = children[static_cast<std::size_t>(i)];
                // Its twist and flip have passed already; only its key is looked for.
                const Tables::KeySet& near = t_.nearSubgroup[static_cast<std::size_t>(togo - 1)];
                if (!near.Contains(Tables::NearKey(c.twist, c.flip, c.slice / kSlicePermCount))) continue;
                SetPath(depth, c.move);
                // Below here no distance is read, only the near states.
                Phase1(c.twist, c.flip, c.slice, t_.TurnCorners(cp, c.move), togo - 1, togo - 1, depth + 1, 0, 0);
                if (s_.done.load(std::memory_order_relaxed)) return;
            }
            return;
        }
        // Each child's class, symmetry and flip-slice bound come from this state's class line, under
        // the move as the class's representative sees it. The pruning table is bigger than the caches:
        // every child's entry is asked for before any is read, and so is the class line of each child
        // that will read the big table itself. The twist-slice bound is not read: the line it costs each
        // child took longer than the few lookups it saved (about 2 of 11 at a node).
        const std::uint8_t* row = t_.FlipSliceRow(fsClass);
        const auto& conj = t_.symMove[static_cast<std::size_t>(fsSym)];
        const auto& product = t_.symProduct[static_cast<std::size_t>(fsSym)];
        const bool rowsAhead = togo - 1 > Tables::kNearDepth + 1;
        std::array<Child, kMoveCount> children;
        int n = 0;
        for (int m = 0; m < kMoveCount; ++m) {
            if ((only >= 0 && m != only) || !Allowed(m, depth)) continue;
            const std::uint32_t e = Tables::RowEntry(row, conj[static_cast<std::size_t>(m)]);
            if (static_cast<int>(e >> 20) >= togo) continue;
            Child& c = children[static_cast<std::size_t>(n++)];
            c.move = m;
            c.twist = t_.twistMove[twist * kMoveCount + m];
            c.fsClass = static_cast<int>(e & 0xFFFF);
            c.fsSym = product[(e >> 16) & 15];
            c.index = std::uint64_t(c.fsClass) * kTwistCount + t_.twistConj[c.twist * kSymCount + c.fsSym];
            __builtin_prefetch(t_.phase1Prune + (c.index >> 4));
            if (rowsAhead) __builtin_prefetch(t_.FlipSliceRow(c.fsClass));
        }
        lookups_ += static_cast<std::uint32_t>(n);
        for (int i = 0; i < n; ++i) {
            const Child& c = children[static_cast<std::size_t>(i)];
            // Never below 0, whatever the table says: a damaged one must not index outside kDelta.
            const int d = std::max(0, dist + kDelta[dist % 3][Tables::Entry(t_.phase1Prune, c.index)]);
            if (d >= togo) continue;
            SetPath(depth, c.move);
            Phase1(c.twist, t_.flipMove[flip * kMoveCount + c.move], t_.SliceMove(slice, c.move),
                   t_.TurnCorners(cp, c.move), d, togo - 1, depth + 1, c.fsClass, c.fsSym);
            if (s_.done.load(std::memory_order_relaxed)) return;
        }
    }

    // How far the first failing bound lay beyond the room left (0 if phase 2 was searched).
    int Phase2Start(int slice, int corners, int depth) {
        const int remaining = s_.best.load(std::memory_order_relaxed) - 1 - depth;
        if (remaining < 0) return 0;
        const int cs = t_.CornerSliceBound(corners, slice);
        if (cs > remaining) return cs - remaining;
        // Siblings share all but their last moves: the edges are turned on from the deepest state still valid.
        const auto end = static_cast<std::size_t>(depth);
        for (; valid_ < end; ++valid_) {
            const auto& move = t_.moveEdges[static_cast<std::size_t>(path_[valid_])];
            for (std::size_t k = 0; k < kEdgeCount; ++k) edgesAt_[valid_ + 1][k] = edgesAt_[valid_][move[k]];
        }
        std::uint64_t udPacked;
        std::memcpy(&udPacked, edgesAt_[end].data(), sizeof udPacked);
        const int ud = Tables::RankPacked(udPacked);
        // Both lie far apart in big tables: the second is asked for before the first is read.
        const std::uint64_t index = t_.Phase2IndexPacked(corners, udPacked);
        __builtin_prefetch(t_.phase2Prune + (index >> 3));
        const int es = t_.edgeSliceDepth[ud * kSlicePermCount + slice];
        if (es > remaining) return es - remaining;
        const int d2 = Tables::Nibble(t_.phase2Prune, index);
        if (d2 > remaining) return d2 - remaining;
        for (int togo = std::max(cs, d2); togo <= remaining; ++togo)
            if (Phase2(corners, ud, slice, togo, depth)) break;
        return 0;
    }

    bool Phase2(int corners, int ud, int slice, int togo, int depth) {
        if (togo == 0) {
            if (corners != 0 || ud != 0 || slice != 0) return false;
            Record(depth);
            return true;
        }
        if (Done()) return false;
        for (int m : kPhase2Moves) {
            if (!Allowed(m, depth)) continue;
            const int c2 = t_.cornersMove[corners * kMoveCount + m];
            const int s2 = t_.SliceMove(slice, m);
            if (t_.cornerSliceDepth[c2 * kSlicePermCount + s2] >= togo) continue;
            const int u2 = t_.udEdgesMove[ud * kMoveCount + m];
            if (t_.edgeSliceDepth[u2 * kSlicePermCount + s2] >= togo || t_.Phase2Bound(c2, u2) >= togo) continue;
            SetPath(depth, m);
            if (Phase2(c2, u2, s2, togo - 1, depth + 1)) return true;
        }
        return false;
    }

    void Record(int length) {
        std::lock_guard lock(s_.mutex);
        if (s_.closed || length >= s_.best.load()) return;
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
        if (length <= s_.maxLength) s_.Finish();
    }

    void SetPath(int depth, int move) {
        const auto at = static_cast<std::size_t>(depth) % kMaxDepth;
        path_[at] = move;
        valid_ = std::min(valid_, at);
    }

    Shared& s_;
    const Tables& t_;
    const StartPoint* point_ = nullptr;
    std::array<int, kMaxDepth> path_{};
    // The edges after path_[0..i), valid for i <= valid_.
    std::array<std::array<std::uint8_t, kEdgeCount>, kMaxDepth> edgesAt_{};
    std::size_t valid_ = 0;
    std::uint32_t nodes_ = 0;
    std::uint64_t phase1Nodes_ = 0, lookups_ = 0;
};

// Threads kept between solves: starting a dozen threads costs more than a typical solve.
// They are started as solves ask for them, and between solves they sleep.
class SearchPool {
public:
    // One solve's job and its places: a thread takes a place before it runs the job.
    struct Ticket {
        Ticket(std::function<void()> f, int places) : job(std::move(f)), open(places) {}
        std::function<void()> job;
        std::atomic<int> open;
    };

    static SearchPool& Instance() {
        static SearchPool pool;
        return pool;
    }

    // Hands the job to up to `helpers` pool threads and returns at once.
    std::shared_ptr<Ticket> Start(int helpers, std::function<void()> job) {
        auto ticket = std::make_shared<Ticket>(std::move(job), std::min(helpers, kMaxHelpers));
        std::lock_guard lock(mutex_);
        // A new thread waits for the generation after this one, as the others do.
        const std::uint32_t now = generation_.load(std::memory_order_relaxed);
        while (static_cast<int>(threads_.size()) < ticket->open.load()) threads_.emplace_back([this, now] { Loop(now); });
        current_ = ticket;
        generation_.fetch_add(1, std::memory_order_release);
        // Only as many as asked for wake; the others sleep on.
        FutexWake(generation_, ticket->open.load());
        return ticket;
    }

    // No thread takes a place from now on; the number of places nobody took.
    static int Close(Ticket& ticket) { return std::max(0, ticket.open.exchange(0)); }

    ~SearchPool() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        generation_.fetch_add(1, std::memory_order_release);
        FutexWake(generation_, INT_MAX);
    }

private:
    static constexpr int kMaxHelpers = 255;

    void Loop(std::uint32_t seen) {
        for (;;) {
            // Woken without a place (others took them all), or spuriously: sleep again.
            for (std::uint32_t g; (g = generation_.load(std::memory_order_acquire)) == seen;) FutexWait(generation_, g);
            seen = generation_.load(std::memory_order_acquire);
            std::shared_ptr<Ticket> ticket;
            {
                std::lock_guard lock(mutex_);
                if (quit_) return;
                ticket = current_;
            }
            if (ticket && ticket->open.fetch_sub(1, std::memory_order_acq_rel) > 0) ticket->job();
        }
    }

    std::mutex mutex_;  // the threads, the current ticket, quitting
    std::shared_ptr<Ticket> current_;
    bool quit_ = false;
    alignas(64) std::atomic<std::uint32_t> generation_{0};
    std::vector<std::jthread> threads_;
};

}  // namespace

// Whether a symmetry S of the U-D axis gives b = S⁻¹ · a · S. Such start points have the same
// phase-1 and phase-2 distances everywhere, and their searches find the same solutions turned.
bool MirrorEachOther(const Tables& t, const StartPoint& a, const StartPoint& b) {
    if (a.distance != b.distance || t.cornerClass[a.corners] != t.cornerClass[b.corners]) return false;
    const auto fs = [](const StartPoint& p) { return p.slice / kSlicePermCount * kFlipCount + p.flip; };
    if (t.flipSliceClass[fs(a)] != t.flipSliceClass[fs(b)]) return false;
    for (int s = 0; s < kSymCount; ++s)
        if (Conjugate(a.cube, s) == b.cube) return true;
    return false;
}

std::optional<std::vector<LayerMove>> Solve(const Tables& tables, const CubeFaces& cube, const SolveOptions& options,
                                            std::stop_token stop) {
    const auto start = Clock::now();
    if (options.stats) *options.stats = SolveStats{};
    const auto pieces = CubieFromFaces(cube);
    if (!pieces) return std::nullopt;
    if (*pieces == CubieCube{}) return std::vector<LayerMove>{};

    const auto held = std::make_shared<Shared>(tables, options, start + options.budget, stop);
    Shared& shared = *held;
    shared.firstLength = kNoSolution;
    int distinct = 0;
    for (int k = 0; k < 3; ++k) {
        const CubieCube& r = tables.rotation[static_cast<std::size_t>(k)];
        const CubieCube turned = Multiply(Multiply(Inverse(r), *pieces), r);
        for (int inv = 0; inv < 2; ++inv) {
            const std::size_t i = static_cast<std::size_t>(2 * k + inv);
            StartPoint& p = shared.points[i];
            p.rotation = k;
            p.inverse = inv == 1;
            p.cube = inv ? Inverse(turned) : turned;
            p.twist = Twist(p.cube);
            p.flip = Flip(p.cube);
            p.slice = SliceSorted(p.cube);
            p.corners = Corners(p.cube);
            p.distance = tables.Phase1Distance(p.twist, p.flip, p.slice);
            p.mirrorsEarlier = false;
            for (std::size_t j = 0; j < i && !p.mirrorsEarlier; ++j)
                p.mirrorsEarlier = !shared.points[j].mirrorsEarlier && MirrorEachOther(tables, shared.points[j], p);
            distinct += !p.mirrorsEarlier;
            shared.firstLength = std::min(shared.firstLength, p.distance);
        }
    }

    // The pool gives at most 255 helpers.
    const int threads = std::min(
        256, options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    shared.active.store(threads);
    if (threads == 1) {
        Worker(shared).Run();
    } else {
        const auto ticket = SearchPool::Instance().Start(threads - 1, [held] {
            // Counted in before anything else: the caller gives its answer only after every helper
            // that took a place is in (and so holds the tables) or has left.
            held->t.searchers.fetch_add(1);
            held->entered.fetch_add(1);
            held->Changed();
            if (!held->done.load()) Worker(held).Run();
            held->t.searchers.fetch_sub(1);
            held->active.fetch_sub(1);
            held->Changed();
        });
        Worker(shared).Run();
        // The caller's tasks ran out or the search is done: a helper coming now would find nothing to do.
        const int places = threads - 1, unclaimed = SearchPool::Close(*ticket);
        shared.active.fetch_sub(unclaimed);
        shared.entered.fetch_add(unclaimed);
        // The answer is there once every helper has left, or once a worker says done and every
        // helper that took a place is in (and so holds the tables): those still finishing their
        // last nodes, or late to wake, end on their own.
        for (;;) {
            const std::uint32_t seen = shared.changed.load();
            if (shared.active.load() == 1) break;
            if (shared.done.load() && shared.entered.load() == places) break;
            FutexWait(shared.changed, seen);
        }
    }
    std::vector<LayerMove> solution;
    {
        std::lock_guard lock(shared.mutex);
        shared.closed = true;
        solution = shared.solution;
    }
    if (options.stats) {
        options.stats->nodes = shared.nodes.load();
        options.stats->phase1Nodes = shared.phase1Nodes.load();
        options.stats->lookups = shared.lookups.load();
        options.stats->startPoints = distinct;
        options.stats->overBudget = shared.overBudgetSeen.load();
    }
    if (shared.stopped.load() || solution.empty()) return std::nullopt;
    // Checked on the pieces: whatever the tables hold, no wrong solution leaves here.
    CubieCube check = *pieces;
    for (const LayerMove& m : solution) check = Multiply(check, MoveCube(static_cast<int>(m.layer) * 3 + m.quarters - 1));
    if (check != CubieCube{} || solution.size() > 20) return std::nullopt;
    return solution;
}

}  // namespace solver
