// The solver's tables: move tables of the coordinates, the 16 symmetries that keep the U-D axis, and the pruning tables.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/solver/cubie.h"

namespace solver {

inline constexpr int kSymCount = 16;
inline constexpr int kFlipSliceClassCount = 64430;
inline constexpr int kCornerClassCount = 2768;
inline constexpr int kPhase2MoveCount = 10;
// The moves that keep the phase-2 subgroup: U, D turns of any kind, half turns of the others.
inline constexpr std::array<int, kPhase2MoveCount> kPhase2Moves{0, 1, 2, 4, 7, 9, 10, 11, 13, 16};
inline constexpr std::uint64_t kPhase1PruneEntries = std::uint64_t{kFlipSliceClassCount} * kTwistCount;
inline constexpr int kPhase2Saturated = 14;
inline constexpr int kPhase1MaxDepth = 12;  // phase 1 never needs more
inline constexpr std::uint64_t kPhase2PruneEntries = std::uint64_t{kCornerClassCount} * kUdEdgesCount;

// The 16 symmetries as piece states: index = 8 * f2 + 2 * u4 + lr2 for
// (half turn about the F axis)^f2 * (quarter turn about the U axis)^u4 * (left-right mirror)^lr2.
const std::array<CubieCube, kSymCount>& SymmetryCubes();
// [s]: the symmetry t with s * t = identity.
const std::array<int, kSymCount>& SymmetryInverses();
// S⁻¹ · c · S for symmetry s.
CubieCube Conjugate(const CubieCube& c, int s);

// Memory for the tables in 2 MB pages where the system gives them: lookups jump about
// 100 MB at random, and with 4 KB pages nearly every one would also miss the address cache.
struct HugePageMemory {
    static void* Allocate(std::size_t bytes);
    static void Free(void* p) noexcept;
};
template <class T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(HugePageMemory::Allocate(n * sizeof(T))); }
    // Left as it is, not zeroed: a load reads 100 MB over the memory anyway, and zeroing it first took
    // tens of milliseconds no stop request could end (a build zeroes it in pieces itself).
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    void deallocate(T* p, std::size_t) noexcept { HugePageMemory::Free(p); }
    bool operator==(const HugePageAllocator&) const = default;
};

class Tables {
public:
    // All tables filled from scratch on `threads` workers; null if stopped.
    static std::unique_ptr<Tables> Build(const std::function<void(double)>& progress, std::stop_token stop,
                                         unsigned threads = 0);
    // What a load checks: the checksum alone finds damage after the file was written; the content
    // checks find tables that were wrong when written (or written with a matching checksum).
    enum class Check { ChecksumOnly, Content };
    // Null unless the file holds this format's tables, whole and unchanged, and (by default)
    // their content passes ContentLooksRight.
    // Null also when stopped (looked at every few thousand entries).
    static std::unique_ptr<Tables> Load(const std::filesystem::path& file, Check check = Check::Content,
                                        std::stop_token stop = {});
    // Structural checks of the tables' defining properties: every index in range, move tables that
    // undo with the inverse move, classes whose representatives are their own, exact distance tables
    // one more than their nearest neighbour, and samples of the pruning tables that lead to the goal.
    bool ContentLooksRight(const std::stop_token& stop = {}) const;  // false also when stopped
    // Writes atomically (temporary file, then rename); false on any error.
    bool Save(const std::filesystem::path& file) const;

    // Waits for searches that are still finishing their last few nodes after their answer was given.
    ~Tables();
    // Search threads in these tables right now. Written as helpers come and go: on a cache line of
    // its own, away from the table addresses every search thread reads at every node.
    alignas(64) mutable std::atomic<int> searchers{0};

    std::size_t Bytes() const { return blob_.size() * sizeof(std::uint64_t); }
    // All the tables take in memory: those of the file and those made at load.
    std::size_t MemoryBytes() const {
        std::size_t n = Bytes() + flipSliceMoves.size() + cornerClassSliceDepth.size();
        for (const KeySet& set : nearSubgroup) n += set.slots.size() * sizeof(KeySet::Entry);
        return n;
    }

