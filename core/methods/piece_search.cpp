// Exact distance tables over up to four pieces, each piece one of 24 places-and-turns, and the searches on them.
#include "core/methods/piece_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

#include "core/stop_poll.h"

namespace methods {

namespace {

using namespace solver;

constexpr int kCoords = 24;  // a corner: 8 places x 3 twists; an edge: 12 places x 2 flips
constexpr int kMoves = kMoveCount;

// The pieces the searches follow, by id: 0..3 the D edges (DR DF DL DB),
// 4..7 the D corners (DFR DLF DBL DRB), 8..11 the middle edges (FR FL BL BR).
constexpr int kTracked = 12;
constexpr bool IsCornerId(int id) { return id >= 4 && id < 8; }
constexpr int PieceOfId(int id) { return id < 4 ? DR + id : id < 8 ? DFR + id - 4 : FR + id - 8; }

struct MoveTables {
    std::array<std::array<std::uint8_t, kMoves>, kCoords> corner{}, edge{};
};

const MoveTables& Moves() {
    static const MoveTables t = [] {
        MoveTables m;
        for (int mv = 0; mv < kMoves; ++mv) {
            const CubieCube& b = MoveCube(mv);
            for (int i = 0; i < kCornerCount; ++i)
                for (int o = 0; o < 3; ++o)
                    m.corner[b.cp[i] * 3 + o][mv] = static_cast<std::uint8_t>(i * 3 + (o + b.co[i]) % 3);
            for (int i = 0; i < kEdgeCount; ++i)
                for (int o = 0; o < 2; ++o)
                    m.edge[b.ep[i] * 2 + o][mv] = static_cast<std::uint8_t>(i * 2 + (o + b.eo[i]) % 2);
        }
        return m;
    }();
    return t;
}

using State = std::array<std::uint8_t, kTracked>;

State StateOf(const CubieCube& c) {
    State s{};
    for (int i = 0; i < kCornerCount; ++i)
        for (int id = 4; id < 8; ++id)
            if (c.cp[i] == PieceOfId(id)) s[id] = static_cast<std::uint8_t>(i * 3 + c.co[i]);
    for (int i = 0; i < kEdgeCount; ++i)
        for (int id = 0; id < kTracked; ++id)
            if (!IsCornerId(id) && c.ep[i] == PieceOfId(id)) s[id] = static_cast<std::uint8_t>(i * 2 + c.eo[i]);
    return s;
}

std::uint8_t Home(int id) { return static_cast<std::uint8_t>(IsCornerId(id) ? PieceOfId(id) * 3 : PieceOfId(id) * 2); }

std::uint8_t Moved(int id, std::uint8_t coord, int move) {
    return IsCornerId(id) ? Moves().corner[coord][move] : Moves().edge[coord][move];
}

void Turn(State& s, int move) {
    for (int id = 0; id < kTracked; ++id) s[id] = Moved(id, s[id], move);
}

// The exact number of face turns that bring a few pieces home, whatever the others do.
class DistanceTable {
public:
    // Only the start: Build fills it.
    explicit DistanceTable(std::vector<int> ids) : ids_(std::move(ids)) {
        std::size_t size = 1;
        for (std::size_t k = 0; k < ids_.size(); ++k) size *= kCoords;
        distance_.assign(size, kUnknown);
        std::array<std::uint8_t, 4> home{};
        for (std::size_t k = 0; k < ids_.size(); ++k) home[k] = Home(ids_[k]);
        // [piece k][coordinate][move]: the moved coordinate's share of the index.
        share_.resize(ids_.size());
        std::uint32_t weight = 1;
        for (std::size_t k = 0; k < ids_.size(); ++k, weight *= kCoords)
            for (int c = 0; c < kCoords; ++c)
                for (int m = 0; m < kMoves; ++m)
                    share_[k][static_cast<std::size_t>(c)][static_cast<std::size_t>(m)] =
                        Moved(ids_[k], static_cast<std::uint8_t>(c), m) * weight;
        queue_.reserve(size);
        distance_[Index(home)] = 0;
        queue_.push_back(static_cast<std::uint32_t>(Index(home)));
    }

