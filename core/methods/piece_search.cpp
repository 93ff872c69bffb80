// Exact distance tables over up to four pieces, each piece one of 24 places-and-turns, and the searches on them.
#include "core/methods/piece_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <future>
#include <initializer_list>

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
    explicit DistanceTable(std::initializer_list<int> ids) : ids_(ids) {
        std::size_t size = 1;
        for (std::size_t k = 0; k < ids_.size(); ++k) size *= kCoords;
        distance_.assign(size, kUnknown);
        std::array<std::uint8_t, 4> home{};
        for (std::size_t k = 0; k < ids_.size(); ++k) home[k] = Home(ids_[k]);
        // [piece k][coordinate][move]: the moved coordinate's share of the index.
        std::vector<std::array<std::array<std::uint32_t, kMoves>, kCoords>> share(ids_.size());
        std::uint32_t weight = 1;
        for (std::size_t k = 0; k < ids_.size(); ++k, weight *= kCoords)
            for (int c = 0; c < kCoords; ++c)
                for (int m = 0; m < kMoves; ++m)
                    share[k][static_cast<std::size_t>(c)][static_cast<std::size_t>(m)] =
                        Moved(ids_[k], static_cast<std::uint8_t>(c), m) * weight;
        // Breadth first from home, each state once.
        std::vector<std::uint32_t> queue;
        queue.reserve(size);
        distance_[Index(home)] = 0;
        queue.push_back(static_cast<std::uint32_t>(Index(home)));
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint32_t i = queue[head];
            const std::uint8_t next = static_cast<std::uint8_t>(distance_[i] + 1);
            const auto coords = Coords(i);
            for (int m = 0; m < kMoves; ++m) {
                std::uint32_t n = 0;
                for (std::size_t k = 0; k < ids_.size(); ++k) n += share[k][coords[k]][static_cast<std::size_t>(m)];
                if (distance_[n] != kUnknown) continue;
                distance_[n] = next;
                queue.push_back(n);
            }
        }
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
};

// [subset of the D edges as a bit mask]: the exact distance of those edges together.
const std::array<DistanceTable*, 16>& CrossTables() {
    static const std::array<DistanceTable*, 16> t = [] {
        std::array<DistanceTable*, 16> r{};
        for (unsigned mask = 1; mask < 16; ++mask) {
            std::vector<int> ids;
            for (int e = 0; e < 4; ++e)
                if (mask >> e & 1u) ids.push_back(e);
            switch (ids.size()) {
                case 1: r[mask] = new DistanceTable{ids[0]}; break;
                case 2: r[mask] = new DistanceTable{ids[0], ids[1]}; break;
                case 3: r[mask] = new DistanceTable{ids[0], ids[1], ids[2]}; break;
                default: r[mask] = new DistanceTable{ids[0], ids[1], ids[2], ids[3]}; break;
            }
        }
        return r;
    }();
    return t;
}

// [slot 0..3 = FR FL BL BR]: the pair with the two D edges beside it, and with the other two.
struct PairTables {
    DistanceTable beside, across;
};

const std::array<PairTables*, 4>& F2LTables() {
    static const std::array<PairTables*, 4> t = [] {
        // D edge ids beside each slot: FR by DF and DR, FL by DF and DL, BL by DL and DB, BR by DB and DR.
        constexpr int beside[4][2]{{1, 0}, {1, 2}, {2, 3}, {3, 0}};
        constexpr int across[4][2]{{2, 3}, {0, 3}, {0, 1}, {1, 2}};
        // Built side by side: they are most of the time a first plan takes.
        std::array<std::future<PairTables*>, 4> made;
        for (int s = 0; s < 4; ++s)
            made[s] = std::async(std::launch::async, [&, s] {
                return new PairTables{DistanceTable{4 + s, 8 + s, beside[s][0], beside[s][1]},
                                      DistanceTable{4 + s, 8 + s, across[s][0], across[s][1]}};
            });
        std::array<PairTables*, 4> r{};
        for (int s = 0; s < 4; ++s) r[s] = made[s].get();
        return r;
    }();
    return t;
}

// [slot][slot]: two pairs together (the same table both ways round).
const std::array<std::array<DistanceTable*, 4>, 4>& TwoPairTables() {
    static const std::array<std::array<DistanceTable*, 4>, 4> t = [] {
        std::array<std::array<std::future<DistanceTable*>, 4>, 4> made;
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                made[a][b] = std::async(std::launch::async, [a, b] { return new DistanceTable{4 + a, 8 + a, 4 + b, 8 + b}; });
        std::array<std::array<DistanceTable*, 4>, 4> r{};
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) r[a][b] = r[b][a] = made[a][b].get();
        return r;
    }();
    return t;
}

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

    int Bound(const State& s) const {
        int h = 0;
        for (const DistanceTable* t : goal) h = std::max(h, (*t)(s));
        return h;
    }
    bool Search(const State& s, int depth, int togo, int last) {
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

std::vector<LayerMove> SolveCross(const CubieCube& c) { return Descend(StateOf(c), *CrossTables()[15]); }

namespace {

// The order of the remaining edges with the fewest moves in all.
std::vector<PlacedPiece> EdgesInBestOrder(const State& s, unsigned placed) {
    if (placed == 15u) return {};
    const auto& tables = CrossTables();
    std::vector<PlacedPiece> best;
    std::size_t bestMoves = 0;
    for (int e = 0; e < 4; ++e) {
        if (placed >> e & 1u) continue;
        const unsigned now = placed | 1u << e;
        PlacedPiece p{PieceOfId(e), Descend(s, *tables[now])};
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

std::vector<PlacedPiece> F2LPairs(const CubieCube& c) {
    State s = StateOf(c);
    const DistanceTable& cross = *CrossTables()[15];
    if (cross(s) != 0) return {};
    const auto& pairs = F2LTables();
    const auto& twoPairs = TwoPairTables();
    std::array<bool, 4> placed{};
    std::vector<PlacedPiece> out;
    for (int round = 0; round < 4; ++round) {
        std::vector<const DistanceTable*> keep{&cross};
        for (int t = 0; t < 4; ++t)
            if (placed[t]) keep.push_back(&pairs[t]->beside), keep.push_back(&pairs[t]->across);
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                if (placed[a] && placed[b]) keep.push_back(twoPairs[a][b]);
        bool found = false;
        for (int depth = 0; depth <= 20 && !found; ++depth) {
            for (int slot = 0; slot < 4 && !found; ++slot) {
                if (placed[slot]) continue;
                PairSearch search;
                search.goal = {&pairs[slot]->beside, &pairs[slot]->across};
                for (int t = 0; t < 4; ++t)
                    if (placed[t]) search.goal.push_back(twoPairs[slot][t]);
                search.goal.insert(search.goal.end(), keep.begin(), keep.end());
                if (search.Bound(s) > depth) continue;
                if (!search.Search(s, 0, depth, -1)) continue;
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

}  // namespace methods