    // Move tables: [coordinate * 18 + move].
    alignas(64) const std::uint16_t* twistMove;
    const std::uint16_t* flipMove;
    const std::uint16_t* sliceSortedMove;
    const std::uint16_t* cornersMove;
    const std::uint16_t* udEdgesMove;  // only the phase-2 moves are filled
    // Flip-slice classes: [slice * 2048 + flip] -> class and the symmetry s with
    // Conjugate(state, s) the class's representative.
    const std::uint16_t* flipSliceClass;
    const std::uint8_t* flipSliceSym;
    const std::uint32_t* flipSliceRep;      // [class] -> slice * 2048 + flip
    const std::uint16_t* flipSliceStab;     // [class] -> mask of the symmetries that keep the representative
    const std::uint16_t* twistConj;         // [twist * 16 + s]
    const std::uint16_t* cornerClass;       // [corners]
    const std::uint8_t* cornerSym;          // [corners]
    const std::uint16_t* cornerRep;         // [class]
    const std::uint16_t* cornerStab;        // [class]
    const std::uint16_t* udEdgesConj;       // [udEdges * 16 + s]
    const std::uint8_t* cornerSliceDepth;   // [corners * 24 + slice order]: exact phase-2 distance of these two
    const std::uint8_t* edgeSliceDepth;     // [udEdges * 24 + slice order]: the same for the edges
    const std::uint32_t* phase1Prune;       // 2 bits an entry: distance mod 3; [class * 2187 + twist]
    const std::uint32_t* phase2Prune;       // 4 bits an entry: distance, 14 for 14 or more; [corner class * 40320 + udEdges]
    const std::uint8_t* twistSliceDepth;    // [twist * 495 + slice]: exact phase-1 distance of these two alone
    const std::uint8_t* flipSliceDepth;     // [flip * 495 + slice]
    // Not in the file: made at load from the tables above. One cache line for each flip-slice class:
    // for each move, the class, symmetry and flip-slice bound that the move leads to from the class's
    // representative, 3 bytes a move (class, symmetry << 16, flipSliceDepth << 20). A search node reads
    // all its children's classes from its own line, which its parent asked for ahead.
    static constexpr std::size_t kFlipSliceRowBytes = 64;
    std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>> flipSliceMoves;
    const std::uint8_t* FlipSliceRow(int flipSliceClass) const {
        return flipSliceMoves.data() + static_cast<std::size_t>(flipSliceClass) * kFlipSliceRowBytes;
    }
    static std::uint32_t RowEntry(const std::uint8_t* row, int move) {
        std::uint32_t e;
        std::memcpy(&e, row + 3 * move, sizeof e);
        return e & 0xFFFFFF;
    }
    // The middle layer's place and order after a move, from two small tables instead of the move table
    // of the sorted slice (427 KB, which every search node waited on): the order the edges are in after
    // the move depends on their place and the move alone, as a fixed reordering of the order before.
    // [place * 18 + m] -> new place | (the order the home order goes to) << 9; [that order][order] -> new order.
    std::array<std::uint16_t, std::size_t{kSliceCount} * kMoveCount> slicePlaceMove{};
    std::array<std::array<std::uint8_t, kSlicePermCount>, kSlicePermCount> slicePermMove{};
    int SliceMove(int sliceSorted, int m) const {
        const std::uint16_t e = slicePlaceMove[static_cast<std::size_t>(sliceSorted / kSlicePermCount * kMoveCount + m)];
        return (e & 511) * kSlicePermCount + slicePermMove[e >> 9][static_cast<std::size_t>(sliceSorted % kSlicePermCount)];
    }
    // [m][i]: 8 × the place move m takes the corner in place i from. Phase 1 keeps the corner order as
    // eight bytes of a word (byte i the corner in place i) and turns it by shifts: the move table of the
    // corner order (1.4 MB) cost every node a wait, though phase 1 does not look at the corners.
    std::array<std::array<std::uint8_t, kCornerCount>, kMoveCount> cornerMoveShift{};
    static std::uint64_t PackCorners(int corners) {
        CubieCube c;
        SetCorners(c, corners);
        std::uint64_t cp = 0;
        for (std::size_t i = 0; i < kCornerCount; ++i) cp |= std::uint64_t{c.cp[i]} << (8 * i);
        return cp;
    }
    std::uint64_t TurnCorners(std::uint64_t cp, int m) const {
        const auto& shift = cornerMoveShift[static_cast<std::size_t>(m)];
        std::uint64_t r = 0;
        for (std::size_t i = 0; i < kCornerCount; ++i) r |= ((cp >> shift[i]) & 0xFF) << (8 * i);
        return r;
    }
    // The rank of eight packed bytes 0..7 (byte i the piece in place i): Corners() and UdEdges() from a
    // packed order. Each piece counts the smaller ones to its right, that is those smaller than it
    // less the smaller ones already seen to its left.
    static int RankPacked(std::uint64_t cp) {
        static constexpr auto bits = [] {
            std::array<std::uint8_t, 256> r{};
            for (unsigned x = 0; x < 256; ++x) r[x] = static_cast<std::uint8_t>(std::popcount(x));
            return r;
        }();
        int r = 0;
        unsigned seen = 0;
        for (int i = 0; i < kCornerCount; ++i) {
            const unsigned v = (cp >> (8 * i)) & 7;
            r = r * (kCornerCount - i) + static_cast<int>(v) - bits[seen & ((1u << v) - 1)];
            seen |= 1u << v;
        }
        return r;
    }
    // [m]: MoveCube(m).ep, at hand where phase 2 starts and turns the edges along the path.
    std::array<std::array<std::uint8_t, kEdgeCount>, kMoveCount> moveEdges{};
    // [s][i]: the place S takes the U or D edge in place i from, and [s][e] the edge S⁻¹ makes of edge e:
    // an order of the U and D edges (packed like the corners) conjugated by shifts, where the table of
    // conjugates (1.3 MB) cost each start of phase 2 a wait.
    std::array<std::array<std::uint8_t, 8>, kSymCount> symEdgeFrom{}, symEdgeTo{};
    std::uint64_t ConjugateUdEdges(std::uint64_t ep, int s) const {
        const auto& from = symEdgeFrom[static_cast<std::size_t>(s)];
        const auto& to = symEdgeTo[static_cast<std::size_t>(s)];
        std::uint64_t r = 0;
        for (std::size_t i = 0; i < 8; ++i) r |= std::uint64_t{to[(ep >> from[i]) & 7]} << (8 * i);
        return r;
    }
    // Phase2Index from the packed order of the U and D edges.
    std::uint64_t Phase2IndexPacked(int corners, std::uint64_t udEdges) const {
        return std::uint64_t{cornerClass[corners]} * kUdEdgesCount +
               static_cast<std::uint64_t>(RankPacked(ConjugateUdEdges(udEdges, cornerSym[corners])));
    }
    // [slice order][s]: the order of the middle-layer edges, in the middle layer, conjugated by s.
    std::array<std::array<std::uint8_t, kSymCount>, kSlicePermCount> sliceOrderConj{};
    // Not in the file: cornerSliceDepth over the corner classes, [class * 24 + slice order], made at
    // load. Where phase 2 starts it is read at random: 66 KB stay in the core's cache, 967 KB did not,
    // and the class and symmetry it is read by are those the phase-2 entry needs next.
    std::vector<std::uint8_t> cornerClassSliceDepth;
    int CornerSliceBound(int corners, int sliceOrder) const {
        return cornerClassSliceDepth[static_cast<std::size_t>(cornerClass[corners]) * kSlicePermCount +
                                     sliceOrderConj[static_cast<std::size_t>(sliceOrder)][cornerSym[corners]]];
    }
    // [s][m]: the move S⁻¹ · m · S. A state x with representative S⁻¹ · x · S turned by m has the
    // representative's child by that move, conjugated back.
    std::array<std::array<std::uint8_t, kMoveCount>, kSymCount> symMove{};
    // [a][b]: the symmetry A · B.
    std::array<std::array<std::uint8_t, kSymCount>, kSymCount> symProduct{};