    // Breadth first from home, each state once, one unit a state; a stop leaves it where it was, and the next
    // call goes on from there. True once complete.
    bool Build(StopPoll& poll) {
        for (; head_ < queue_.size(); ++head_) {
            if (poll.Stopped(head_)) return false;
            const std::uint32_t i = queue_[head_];
            const std::uint8_t next = static_cast<std::uint8_t>(distance_[i] + 1);
            const auto coords = Coords(i);
            for (int m = 0; m < kMoves; ++m) {
                std::uint32_t n = 0;
                for (std::size_t k = 0; k < ids_.size(); ++k) n += share_[k][coords[k]][static_cast<std::size_t>(m)];
                if (distance_[n] != kUnknown) continue;
                distance_[n] = next;
                queue_.push_back(n);
            }
        }
        queue_ = {};
        share_ = {};
        return true;
    }

    int operator()(const State& s) const {
        std::size_t i = 0;
        for (std::size_t k = ids_.size(); k-- > 0;) i = i * kCoords + s[static_cast<std::size_t>(ids_[k])];
        return distance_[i];
    }

private:
    static constexpr std::uint8_t kUnknown = 0xff;
    std::size_t Index(const std::array<std::uint8_t, 4>& coords) const {
        std::size_t i = 0;
        for (std::size_t k = ids_.size(); k-- > 0;) i = i * kCoords + coords[k];
        return i;
    }
    std::array<std::uint8_t, 4> Coords(std::size_t i) const {
        std::array<std::uint8_t, 4> c{};
        for (std::size_t k = 0; k < ids_.size(); ++k) c[k] = static_cast<std::uint8_t>(i % kCoords), i /= kCoords;
        return c;
    }

    std::vector<int> ids_;
    std::vector<std::uint8_t> distance_;
    // While it is built.
    std::vector<std::array<std::array<std::uint32_t, kMoves>, kCoords>> share_;
    std::vector<std::uint32_t> queue_;
    std::size_t head_ = 0;
};

// The tables, each built once and kept from then on; one stopped half way is kept as it is, and the next
// plan that needs it goes on building it. Slots 0..15: [subset of the D edges as a bit mask] the exact distance of
// those edges together; 16..23: [16 + 2 * slot (FR FL BL BR)] the pair with the two D edges beside it, and
// [+ 1] with the other two; 24..39: [24 + 4 * a + b] the two pairs of slots a < b together.
struct TableStore {
    std::mutex building;
    std::array<std::atomic<const DistanceTable*>, 40> tables{};      // complete ones
    std::array<std::unique_ptr<DistanceTable>, 40> unfinished;       // under `building`
};

TableStore& Store() {
    static TableStore store;  // never freed: plans on other threads may read it until the program ends
    return store;
}

std::vector<int> IdsOf(int slot) {
    // D edge ids beside each F2L slot: FR by DF and DR, FL by DF and DL, BL by DL and DB, BR by DB and DR.
    constexpr int beside[4][2]{{1, 0}, {1, 2}, {2, 3}, {3, 0}};
    constexpr int across[4][2]{{2, 3}, {0, 3}, {0, 1}, {1, 2}};
    std::vector<int> ids;
    if (slot < 16) {
        for (int e = 0; e < 4; ++e)
            if (slot >> e & 1) ids.push_back(e);
    } else if (slot < 24) {
        const int f2l = (slot - 16) / 2;
        const auto& other = slot % 2 == 0 ? beside[f2l] : across[f2l];
        ids = {4 + f2l, 8 + f2l, other[0], other[1]};
    } else {
        const int a = (slot - 24) / 4, b = (slot - 24) % 4;
        ids = {4 + a, 8 + a, 4 + b, 8 + b};
    }
    return ids;
}

// Builds the tables of these slots not built yet, side by side (they are most of the time a first plan takes).
bool Prepare(const std::vector<int>& slots, const std::stop_token& stop) {
    TableStore& store = Store();
    const auto missing = [&] {
        std::vector<int> out;
        for (int slot : slots)
            if (!store.tables[static_cast<std::size_t>(slot)].load(std::memory_order_acquire)) out.push_back(slot);
        return out;
    };
    if (missing().empty()) return true;
    // Another plan may be building them: waited for in short naps, with an eye on this one's stop request.
    std::unique_lock lock(store.building, std::defer_lock);
    while (!lock.try_lock()) {
        if (stop.stop_requested()) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::vector<int> todo = missing();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        for (std::size_t k; !stopped.load() && (k = next.fetch_add(1)) < todo.size();) {
            const int slot = todo[k];
            auto& t = store.unfinished[static_cast<std::size_t>(slot)];
            if (!t) t = std::make_unique<DistanceTable>(IdsOf(slot));
            StopPoll poll(stop);
            if (t->Build(poll))
                store.tables[static_cast<std::size_t>(slot)].store(t.release(), std::memory_order_release);
            else
                stopped = true;
        }
    };
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < std::min<std::size_t>(todo.size(), cores); ++i) helpers.emplace_back(work);
        work();
    }
    return !stopped.load();
}

