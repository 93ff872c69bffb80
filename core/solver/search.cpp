// Two-phase search: phase 1 into <U, D, R2, L2, F2, B2>, phase 2 to solved, from six start points on worker threads.
#include <linux/futex.h>
#include <sys/prctl.h>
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
    std::uint32_t firstMoves;  // the first moves searched from here: one of each kind the point's own symmetries make
    CubieCube cube;
    int twist, flip, slice, corners, distance;
};

// Waits while *word holds `seen`, asleep in the kernel: an idle pool costs nothing.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t seen) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}
// The same for at most `most`.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t seen, std::chrono::nanoseconds most) {
    const timespec wait{0, static_cast<long>(most.count())};
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, &wait, nullptr, 0);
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
          overBudget(options.overBudget), endAtBudget(options.endAtBudget), stop(std::move(token)) {}
    const Tables& t;
    int maxLength;
    Clock::time_point deadline;
    std::uint64_t nodeBudget;
    std::function<void()> overBudget;
    bool endAtBudget;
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
    // Workers still searching (the caller counts as one to the end); `changed` counts every change
    // of that or of done, for the caller to sleep on, and is woken only while it does.
    std::atomic<int> active{0};
    std::atomic<std::uint32_t> changed{0};
    std::atomic<bool> callerWaits{false};
    // The start points are written. A helper woken before that naps until then, on a timer: the
    // caller would pay as much to wake it as the rest of a small solve takes. Only if the caller is
    // held up for long (a loaded machine) does the helper sleep until it is woken.
    std::atomic<std::uint32_t> ready{0};
    std::atomic<int> readyWaiters{0};

    void Finish() {
        done.store(true);
        Changed();
    }
    void Changed() {
        changed.fetch_add(1);
        if (callerWaits.load()) FutexWake(changed, INT_MAX);
    }
    void Ready() {
        ready.store(1);
        if (readyWaiters.load() > 0) FutexWake(ready, INT_MAX);
    }
    void AwaitReady() {
        // Naps of 10, 20, 40 and 80 µs: the start points take some 20 µs.
        for (int nap = 10; nap <= 80; nap *= 2) {
            if (ready.load()) return;
            FutexWait(ready, 0, std::chrono::microseconds(nap));
        }
        readyWaiters.fetch_add(1);
        while (!ready.load()) FutexWait(ready, 0);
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
            if (togo < p.distance || p.mirrorsEarlier || !((p.firstMoves >> first) & 1)) continue;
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
        if (s_.best.load(std::memory_order_relaxed) < kNoSolution || s_.endAtBudget) {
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
        while (static_cast<int>(threads_.size()) < ticket->open.load())
            threads_.emplace_back([this, now] {
                // Its short naps are meant as short: without this the kernel may stretch each by 50 µs.
                ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
                Loop(now);
            });
        current_ = ticket;
        generation_.fetch_add(1, std::memory_order_release);
        // Waking a sleeping thread costs its waker 8-10 µs (most of it the call to the other core):
        // the caller wakes one, and each thread that takes a place wakes the next ones.
        FutexWake(generation_, 1);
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
    static constexpr int kFanOut = 2;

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
            if (!ticket || ticket->open.fetch_sub(1, std::memory_order_acq_rel) <= 0) continue;
            // Only as many as there are places left; none once the solve has closed them.
            if (const int left = ticket->open.load(std::memory_order_relaxed); left > 0)
                FutexWake(generation_, std::min(left, kFanOut));
            ticket->job();
        }
    }

    std::mutex mutex_;  // the threads, the current ticket, quitting
    std::shared_ptr<Ticket> current_;
    bool quit_ = false;
    alignas(64) std::atomic<std::uint32_t> generation_{0};
    std::vector<std::jthread> threads_;
};

// The first moves worth searching from a state. A symmetry S of the U-D axis that keeps the state
// turns the search after a first move m into the search after S⁻¹ · m · S, solution for solution
// (each one turned): of the moves it makes alike, only the lowest is searched. The lowest lies on
// U, R or F whenever one of them does, so a solution starting with one face and going on with its
// opposite still finds its turned twin among the searched ones in the same order of the two faces.
std::uint32_t FirstMoves(const Tables& t, const StartPoint& p) {
    constexpr std::uint32_t all = (1u << kMoveCount) - 1;
    // A symmetry that keeps the state keeps its flip-slice and corner states too: most states have none but the identity.
    const int fs = p.slice / kSlicePermCount * kFlipCount + p.flip;
    if (std::popcount(t.flipSliceStab[t.flipSliceClass[fs]]) == 1 || std::popcount(t.cornerStab[t.cornerClass[p.corners]]) == 1)
        return all;
    std::uint32_t moves = all;
    for (int s = 1; s < kSymCount; ++s) {
        if (Conjugate(p.cube, s) != p.cube) continue;
        for (int m = 0; m < kMoveCount; ++m)
            if (t.symMove[static_cast<std::size_t>(s)][static_cast<std::size_t>(m)] < m) moves &= ~(1u << m);
    }
    return moves;
}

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

std::optional<int> DistanceLowerBound(const Tables& tables, const CubeFaces& cube) {
    const auto pieces = CubieFromFaces(cube);
    if (!pieces) return std::nullopt;
    int bound = 0;
    for (int k = 0; k < 3; ++k) {
        const CubieCube& r = tables.rotation[static_cast<std::size_t>(k)];
        const CubieCube turned = Multiply(Multiply(Inverse(r), *pieces), r);
        for (const CubieCube& c : {turned, Inverse(turned)})
            bound = std::max(bound, tables.Phase1Distance(Twist(c), Flip(c), SliceSorted(c)));
    }
    return bound;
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
    // The library reads the number of cores from a file each time.
    static const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The pool gives at most 255 helpers.
    const int threads = std::min(256, options.threads > 0 ? options.threads : cores);
    const int places = threads - 1;
    shared.active.store(threads);
    std::shared_ptr<SearchPool::Ticket> ticket;
    if (places > 0) {
        // Each place holds the tables until its helper has left, or until it is closed untaken.
        tables.searchers.fetch_add(places);
        // Woken before the start points are worked out: a helper takes longer to wake than they take.
        ticket = SearchPool::Instance().Start(places, [held] {
            held->AwaitReady();
            if (!held->done.load()) Worker(held).Run();
            held->t.searchers.fetch_sub(1);
            held->active.fetch_sub(1);
            held->Changed();
        });
    }
    shared.firstLength = kNoSolution;
    int distinct = 0, firstMoves = 0;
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
            p.firstMoves = p.mirrorsEarlier ? 0 : FirstMoves(tables, p);
            firstMoves += std::popcount(p.firstMoves);
            shared.firstLength = std::min(shared.firstLength, p.distance);
        }
    }

    shared.Ready();
    Worker(shared).Run();
    if (ticket) {
        // The caller's tasks ran out or the search is done: a helper coming now would find nothing to do.
        const int unclaimed = SearchPool::Close(*ticket);
        tables.searchers.fetch_sub(unclaimed);
        shared.active.fetch_sub(unclaimed);
        // The answer is there once a worker says done, or once every helper has left: those still
        // finishing their last nodes, or late to wake, end on their own.
        shared.callerWaits.store(true);
        for (;;) {
            const std::uint32_t seen = shared.changed.load();
            if (shared.done.load() || shared.active.load() == 1) break;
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
        options.stats->firstMoves = firstMoves;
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