    static int Entry(const std::uint32_t* table, std::uint64_t i) {
        return static_cast<int>((table[i >> 4] >> ((i & 15) * 2)) & 3);
    }
    static int Nibble(const std::uint32_t* table, std::uint64_t i) {
        return static_cast<int>((table[i >> 3] >> ((i & 7) * 4)) & 15);
    }
    std::uint64_t Phase1Index(int twist, int flip, int sliceSorted) const {
        const int fs = (sliceSorted / kSlicePermCount) * kFlipCount + flip;
        return std::uint64_t{flipSliceClass[fs]} * kTwistCount + twistConj[twist * kSymCount + flipSliceSym[fs]];
    }
    int Phase1Value(int twist, int flip, int sliceSorted) const {
        return Entry(phase1Prune, Phase1Index(twist, flip, sliceSorted));
    }
    std::uint64_t Phase2Index(int corners, int udEdges) const {
        return std::uint64_t{cornerClass[corners]} * kUdEdgesCount + udEdgesConj[udEdges * kSymCount + cornerSym[corners]];
    }
    // The phase-2 distance of corners and U/D edges: exact below 14, else 14.
    int Phase2Bound(int corners, int udEdges) const { return Nibble(phase2Prune, Phase2Index(corners, udEdges)); }
    // The exact phase-1 distance, walked down the mod-3 table; at most 12 (the walk
    // gives up there, and where it finds no way down, on damaged tables).
    int Phase1Distance(int twist, int flip, int sliceSorted) const;