std::vector<int> SlotsOf(bool f2l) {
    std::vector<int> slots;
    for (int k = 1; k < 16; ++k) slots.push_back(k);
    if (!f2l) return slots;
    for (int k = 16; k < 24; ++k) slots.push_back(k);
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) slots.push_back(24 + 4 * a + b);
    return slots;
}

// A table the searches below read; built here if no plan prepared it (then without a stop).
const DistanceTable& Table(int slot) {
    if (const DistanceTable* t = Store().tables[static_cast<std::size_t>(slot)].load(std::memory_order_acquire)) return *t;
    Prepare({slot}, {});
    return *Store().tables[static_cast<std::size_t>(slot)].load(std::memory_order_acquire);
}

const DistanceTable& CrossTable(unsigned mask) { return Table(static_cast<int>(mask)); }
const DistanceTable& BesideTable(int slot) { return Table(16 + 2 * slot); }
const DistanceTable& AcrossTable(int slot) { return Table(17 + 2 * slot); }
const DistanceTable& TwoPairTable(int a, int b) { return Table(24 + 4 * std::min(a, b) + std::max(a, b)); }

// Moves in canonical order: never the same face twice, and of two opposite faces in a row only one order.
bool Allowed(int move, int last) {
    if (last < 0) return true;
    const int f = MoveFace(move), g = MoveFace(last);
    return f != g && !(f == (g + 3) % 6 && f < g);
}

// Follows an exact table down to 0.
std::vector<LayerMove> Descend(State s, const DistanceTable& t) {
    std::vector<LayerMove> out;
    for (int d = t(s); d > 0; --d) {
        for (int m = 0; m < kMoves; ++m) {
            State n = s;
            Turn(n, m);
            if (t(n) == d - 1) {
                s = n;
                out.push_back(MoveOfIndex(m));
                break;
            }
        }
    }
    return out;
}

struct PairSearch {
    std::vector<const DistanceTable*> goal;
    std::array<int, 24> path{};
    int length = 0;
    StopPoll* poll = nullptr;  // one unit a node

    int Bound(const State& s) const {
        int h = 0;
        for (const DistanceTable* t : goal) h = std::max(h, (*t)(s));
        return h;
    }
    bool Search(const State& s, int depth, int togo, int last) {
        if (poll && poll->Stopped()) return false;
        // The first table that needs more moves than are left ends the node; the new pair's come first.
        bool home = true;
        for (const DistanceTable* t : goal) {
            const int d = (*t)(s);
            if (d > togo) return false;
            home &= d == 0;
        }
        if (home) {
            length = depth;
            return true;
        }
        for (int m = 0; m < kMoves; ++m) {
            // A person inserts pairs with the U layer and the sides; D turns would move the cross away.
            if (MoveFace(m) == 3 || !Allowed(m, last)) continue;
            State n = s;
            Turn(n, m);
            path[static_cast<std::size_t>(depth)] = m;
            if (Search(n, depth + 1, togo - 1, m)) return true;
        }
        return false;
    }
};

}  // namespace