    // [rotation 0..2][move]: the move m' = R^k · m · R^-k for R the 120° turn about a
    // corner diagonal (x then y), which carries each axis to the next.
    std::array<std::array<std::uint8_t, kMoveCount>, 3> rotatedMove{};
    std::array<CubieCube, 3> rotation{};  // R^k
    // The phase-1 states (twist, flip, slice place as one key) within d moves of the
    // subgroup, d = 1..4: near the end of phase 1 these small sets replace the big table.
    static constexpr int kNearDepth = 4;
    static std::uint32_t NearKey(int twist, int flip, int place) {
        return (static_cast<std::uint32_t>(twist) * kFlipCount + static_cast<std::uint32_t>(flip)) * kSliceCount +
               static_cast<std::uint32_t>(place);
    }
    // Open addressing, at most half full; all ones marks a free slot (no key is that large).
    struct KeySet {
        // Which twists and flips occur at all: most states are turned away by these bits alone.
        std::array<std::uint64_t, (kTwistCount + 63) / 64> twists{};
        std::array<std::uint64_t, kFlipCount / 64> flips{};
        // Beside each key the moves that take its state one set nearer (into the set of d - 1):
        // a state known to be within d looks up its own moves once instead of each child's.
        struct Entry {
            std::uint32_t key, downMoves;
        };
        std::vector<Entry> slots;
        std::size_t size = 0;
        unsigned shift = 32;
        std::size_t Slot(std::uint32_t key) const { return (key * 0x9E3779B1u) >> shift; }
        bool Contains(std::uint32_t key) const { return Find(key) != nullptr; }
        const Entry* Find(std::uint32_t key) const {
            if (slots.empty()) return nullptr;
            for (std::size_t i = Slot(key);; i = (i + 1) & (slots.size() - 1)) {
                if (slots[i].key == key) return &slots[i];
                if (slots[i].key == ~0u) return nullptr;
            }
        }
    };
    std::array<KeySet, kNearDepth + 1> nearSubgroup;  // [d]
    bool NearSubgroup(int within, int twist, int flip, int place) const {
        return NearCandidate(within, twist, flip) &&
               nearSubgroup[static_cast<std::size_t>(within)].Contains(NearKey(twist, flip, place));
    }
    // False when the twist or the flip alone shows the state is farther than `within`.
    bool NearCandidate(int within, int twist, int flip) const {
        if (within < 1 || within > kNearDepth) return false;
        const KeySet& set = nearSubgroup[static_cast<std::size_t>(within)];
        return ((set.twists[static_cast<std::size_t>(twist) >> 6] >> (twist & 63)) & 1) &&
               ((set.flips[static_cast<std::size_t>(flip) >> 6] >> (flip & 63)) & 1);
    }
    // Asks for the cache line where the key's search in the set of `within` starts.
    void PrefetchNear(int within, std::uint32_t key) const {
        const KeySet& set = nearSubgroup[static_cast<std::size_t>(within)];
        if (!set.slots.empty()) __builtin_prefetch(set.slots.data() + set.Slot(key));
    }
    // For a state within `within` moves (1..kNearDepth) of the subgroup: bit m set when move m
    // leads to a state within within - 1. Zero for a state that is not within that far.
    std::uint32_t NearDownMoves(int within, int twist, int flip, int place) const {
        const KeySet& set = nearSubgroup[static_cast<std::size_t>(within)];
        const KeySet::Entry* e = set.Find(NearKey(twist, flip, place));
        return e ? e->downMoves : 0u;
    }

private:
    Tables();
    void Layout();
    void SetUpRotations();
    // The small tables above that do not depend on the file: from the pieces, the same for all tables.
    void SetUpSmallMoves();
    // The near-subgroup sets, from the move tables (so once these are filled).
    void SetUpNearSets(const std::stop_token& stop = {});
    // flipSliceMoves and cornerClassSliceDepth, once the move tables, the classes and the exact
    // small tables are filled.
    void SetUpFlipSliceMoves(const std::stop_token& stop = {});
    std::vector<std::uint64_t, HugePageAllocator<std::uint64_t>> blob_;
};

}  // namespace solver