std::vector<LayerMove> SolveCross(const CubieCube& c) { return Descend(StateOf(c), CrossTable(15)); }

namespace {

// The order of the remaining edges with the fewest moves in all.
std::vector<PlacedPiece> EdgesInBestOrder(const State& s, unsigned placed) {
    if (placed == 15u) return {};
    std::vector<PlacedPiece> best;
    std::size_t bestMoves = 0;
    for (int e = 0; e < 4; ++e) {
        if (placed >> e & 1u) continue;
        const unsigned now = placed | 1u << e;
        PlacedPiece p{PieceOfId(e), Descend(s, CrossTable(now))};
        State after = s;
        for (const LayerMove m : p.moves) Turn(after, MoveIndex(m));
        std::vector<PlacedPiece> rest = EdgesInBestOrder(after, now);
        std::size_t moves = p.moves.size();
        for (const auto& r : rest) moves += r.moves.size();
        if (best.empty() || moves < bestMoves) {
            best.clear();
            best.push_back(std::move(p));
            for (auto& r : rest) best.push_back(std::move(r));
            bestMoves = moves;
        }
    }
    return best;
}

}  // namespace

std::vector<PlacedPiece> CrossEdgeByEdge(const CubieCube& c) { return EdgesInBestOrder(StateOf(c), 0); }

std::vector<PlacedPiece> F2LPairs(const CubieCube& c, std::stop_token stop) {
    State s = StateOf(c);
    const DistanceTable& cross = CrossTable(15);
    if (cross(s) != 0) return {};
    // A node reads a dozen tables for each of its children: a few hundred of them take a fraction of a millisecond.
    StopPoll poll(std::move(stop), 256);
    std::array<bool, 4> placed{};
    std::vector<PlacedPiece> out;
    for (int round = 0; round < 4; ++round) {
        std::vector<const DistanceTable*> keep{&cross};
        for (int t = 0; t < 4; ++t)
            if (placed[t]) keep.push_back(&BesideTable(t)), keep.push_back(&AcrossTable(t));
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                if (placed[a] && placed[b]) keep.push_back(&TwoPairTable(a, b));
        bool found = false;
        for (int depth = 0; depth <= 20 && !found; ++depth) {
            for (int slot = 0; slot < 4 && !found; ++slot) {
                if (placed[slot]) continue;
                PairSearch search;
                search.goal = {&BesideTable(slot), &AcrossTable(slot)};
                search.poll = &poll;
                for (int t = 0; t < 4; ++t)
                    if (placed[t]) search.goal.push_back(&TwoPairTable(slot, t));
                search.goal.insert(search.goal.end(), keep.begin(), keep.end());
                if (search.Bound(s) > depth) continue;
                if (!search.Search(s, 0, depth, -1)) {
                    if (poll.stopped()) return {};
                    continue;
                }
                found = true;
                placed[slot] = true;
                PlacedPiece p{DFR + slot, {}};
                for (int k = 0; k < search.length; ++k) {
                    p.moves.push_back(MoveOfIndex(search.path[static_cast<std::size_t>(k)]));
                    Turn(s, search.path[static_cast<std::size_t>(k)]);
                }
                out.push_back(std::move(p));
            }
        }
    }
    return out;
}

bool PrepareCrossTables(std::stop_token stop) { return Prepare(SlotsOf(false), stop); }
bool PrepareF2LTables(std::stop_token stop) { return Prepare(SlotsOf(true), stop); }

}  // namespace methods
