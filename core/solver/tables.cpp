// Building, saving and loading the solver's tables; the symmetries of the U-D axis.
#include "core/solver/tables.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ranges>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/face_turns.h"

namespace solver {

namespace {

// A whole-cube turn of the sticker cube about one dimension's axis, as its three slices.
CubieCube WholeCubeTurn(const CubieCube& before, int dimension, int quarters) {
    // The turn is done on stickers and read back as cubies, so it needs no hand-written tables for
    // the slices. The read-back result is dereferenced at once: it has to exist for the cubes
    // passed in here, which are the solved cube and turns of it.
    CubeFaces cube = FacesFromCubie(before);
    for (int column = 1; column <= 3; ++column) TurnSlice(cube, dimension, column, quarters, 0);
    return *CubieFromStandardColours(cube);
}

// Each left piece trades places with its right partner, so the permutation is its own inverse.
// Orientation 3 lies outside the twists 0..2 of a real corner and marks a mirrored one, which no
// face turn can produce. Edge flips keep their default.
CubieCube MirrorLeftRight() {
    CubieCube c;
    c.cp = {UFL, URF, UBR, ULB, DLF, DFR, DRB, DBL};
    c.co = {3, 3, 3, 3, 3, 3, 3, 3};
    c.ep = {UL, UF, UR, UB, DL, DF, DR, DB, FL, FR, BR, BL};
    return c;
}

// Splits 0..count - 1 into chunks that the threads take from a shared counter, so a thread with
// light chunks simply takes more: count 1000 with chunk 256 gives 0..255, 256..511, 512..767 and
// 768..999. The calling thread works too, so threads = 1 starts none. f gets a half-open range and
// runs on several threads at once, so calls may share only atomics or separate entries.
template <class F>
void ParallelFor(int count, int chunk, unsigned threads, F&& f) {
    std::atomic<int> next{0};
    const auto work = [&] {
        for (;;) {
            const int begin = next.fetch_add(chunk);
            if (begin >= count) break;
            f(begin, std::min(count, begin + chunk));
        }
    };
    // Declared after the counter and the work function, so it is destroyed first: its destructor
    // joins the threads while both still exist, and the function returns only when the last chunk
    // is done.
    std::vector<std::jthread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
}

// None when stopped: the request is looked at every 256 K words (2 MB).
std::optional<std::uint64_t> Checksum(const std::uint64_t* words, std::size_t n, const std::stop_token& stop = {}) {
    // Four independent lanes keep the multiplier busy; any changed bit changes the sum.
    std::uint64_t h[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // i goes up in fours and 2^18 is a multiple of four, so the mask does hit zero. It is also
        // zero at i = 0, so a stop requested beforehand ends the sum at once.
        if ((i & ((std::size_t{1} << 18) - 1)) == 0 && stop.stop_requested()) return std::nullopt;
        for (int k = 0; k < 4; ++k) {
            // Xor, multiplication by an odd number and the xor-shift can each be undone, so two
            // different lane values can't fall together on the way to the end.
            h[k] = (h[k] ^ words[i + k]) * 0x9E3779B97F4A7C15ull;
            h[k] ^= h[k] >> 29;
        }
    }
    // Up to three words left over after the groups of four go into lane 0.
    for (; i < n; ++i) h[0] = ((h[0] ^ words[i]) * 0x9E3779B97F4A7C15ull) ^ (h[0] >> 31);
    // Starting from the length makes the word count part of the sum.
    std::uint64_t r = n;
    for (auto v : h) r = (r ^ v) * 0xBF58476D1CE4E5B9ull, r ^= r >> 31;
    return r;
}

// Written and read as raw bytes, in the machine's own byte order. The fields add up to 32 bytes
// without padding, and the payload follows directly. The checksum covers the payload, while the
// header's other fields are compared one by one in Load.
struct FileHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t headerBytes;
    std::uint64_t payloadBytes;
    std::uint64_t checksum;
};
constexpr char kMagic[8] = {'V', 'A', 'R', 'D', 'E', 'L', 'S', 'T'};
// Load refuses a file with another number. Raise it when the sections, their order or the meaning
// of their entries change, including the numbering of moves, coordinates or symmetries: a change
// that leaves the size alone would pass the size test.
constexpr std::uint32_t kFormatVersion = 3;

// Entries of Bits bits shared between threads while a table fills; all ones marks an empty entry.
template <int Bits>
struct PruneWords {
    // 16 entries of 2 bits or 8 entries of 4 bits. The mask doubles as the empty mark, so a stored
    // value has to be smaller than it: 0..2 or 0..14.
    static constexpr int kPerWord = 32 / Bits;
    static constexpr std::uint32_t kMask = (1u << Bits) - 1;
    static constexpr int kEmpty = static_cast<int>(kMask);
    std::uint32_t* words;
    int Get(std::uint64_t i) const {
        // With 4 bits, entry 19 is in word 2 at place 3, so it is shifted down by 12. Relaxed
        // order is enough: a word must be read whole, but no other data hangs on it, and passes
        // are separated by the joining of their threads.
        const std::uint32_t w = std::atomic_ref<std::uint32_t>(words[i / kPerWord]).load(std::memory_order_relaxed);
        return static_cast<int>((w >> ((i % kPerWord) * Bits)) & kMask);
    }
    // Sets an empty entry; false if it was filled already.
    bool SetIfEmpty(std::uint64_t i, int value) const {
        // The other entries of the word may be written by other threads meanwhile, so the whole
        // word is swapped in only if it is unchanged. A failed swap reloads old, and the entry is
        // tested again. Just one thread gets true for an entry, which keeps the counts of filled
        // entries exact.
        std::atomic_ref<std::uint32_t> w(words[i / kPerWord]);
        const unsigned shift = static_cast<unsigned>((i % kPerWord) * Bits);
        std::uint32_t old = w.load(std::memory_order_relaxed);
        for (;;) {
            if (((old >> shift) & kMask) != kMask) return false;
            const std::uint32_t now = (old & ~(kMask << shift)) | (static_cast<std::uint32_t>(value) << shift);
            if (w.compare_exchange_weak(old, now, std::memory_order_relaxed)) return true;
        }
    }
    // Whether any entry of word w holds `code`.
    bool WordHas(std::uint64_t w, int code) const {
        // 0x55555555 for 2 bits and 0x11111111 for 4. Multiplied by code it repeats the code in
        // each entry, so the xor below turns matching entries into zero and the question becomes
        // whether the word has a zero entry. In the 4-bit test a borrow can also mark an entry
        // above a zero one, but the result is nonzero only if there is a zero somewhere.
        constexpr std::uint32_t kLow = 0xFFFFFFFFu / kMask;  // the lowest bit of every entry
        const std::uint32_t x = std::atomic_ref<std::uint32_t>(words[w]).load(std::memory_order_relaxed) ^
                                (kLow * static_cast<std::uint32_t>(code));
        if constexpr (Bits == 2) return (~(x | (x >> 1)) & kLow) != 0;
        else return ((x - kLow) & ~x & (kLow << (Bits - 1))) != 0;
    }
    // What a distance is stored as: mod 3 in 2 bits, saturated in 4.
    static int Code(int depth) { return Bits == 2 ? depth % 3 : std::min(depth, kPhase2Saturated); }
};

// Breadth-first search over (class, coordinate), forward from the filled entries
// while they are few, then backward from the empty ones. Shape gives the classes'
// neighbours and how the second coordinate moves and conjugates.
// Exact distances of `n` entries from entry 0, breadth first: `neighbour(i, m)`
// is the entry move m leads to from entry i. Unreached entries stay 0xFF.
// Stops early (leaving the table unfinished) at a stop request, looked at every 4,096 entries.
template <class Moves, class Neighbour>
void FillExactDepths(std::uint8_t* d, int n, const Moves& moves, const Neighbour& neighbour, const std::stop_token& stop = {}) {
    // 0xFF means not reached, so real distances have to stay below 255.
    std::fill(d, d + n, 0xFF);
    d[0] = 0;
    // Each round scans the whole table for entries at the current depth. done counts the filled
    // entries, beginning with entry 0, and ends the search as soon as the table is full, without a
    // last round that finds nothing.
    for (int depth = 0, done = 1; done < n; ++depth) {
        int added = 0;
        for (int i = 0; i < n; ++i) {
            if ((i & 4095) == 0 && stop.stop_requested()) return;
            if (d[i] != depth) continue;
            for (int m : moves) {
                const int j = neighbour(i, m);
                // An entry filled now holds depth + 1, so the same scan passes over it even if it
                // lies further on. Being written once, it keeps the smallest depth.
                if (d[j] == 0xFF) d[j] = static_cast<std::uint8_t>(depth + 1), ++added;
            }
        }
        // With no new entries the rest can't be reached, and further rounds would go on without
        // end.
        if (added == 0) break;
        done += added;
    }
}

// The entry for class c and second coordinate t is c * kCoords + t; it speaks for all states that
// the symmetries turn into one another. Returns false when stopped or when some entry can't be
// reached, and the table is then not usable.
template <int Bits, class Shape>
bool FillPruneTable(const Shape& shape, std::uint32_t* table, unsigned threads, const std::stop_token& stop,
                    const std::function<void(double)>& progress) {
    using Words = PruneWords<Bits>;
    const std::uint64_t coords = Shape::kCoords;
    const std::uint64_t total = std::uint64_t{Shape::kClasses} * coords;
    // Rounded up to whole words. Places in the last word beyond the total are never filled and
    // stay all ones, which ContentLooksRight allows for.
    std::fill(table, table + (total + Words::kPerWord - 1) / Words::kPerWord, 0xFFFFFFFFu);
    const Words p{table};
    std::uint64_t filled = 0;
    const int goalClass = shape.GoalClass();
    // Symmetries that keep the goal class in place may carry coordinate 0 to others, and those are
    // solved as well. An entry reached twice is counted once, because the second SetIfEmpty
    // returns false.
    for (int s = 0; s < kSymCount; ++s)
        if ((shape.Stab(goalClass) >> s) & 1) filled += p.SetIfEmpty(std::uint64_t(goalClass) * coords + shape.Conj(0, s), 0);
    std::uint64_t atDepth = filled;
    for (int depth = 0; filled < total; ++depth) {
        if (stop.stop_requested()) return false;
        // With 2 bits, depths 0 and 3 share a code, which does no harm. Going forward, old entries
        // with the same code are expanded again, but their neighbours are filled already. Going
        // backward, an empty entry can't have a neighbour nearer than depth, since it would have
        // been filled earlier, so a match means exactly this depth.
        const int now = Words::Code(depth), next = Words::Code(depth + 1);
        // Once the next depth is the highest code that 4 bits are used for, the search need not go
        // on: one pass gives that code to everything still empty, as a lower bound.
        const bool saturate = Bits == 4 && depth + 1 >= kPhase2Saturated;
        // Compares the work of both ways: with 600 entries at this depth and 1000 still empty,
        // 1200 > 1000 and the pass runs backward. The empty side is favoured because it can stop
        // at the first neighbour that fits, while forward tries each move.
        const bool backward = !saturate && 2 * atDepth > total - filled;
        std::atomic<std::uint64_t> found{0};
        ParallelFor(Shape::kClasses, 16, threads, [&](int begin, int end) {
            if (stop.stop_requested()) return;  // the pass is thrown away below
            // Counted per chunk and added to the shared total once, so that the threads don't
            // fight over one counter.
            std::uint64_t local = 0;
            std::array<int, Shape::kMoves> nbClass{}, nbSym{};
            for (int c = begin; c < end; ++c) {
                // Where a move takes the class, and by which symmetry, doesn't depend on the
                // second coordinate, so it is looked up once for the whole row.
                for (int k = 0; k < Shape::kMoves; ++k) shape.Neighbour(c, k, nbClass[k], nbSym[k]);
                const std::uint64_t base = std::uint64_t(c) * coords;
                for (int t = 0; t < Shape::kCoords; ++t) {
                    // A phase-2 class alone is 40,320 entries: the stop request is looked at within it.
                    if ((t & 1023) == 0 && stop.stop_requested()) return;
                    // Most passes touch few entries: a word with none of the entries the pass
                    // looks at is passed over whole (only words inside this class's row).
                    if ((base + t) % Words::kPerWord == 0 && t + Words::kPerWord <= Shape::kCoords &&
                        !p.WordHas((base + t) / Words::kPerWord, saturate || backward ? Words::kEmpty : now)) {
                        // One less than a word's entries, as the loop adds the last one: with 16
                        // per word, t = 32 becomes 47 and then 48. Other threads may be writing to
                        // the word, but they turn empty entries into next, so they can't create an
                        // entry that this pass would have had to look at.
                        t += Words::kPerWord - 1;
                        continue;
                    }
                    const int v = p.Get(base + t);
                    if (saturate) {
                        // Whatever is left is at least this far.
                        if (v == Words::kEmpty) local += p.SetIfEmpty(base + t, next);
                    } else if (backward) {
                        if (v != Words::kEmpty) continue;
                        for (int k = 0; k < Shape::kMoves; ++k) {
                            // The class table names the symmetry that carries the turned state to
                            // its class's representative. The second coordinate has to go through
                            // the same symmetry, or the row would be read at the entry of a
                            // different state.
                            const int t2 = shape.Conj(shape.Move(t, k), nbSym[k]);
                            if (p.Get(std::uint64_t(nbClass[k]) * coords + t2) == now) {
                                local += p.SetIfEmpty(base + t, next);
                                // One neighbour at the current depth settles the distance, so the
                                // remaining moves are left out.
                                break;
                            }
                        }
                    } else {
                        if (v != now) continue;
                        for (int k = 0; k < Shape::kMoves; ++k) {
                            const int t2 = shape.Conj(shape.Move(t, k), nbSym[k]);
                            const std::uint64_t nb = std::uint64_t(nbClass[k]) * coords;
                            // Filled already, by this pass or an earlier one, and its symmetric
                            // entries were or are being filled with it.
                            if (!p.SetIfEmpty(nb + t2, next)) continue;
                            ++local;
                            // Symmetric states of a symmetric class are as far from solved.
                            const unsigned stab = shape.Stab(nbClass[k]) & ~1u;
                            // Bit 0, the identity, was masked out because it leads back to the
                            // entry just set. Without this loop the equally near entries of the
                            // row would stay empty or be given too large a distance later.
                            for (int s = 1; s < kSymCount; ++s)
                                if ((stab >> s) & 1) local += p.SetIfEmpty(nb + shape.Conj(t2, s), next);
                        }
                    }
                }
            }
            found += local;
        });
        // Chunks may have been left out, so the counts of this pass mean nothing.
        if (stop.stop_requested()) return false;
        atDepth = found.load();
        filled += atDepth;
        // Nothing new while entries are still empty: they can't be reached, and the comparison at
        // the end gives false.
        if (atDepth == 0) break;
        if (progress) progress(static_cast<double>(filled) / static_cast<double>(total));
    }
    return filled == total;
}

// First coordinate: edge flip together with the middle-layer edges' place, reduced to classes.
// Second coordinate: corner twist. Built before use from the move, class and conjugation tables,
// which must be finished by then.
struct Phase1Shape {
    static constexpr int kClasses = kFlipSliceClassCount, kCoords = kTwistCount, kMoves = kMoveCount;
    const Tables& t;
    int GoalClass() const { return t.flipSliceClass[0]; }
    unsigned Stab(int c) const { return t.flipSliceStab[c]; }
    void Neighbour(int c, int m, int& cls, int& sym) const {
        const std::uint32_t fs = t.flipSliceRep[c];
        const int slice = static_cast<int>(fs / kFlipCount), flip = static_cast<int>(fs % kFlipCount);
        // The class table knows just the place of the middle-layer edges, not their order. So the
        // sorted coordinate is entered with order 0, and the order is divided away again after the
        // move.
        const int fs2 = t.sliceSortedMove[slice * kSlicePermCount * kMoveCount + m] / kSlicePermCount * kFlipCount +
                        t.flipMove[flip * kMoveCount + m];
        cls = t.flipSliceClass[fs2];
        sym = t.flipSliceSym[fs2];
    }
    int Move(int twist, int m) const { return t.twistMove[twist * kMoveCount + m]; }
    int Conj(int twist, int s) const { return t.twistConj[twist * kSymCount + s]; }
};

// First coordinate: corner permutation, reduced to classes. Second coordinate: the order of the U
// and D edges. Moves are numbered 0..kPhase2MoveCount - 1 here, but the move tables have a column
// for each of the kMoveCount moves, so kPhase2Moves translates.
struct Phase2Shape {
    static constexpr int kClasses = kCornerClassCount, kCoords = kUdEdgesCount, kMoves = kPhase2MoveCount;
    const Tables& t;
    int GoalClass() const { return t.cornerClass[0]; }
    unsigned Stab(int c) const { return t.cornerStab[c]; }
    void Neighbour(int c, int k, int& cls, int& sym) const {
        const int c2 = t.cornersMove[t.cornerRep[c] * kMoveCount + kPhase2Moves[static_cast<std::size_t>(k)]];
        cls = t.cornerClass[c2];
        sym = t.cornerSym[c2];
    }
    int Move(int ud, int k) const { return t.udEdgesMove[ud * kMoveCount + kPhase2Moves[static_cast<std::size_t>(k)]]; }
    int Conj(int ud, int s) const { return t.udEdgesConj[ud * kSymCount + s]; }
};

}  // namespace

void* HugePageMemory::Allocate(std::size_t bytes) {
    // 2 MB, the size of a large page. aligned_alloc wants a size that is a multiple of the
    // alignment, so 5 MB become 6 MB. The memory comes uninitialised, and the caller has to fill
    // it.
    constexpr std::size_t kPage = std::size_t{2} << 20;
    const std::size_t whole = (bytes + kPage - 1) / kPage * kPage;
    void* p = std::aligned_alloc(kPage, whole);
    if (!p) throw std::bad_alloc();
    // Asked for before the first touch, so the pages are faulted in large; a refusal only costs speed.
    ::madvise(p, whole, MADV_HUGEPAGE);
    return p;
}

// Memory from aligned_alloc goes back through free; delete would not match it.
void HugePageMemory::Free(void* p) noexcept { std::free(p); }

// The 16 symmetries that keep the U-D axis: half turn or not, four quarter turns about the axis,
// mirror or not. Built on first use, which a static local makes safe from several threads. Their
// numbers are stored in the tables, so another order here would make existing cache files wrong.
const std::array<CubieCube, kSymCount>& SymmetryCubes() {
    static const std::array<CubieCube, kSymCount> syms = [] {
        const CubieCube id;
        const CubieCube f2 = WholeCubeTurn(id, 3, 2), u4 = WholeCubeTurn(id, 2, 1), lr2 = MirrorLeftRight();
        std::array<CubieCube, kSymCount> r{};
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < 2; ++c) {
                    CubieCube s;
                    if (a) s = Multiply(s, f2);
                    for (int k = 0; k < b; ++k) s = Multiply(s, u4);
                    if (c) s = Multiply(s, lr2);
                    // Index 0 is the identity, on which the class tables and the stabiliser masks
                    // rely. Index 13 is 8 + 2 * 2 + 1: the half turn, then two quarter turns, then
                    // the mirror. Odd numbers are the mirrored ones.
                    r[static_cast<std::size_t>(8 * a + 2 * b + c)] = s;
                }
        return r;
    }();
    return syms;
}

// Found by trying all pairs: the inverse of i is the j whose product with it is the solved cube.
// The 16 symmetries are closed under multiplication, so there is exactly one.
const std::array<int, kSymCount>& SymmetryInverses() {
    static const std::array<int, kSymCount> inv = [] {
        std::array<int, kSymCount> r{};
        const auto& s = SymmetryCubes();
        for (std::size_t i = 0; i < kSymCount; ++i)
            for (std::size_t j = 0; j < kSymCount; ++j)
                if (Multiply(s[i], s[j]) == CubieCube{}) r[i] = static_cast<int>(j);
        return r;
    }();
    return inv;
}

// Inverse of s, then c, then s: the same state seen through the symmetry. A symmetry turns face
// turns into face turns, so the conjugate is as far from solved as c. For s = 0 it is c itself.
CubieCube Conjugate(const CubieCube& c, int s) {
    const auto& syms = SymmetryCubes();
    return Multiply(Multiply(syms[static_cast<std::size_t>(SymmetryInverses()[static_cast<std::size_t>(s)])], c),
                    syms[static_cast<std::size_t>(s)]);
}

namespace {

// Sizes of the sections in the order they lie in the file, in bytes.
constexpr std::size_t kSectionBytes[] = {
    std::size_t{kTwistCount} * kMoveCount * 2,
    std::size_t{kFlipCount} * kMoveCount * 2,
    std::size_t{kSliceSortedCount} * kMoveCount * 2,
    std::size_t{kCornersCount} * kMoveCount * 2,
    std::size_t{kUdEdgesCount} * kMoveCount * 2,
    std::size_t{kSliceCount} * kFlipCount * 2,
    std::size_t{kSliceCount} * kFlipCount,
    std::size_t{kFlipSliceClassCount} * 4,
    std::size_t{kFlipSliceClassCount} * 2,
    std::size_t{kTwistCount} * kSymCount * 2,
    std::size_t{kCornersCount} * 2,
    std::size_t{kCornersCount},
    std::size_t{kCornerClassCount} * 2,
    std::size_t{kCornerClassCount} * 2,
    std::size_t{kUdEdgesCount} * kSymCount * 2,
    std::size_t{kCornersCount} * kSlicePermCount,
    std::size_t{kUdEdgesCount} * kSlicePermCount,
    (kPhase1PruneEntries + 15) / 16 * 4,
    (kPhase2PruneEntries + 7) / 8 * 4,
    std::size_t{kTwistCount} * kSliceCount,
    std::size_t{kFlipCount} * kSliceCount,
};

// Each section is rounded up to whole 8-byte words, 13 bytes taking 2 words for example, so that
// the next one starts aligned for its entry type. Layout has to round the same way.
constexpr std::size_t BlobWords() {
    std::size_t w = 0;
    for (std::size_t b : kSectionBytes) w += (b + 7) / 8;
    return w;
}

}  // namespace

// The pointers are set before the blob has any content. The two set-ups after it work from cubies
// alone, so they hold for a built and for a loaded object alike; what is derived from the blob has
// to wait for Build or Load.
Tables::Tables() : blob_(BlobWords()) {
    Layout();
    SetUpRotations();
    SetUpSmallMoves();
}

// Holds the memory until searchers reads 0, looking every 50 µs, so that whoever has counted
// itself in can go on reading. A count that is raised and not lowered again would keep the
// destructor waiting for good.
Tables::~Tables() {
    while (searchers.load() != 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// Points the table fields into the one blob. The takes have to come in the order of kSectionBytes,
// one for each row: nothing compares them, and a swap would give a field another table's bytes.
void Tables::Layout() {
    std::uint64_t* at = blob_.data();
    std::size_t k = 0;
    const auto take = [&](auto*& field) {
        field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(at);
        // Moves on by the section's size, rounded as in BlobWords, so the last section ends where
        // the blob does.
        at += (kSectionBytes[k++] + 7) / 8;
    };
    take(twistMove), take(flipMove), take(sliceSortedMove), take(cornersMove), take(udEdgesMove);
    take(flipSliceClass), take(flipSliceSym), take(flipSliceRep), take(flipSliceStab), take(twistConj);
    take(cornerClass), take(cornerSym), take(cornerRep), take(cornerStab), take(udEdgesConj);
    take(cornerSliceDepth), take(edgeSliceDepth), take(phase1Prune), take(phase2Prune);
    take(twistSliceDepth), take(flipSliceDepth);
}

void Tables::SetUpRotations() {
    // x then y: a turn by 120° about a corner diagonal, which carries each axis to the next.
    const CubieCube r = WholeCubeTurn(WholeCubeTurn(CubieCube{}, 1, 1), 2, 1);
    // The powers of r; a third turn would be the solved cube again, so three entries cover the
    // axes.
    rotation[0] = CubieCube{};
    rotation[1] = r;
    rotation[2] = Multiply(r, r);
    for (std::size_t k = 0; k < 3; ++k) {
        const CubieCube inv = Inverse(rotation[k]);
        for (int n = 0; n < kMoveCount; ++n) {
            // The move as it looks after the whole cube is turned. It is a face turn again,
            // because a whole-cube turn carries faces to faces, so a search over the few moves
            // finds its number. For k = 0 it is the move itself.
            const CubieCube m = Multiply(Multiply(rotation[k], MoveCube(n)), inv);
            int found = -1;
            for (int j = 0; j < kMoveCount; ++j)
                if (MoveCube(j) == m) found = j;
            if (found < 0) throw std::logic_error("solver: a rotated move is no move");
            rotatedMove[k][static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(found);
        }
    }
}

void Tables::SetUpSmallMoves() {
    std::array<bool, kSlicePermCount> known{};
    for (int place = 0; place < kSliceCount; ++place)
        for (int m = 0; m < kMoveCount; ++m) {
            // The sorted slice coordinate after move m, starting from this place and the given
            // order; everything else in the cube is solved and has no influence.
            const auto moved = [&](int order) {
                CubieCube c;
                SetSliceSorted(c, place * kSlicePermCount + order);
                return SliceSorted(Multiply(c, MoveCube(m)));
            };
            const int home = moved(0), to = home % kSlicePermCount;
            // Packed in 16 bits: the new place in the low 9, and above them the order that order 0
            // turns into. New place 3 with order 5 gives 3 + 5 * 512 = 2563.
            slicePlaceMove[static_cast<std::size_t>(place * kMoveCount + m)] =
                static_cast<std::uint16_t>(home / kSlicePermCount | to << 9);
            // A move shuffles the four edges the same way whatever their order was, so the result
            // for order 0 identifies the shuffle. Place and move pairs with the same shuffle share
            // one row of slicePermMove, filled the first time it turns up.
            if (known[static_cast<std::size_t>(to)]) continue;
            known[static_cast<std::size_t>(to)] = true;
            for (int order = 0; order < kSlicePermCount; ++order)
                slicePermMove[static_cast<std::size_t>(to)][static_cast<std::size_t>(order)] =
                    static_cast<std::uint8_t>(moved(order) % kSlicePermCount);
        }
    for (int m = 0; m < kMoveCount; ++m) {
        // Stored times 8, as the bit offset of a byte in a 64-bit word.
        for (std::size_t i = 0; i < kCornerCount; ++i)
            cornerMoveShift[static_cast<std::size_t>(m)][i] = static_cast<std::uint8_t>(8 * MoveCube(m).cp[i]);
        moveEdges[static_cast<std::size_t>(m)] = MoveCube(m).ep;
    }
    const auto& syms = SymmetryCubes();
    for (std::size_t s = 0; s < kSymCount; ++s)
        for (std::size_t i = 0; i < 8; ++i) {
            // Symmetries of the U-D axis keep the U and D edges among themselves.
            symEdgeFrom[s][i] = static_cast<std::uint8_t>(8 * (syms[s].ep[i] & 7));
            symEdgeTo[s][i] = static_cast<std::uint8_t>(syms[static_cast<std::size_t>(SymmetryInverses()[s])].ep[i] & 7);
        }
    // With the four edges at home, place 0, a symmetry of the axis keeps them in the middle layer,
    // so the remainder is the whole result.
    for (int order = 0; order < kSlicePermCount; ++order) {
        CubieCube c;
        SetSliceSorted(c, order);
        for (int s = 0; s < kSymCount; ++s)
            sliceOrderConj[static_cast<std::size_t>(order)][static_cast<std::size_t>(s)] =
                static_cast<std::uint8_t>(SliceSorted(Conjugate(c, s)) % kSlicePermCount);
    }
    for (int s = 0; s < kSymCount; ++s) {
        for (int m = 0; m < kMoveCount; ++m) {
            // A symmetry makes one face turn out of another, with the direction reversed for the
            // mirrored ones, so exactly one number fits. The search throws rather than leave a
            // wrong entry if the cubies and moves don't agree.
            const CubieCube conj = Conjugate(MoveCube(m), s);
            int found = -1;
            for (int j = 0; j < kMoveCount; ++j)
                if (MoveCube(j) == conj) found = j;
            if (found < 0) throw std::logic_error("solver: a symmetric move is no move");
            symMove[static_cast<std::size_t>(s)][static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(found);
        }
        for (int b = 0; b < kSymCount; ++b) {
            // In the order that fits Conjugate: conjugating by s and then by b is the same as
            // conjugating once by this product.
            const CubieCube ab = Multiply(syms[static_cast<std::size_t>(s)], syms[static_cast<std::size_t>(b)]);
            const auto it = std::find(syms.begin(), syms.end(), ab);
            if (it == syms.end()) throw std::logic_error("solver: two symmetries make no symmetry");
            symProduct[static_cast<std::size_t>(s)][static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(it - syms.begin());
        }
    }
}

// Derives two tables that are not in the file. Needs the class, move and depth sections filled, so
// Build calls it after the exact depths and Load after reading the blob. A stop leaves rows at
// zero, and the callers test the request afterwards.
void Tables::SetUpFlipSliceMoves(const std::stop_token& stop) {
    // The exact distance is the same for all members of a class: the symmetries keep the subgroup's moves.
    cornerClassSliceDepth.resize(std::size_t{kCornerClassCount} * kSlicePermCount);
    for (int c = 0; c < kCornerClassCount; ++c)
        for (int order = 0; order < kSlicePermCount; ++order)
            cornerClassSliceDepth[static_cast<std::size_t>(c * kSlicePermCount + order)] =
                cornerSliceDepth[(cornerRep[c] % kCornersCount) * kSlicePermCount + order];
    // Zeroed first, so that bytes of a row beyond the moves' three each have a fixed value.
    flipSliceMoves.assign(std::size_t{kFlipSliceClassCount} * kFlipSliceRowBytes, 0);
    // 1.2 M reads at random in the class tables: on all cores, so that a load stays about as quick as a read.
    ParallelFor(kFlipSliceClassCount, 1024, std::max(1u, std::thread::hardware_concurrency()), [&](int begin, int end) {
        if (stop.stop_requested()) return;
        for (int c = begin; c < end; ++c) {
            // Damaged tables (kept out by the content checks, but loaded for tests) stay in range.
            const std::uint32_t fs = flipSliceRep[c] % (std::uint32_t{kSliceCount} * kFlipCount);
            const int place = static_cast<int>(fs / kFlipCount), flip = static_cast<int>(fs % kFlipCount);
            std::uint8_t* row = flipSliceMoves.data() + static_cast<std::size_t>(c) * kFlipSliceRowBytes;
            for (int m = 0; m < kMoveCount; ++m) {
                const int place2 = sliceSortedMove[place * kSlicePermCount * kMoveCount + m] / kSlicePermCount;
                const int flip2 = flipMove[flip * kMoveCount + m];
                const int fs2 = place2 * kFlipCount + flip2;
                // 24 bits: class in bits 0..15, symmetry in 16..19, exact flip and place distance
                // in 20..23. Class 5, symmetry 3 and distance 7 give 0x730005, stored as the bytes
                // 05 00 73. One row so answers what would otherwise be reads in several tables.
                const std::uint32_t e =
                    std::uint32_t{std::min<std::uint16_t>(flipSliceClass[fs2], kFlipSliceClassCount - 1)} |
                    std::uint32_t{flipSliceSym[fs2] & 15u} << 16 |
                    std::uint32_t{std::min<std::uint8_t>(flipSliceDepth[flip2 * kSliceCount + place2], 15)} << 20;
                row[3 * m] = static_cast<std::uint8_t>(e);
                row[3 * m + 1] = static_cast<std::uint8_t>(e >> 8);
                row[3 * m + 2] = static_cast<std::uint8_t>(e >> 16);
            }
        }
    });
}

// Fills nearSubgroup[d] with the states at most d moves from the phase-1 subgroup and notes which
// moves lead closer. Reads just the three phase-1 move tables, so Build can call it before the
// classes exist. On a stop the sets are left incomplete.
void Tables::SetUpNearSets(const std::stop_token& stop) {
    // Breadth first from the subgroup over (twist, flip, slice place), by the move tables.
    const auto child = [this](std::uint32_t key, int m) {
        // Undoes NearKey: the place is the remainder, then the flip, then the twist. There are
        // 2187 * 2048 * 495 = 2,217,093,120 keys, so they fit in 32 bits and leave ~0u free to
        // mark an empty slot.
        const int twist = static_cast<int>(key / kSliceCount / kFlipCount), flip = static_cast<int>(key / kSliceCount % kFlipCount);
        const int place = static_cast<int>(key % kSliceCount);
        return NearKey(twistMove[twist * kMoveCount + m], flipMove[flip * kMoveCount + m],
                       sliceSortedMove[place * kSlicePermCount * kMoveCount + m] / kSlicePermCount);
    };
    // Published: 1, 4, 50, 592, 7156 and 87236 states at distances 0..5. Damaged move tables
    // (kept out by the content checks, but loaded for tests) could make the sets grow without end.
    constexpr std::size_t kMost = 200000;
    // within collects everything up to the current distance, frontier just the states at exactly
    // that distance, from which the next round starts.
    std::vector<std::uint32_t> within{NearKey(0, 0, 0)}, frontier = within;
    const auto fill = [](KeySet& set, const std::vector<std::uint32_t>& keys) {
        set = KeySet{};
        std::size_t capacity = 16;
        while (capacity < 2 * keys.size()) capacity *= 2;
        // The capacity is a power of two and at least twice the number of keys, so half the slots
        // or more stay empty and a probe for a missing key comes to an end. 55 keys get 128 slots,
        // and shift becomes 32 - 7 = 25.
        set.slots.assign(capacity, KeySet::Entry{~0u, 0});
        set.shift = 32 - static_cast<unsigned>(std::countr_zero(capacity));
        set.size = keys.size();
        for (const std::uint32_t key : keys) {
            const std::uint32_t twist = key / kSliceCount / kFlipCount, flip = key / kSliceCount % kFlipCount;
            // One bit per twist and per flip that occurs in the set. Twist 130 is bit 2 of word 2.
            // A twist or flip whose bit is clear can't be in the set, which can be told without
            // probing.
            set.twists[twist >> 6] |= std::uint64_t{1} << (twist & 63);
            set.flips[flip >> 6] |= std::uint64_t{1} << (flip & 63);
            // A taken slot sends the key on to the next one, wrapping round at the end. The keys
            // have no duplicates, so there is no test for an equal one.
            std::size_t i = set.Slot(key);
            while (set.slots[i].key != ~0u) i = (i + 1) & (capacity - 1);
            set.slots[i].key = key;
        }
    };
    fill(nearSubgroup[0], within);
    for (std::size_t d = 1; d <= kNearDepth; ++d) {
        std::vector<std::uint32_t> found;
        std::size_t looked = 0;
        for (const std::uint32_t key : frontier) {
            if ((++looked & 1023) == 0 && stop.stop_requested()) return;
            for (int m = 0; m < kMoveCount; ++m) {
                const std::uint32_t next = child(key, m);
                // States in the previous set were found at a shorter distance. The same new state
                // can still turn up from several parents or moves, so the list is sorted and cut
                // to one of each below.
                if (!nearSubgroup[d - 1].Contains(next)) found.push_back(next);
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        frontier = found;
        within.insert(within.end(), found.begin(), found.end());
        // With an empty frontier the remaining rounds add nothing, and the sets stay at this size.
        if (within.size() > kMost) within.resize(kMost), frontier.clear();
        fill(nearSubgroup[d], within);
    }
    for (std::size_t d = 1; d <= kNearDepth; ++d) {
        std::size_t looked = 0;
        for (KeySet::Entry& e : nearSubgroup[d].slots) {
            if ((++looked & 4095) == 0 && stop.stop_requested()) return;
            if (e.key == ~0u) continue;
            // Set d also holds the nearer states, so a bit means that the move ends within d - 1,
            // not that it shortens the distance. A move changes the distance by at most one, so a
            // state at distance 1 has all its bits set in the set for 3. The set for 0 gets no
            // bits.
            for (int m = 0; m < kMoveCount; ++m)
                if (nearSubgroup[d - 1].Contains(child(e.key, m))) e.downMoves |= 1u << m;
        }
    }
}

// The table holds distances mod 3, so the true one is found by walking: neighbours differ by at
// most one, and the one whose value is one less mod 3 is nearer. From distance 3, value 0, the
// walk looks for value 2, then 1, then 0, and counts three steps.
int Tables::Phase1Distance(int twist, int flip, int sliceSorted) const {
    int v = Phase1Value(twist, flip, sliceSorted), d = 0;
    // Inside the subgroup the middle-layer edges are at home in some order, hence below
    // kSlicePermCount and not equal to 0.
    while (twist != 0 || flip != 0 || sliceSorted >= kSlicePermCount) {
        if (d == kPhase1MaxDepth) return d;
        const int want = (v + 2) % 3;
        bool down = false;
        for (int m = 0; m < kMoveCount && !down; ++m) {
            const int t2 = twistMove[twist * kMoveCount + m], f2 = flipMove[flip * kMoveCount + m],
                      s2 = sliceSortedMove[sliceSorted * kMoveCount + m];
            if (Phase1Value(t2, f2, s2) == want) {
                twist = t2, flip = f2, sliceSorted = s2, v = want;
                down = true;
            }
        }
        // Correct tables have a nearer neighbour for each state outside the subgroup. Where none
        // is found the greatest depth is returned, so the walk ends on bad tables too.
        if (!down) return kPhase1MaxDepth;
        ++d;
    }
    return d;
}

// Fills the sections in the order of their needs: move tables, then conjugations and classes, then
// exact depths, then the two big tables, which use all of these. Gives null when stopped or when a
// big table can't be filled. Workers that see the stop just return, so each stage is followed by a
// test before its results are used.
std::unique_ptr<Tables> Tables::Build(const std::function<void(double)>& progress, std::stop_token stop,
                                      unsigned threads) {
    // hardware_concurrency may give 0 when the number is unknown.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    std::unique_ptr<Tables> t(new Tables());
    // Zeroed in pieces of 8 MB, so that nothing in the file is left to chance, stoppable between them.
    for (std::size_t at = 0; at < t->blob_.size(); at += std::size_t{1} << 20) {
        if (stop.stop_requested()) return nullptr;
        std::fill_n(t->blob_.data() + at, std::min(std::size_t{1} << 20, t->blob_.size() - at), std::uint64_t{0});
    }
    const auto report = [&](double f) {
        if (progress) progress(f);
    };
    // The fields point to const for the readers; the blob behind them is writable, and here it is
    // still known to this call alone.
    const auto mut = [](const auto* p) { return const_cast<std::remove_const_t<std::remove_pointer_t<decltype(p)>>*>(p); };

    // Move tables: each coordinate's state turned by each move, read back.
    const auto moveTable = [&](std::uint16_t* out, int count, auto set, auto get, bool phase2Only) {
        ParallelFor(count, 256, threads, [&](int begin, int end) {
            if (stop.stop_requested()) return;  // the tables are thrown away
            for (int x = begin; x < end; ++x) {
                CubieCube c;
                set(c, x);
                for (int m = 0; m < kMoveCount; ++m) {
                    // Other moves carry U and D edges into the middle layer, where the coordinate
                    // has no meaning. Their columns hold 0 as filler, so that rows keep the same
                    // width in all move tables.
                    if (phase2Only && std::find(kPhase2Moves.begin(), kPhase2Moves.end(), m) == kPhase2Moves.end()) {
                        out[x * kMoveCount + m] = 0;
                        continue;
                    }
                    out[x * kMoveCount + m] = static_cast<std::uint16_t>(get(Multiply(c, MoveCube(m))));
                }
            }
        });
    };
    moveTable(mut(t->twistMove), kTwistCount, SetTwist, Twist, false);
    moveTable(mut(t->flipMove), kFlipCount, SetFlip, Flip, false);
    moveTable(mut(t->sliceSortedMove), kSliceSortedCount, SetSliceSorted, SliceSorted, false);
    moveTable(mut(t->cornersMove), kCornersCount, SetCorners, Corners, false);
    moveTable(mut(t->udEdgesMove), kUdEdgesCount, SetUdEdges, UdEdges, true);
    if (stop.stop_requested()) return nullptr;
    t->SetUpNearSets(stop);
    if (stop.stop_requested()) return nullptr;
    report(0.02);

    const auto conjTable = [&](std::uint16_t* out, int count, auto set, auto get) {
        ParallelFor(count, 256, threads, [&](int begin, int end) {
            if (stop.stop_requested()) return;
            for (int x = begin; x < end; ++x) {
                CubieCube c;
                set(c, x);
                // Column 0 is the identity and gives x back, which the content check tests.
                for (int s = 0; s < kSymCount; ++s) out[x * kSymCount + s] = static_cast<std::uint16_t>(get(Conjugate(c, s)));
            }
        });
    };
    conjTable(mut(t->twistConj), kTwistCount, SetTwist, Twist);
    conjTable(mut(t->udEdgesConj), kUdEdgesCount, SetUdEdges, UdEdges);
    if (stop.stop_requested()) return nullptr;

    // Classes: the representative of each orbit is its smallest coordinate.
    const auto classes = [&](int count, auto coordOf, auto conjOf, auto* classOut, std::uint8_t* symOut, auto* repOut,
                             std::uint16_t* stabOut, int expected) {
        // First found for each coordinate in parallel, then numbered in one thread, because a
        // class's number depends on how many representatives come before it.
        std::vector<std::uint32_t> rep(static_cast<std::size_t>(count));
        std::vector<std::uint16_t> stab(static_cast<std::size_t>(count));
        ParallelFor(count, 256, threads, [&](int begin, int end) {
            if (stop.stop_requested()) return;
            for (int x = begin; x < end; ++x) {
                const CubieCube c = coordOf(x);
                std::uint32_t best = static_cast<std::uint32_t>(x);
                int bestSym = 0;
                std::uint16_t mask = 0;
                for (int s = 0; s < kSymCount; ++s) {
                    const auto y = static_cast<std::uint32_t>(conjOf(Conjugate(c, s)));
                    // Strictly smaller, so the first symmetry that gives the smallest coordinate
                    // is kept, and a representative keeps symmetry 0. If x = 50 has the images 50,
                    // 20, 50, 20 under the first four, the best is 20 by symmetry 1, and bits 0
                    // and 2 are set in the mask.
                    if (y < best) best = y, bestSym = s;
                    if (y == static_cast<std::uint32_t>(x)) mask = static_cast<std::uint16_t>(mask | (1u << s));
                }
                rep[static_cast<std::size_t>(x)] = best;
                symOut[x] = static_cast<std::uint8_t>(bestSym);
                stab[static_cast<std::size_t>(x)] = mask;
            }
        });
        if (stop.stop_requested()) return;
        int n = 0;
        // Going upwards numbers the classes by their representatives, so coordinate 0 starts class
        // 0.
        for (int x = 0; x < count; ++x)
            if (rep[static_cast<std::size_t>(x)] == static_cast<std::uint32_t>(x)) {
                if ((n & 1023) == 0 && stop.stop_requested()) return;
                // Tested before the writes, since the output sections have room for exactly the
                // expected number.
                if (n >= expected) throw std::logic_error("solver: more symmetry classes than there are");
                classOut[x] = static_cast<std::remove_reference_t<decltype(classOut[0])>>(n);
                repOut[n] = static_cast<std::remove_reference_t<decltype(repOut[0])>>(x);
                stabOut[n] = stab[static_cast<std::size_t>(x)];
                ++n;
            }
        if (n != expected) throw std::logic_error("solver: fewer symmetry classes than there are");
        for (int x = 0; x < count; ++x) {
            if ((x & 65535) == 0 && stop.stop_requested()) return;
            // The representatives have their numbers already and get the same ones again, so the
            // order of this loop doesn't matter.
            classOut[x] = classOut[rep[static_cast<std::size_t>(x)]];
        }
    };
    classes(
        kSliceCount * kFlipCount,
        [](int fs) {
            CubieCube c;
            // Order 0 stands for all orders: the class covers just the place, and the function
            // that reads the coordinate back divides the order away.
            SetSliceSorted(c, fs / kFlipCount * kSlicePermCount);
            SetFlip(c, fs % kFlipCount);
            return c;
        },
        [](const CubieCube& c) { return SliceSorted(c) / kSlicePermCount * kFlipCount + Flip(c); }, mut(t->flipSliceClass),
        mut(t->flipSliceSym), mut(t->flipSliceRep), mut(t->flipSliceStab), kFlipSliceClassCount);
    if (stop.stop_requested()) return nullptr;
    classes(
        kCornersCount,
        [](int x) {
            CubieCube c;
            SetCorners(c, x);
            return c;
        },
        [](const CubieCube& c) { return Corners(c); }, mut(t->cornerClass), mut(t->cornerSym), mut(t->cornerRep),
        mut(t->cornerStab), kCornerClassCount);
    if (stop.stop_requested()) return nullptr;
    report(0.06);

    // Corner (or U/D edge) order with the middle layer's order: small enough for exact distances.
    const auto depthTable = [&](std::uint8_t* d, const std::uint16_t* move) {
        // Phase-2 moves keep the middle-layer edges in their layer, so s stays below
        // kSlicePermCount and the looked-up value can be added as it is.
        FillExactDepths(d, kCornersCount * kSlicePermCount, kPhase2Moves, [&](int i, int m) {
            const int c = i / kSlicePermCount, s = i % kSlicePermCount;
            return move[c * kMoveCount + m] * kSlicePermCount + t->sliceSortedMove[s * kMoveCount + m];
        }, stop);
    };
    // The depth table's size is taken from the corners for both uses.
    static_assert(kCornersCount == kUdEdgesCount);
    // Phase 1: twist or flip with the middle layer's place, exact, as a quick first bound.
    const auto phase1Depth = [&](std::uint8_t* d, int count, const std::uint16_t* move) {
        // Here all moves count, and the middle-layer edges are followed by place alone, entered
        // with order 0 as in Phase1Shape.
        FillExactDepths(d, count * kSliceCount, std::views::iota(0, kMoveCount), [&](int i, int m) {
            const int x = i / kSliceCount, s = i % kSliceCount;
            return move[x * kMoveCount + m] * kSliceCount +
                   t->sliceSortedMove[s * kSlicePermCount * kMoveCount + m] / kSlicePermCount;
        }, stop);
    };
    {
        // Four tables at once, the fourth on this thread. Each thread writes its own section and
        // reads finished move tables; the end of the block joins them, so the next step sees
        // complete depths.
        std::jthread edges([&] { depthTable(mut(t->edgeSliceDepth), t->udEdgesMove); });
        std::jthread twists([&] { phase1Depth(mut(t->twistSliceDepth), kTwistCount, t->twistMove); });
        std::jthread flips([&] { phase1Depth(mut(t->flipSliceDepth), kFlipCount, t->flipMove); });
        depthTable(mut(t->cornerSliceDepth), t->cornersMove);
    }
    if (stop.stop_requested()) return nullptr;
    t->SetUpFlipSliceMoves(stop);
    if (stop.stop_requested()) return nullptr;
    report(0.08);

    // The table's own 0..1 is mapped to 0.08..0.70 of the whole, so half of it reports 0.39; the
    // phase-2 table takes the rest.
    if (!FillPruneTable<2>(Phase1Shape{*t}, mut(t->phase1Prune), threads, stop, [&](double f) { report(0.08 + 0.62 * f); }))
        return nullptr;
    if (!FillPruneTable<4>(Phase2Shape{*t}, mut(t->phase2Prune), threads, stop, [&](double f) { report(0.70 + 0.30 * f); }))
        return nullptr;
    report(1.0);
    return t;
}

namespace {

// A fixed sequence for the content checks' samples: the same entries on every load.
struct SampleDraw {
    // A new draw starts from the same number, so a file that passes once passes on each later
    // load.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    std::uint32_t below(std::uint32_t n) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The top 32 bits times n, divided by 2^32, lie in 0..n - 1: 0x80000000 with n = 4096
        // gives 2048. Both factors are below 2^32, so the product fits in 64 bits.
        return static_cast<std::uint32_t>(((z ^ (z >> 31)) >> 32) * n >> 32);
    }
};

constexpr int kContentSamples = 4096;

// Every entry a coordinate, and each move undone by its inverse.
bool MoveTableRight(const std::uint16_t* move, int count, bool phase2Only, const std::stop_token& stop) {
    for (int x = 0; x < count; ++x) {
        if ((x & 4095) == 0 && stop.stop_requested()) return false;
        for (int m = 0; m < kMoveCount; ++m) {
            if (phase2Only && std::find(kPhase2Moves.begin(), kPhase2Moves.end(), m) == kPhase2Moves.end()) continue;
            const int y = move[x * kMoveCount + m];
            // The range is tested first because y is then used as an index. That the inverse leads
            // back also means no two entries go to the same y by one move.
            if (y >= count || move[y * kMoveCount + InverseMove(m)] != x) return false;
        }
    }
    return true;
}

// Exact distances: 0 at entry 0 only, else one more than the nearest neighbour (sampled).
template <class Moves, class Neighbour>
bool ExactDepthsRight(const std::uint8_t* d, int n, const Moves& moves, const Neighbour& neighbour, const std::stop_token& stop) {
    // Its neighbours are used as indices without a test, so the move tables have to be checked
    // before. A stop also gives false.
    if (d[0] != 0) return false;
    for (int i = 0; i < n; ++i)
        if (d[i] > 20 || ((i & 65535) == 0 && stop.stop_requested())) return false;
    SampleDraw draw;
    for (int k = 0; k < kContentSamples; ++k) {
        if ((k & 255) == 0 && stop.stop_requested()) return false;
        const int i = static_cast<int>(draw.below(static_cast<std::uint32_t>(n)));
        int nearest = 255;
        for (int m : moves) nearest = std::min<int>(nearest, d[neighbour(i, m)]);
        // A zero at another entry fails here too, because nearest + 1 is at least 1.
        if (i != 0 && d[i] != nearest + 1) return false;
    }
    return true;
}

}  // namespace

// The order matters: move tables come first, because later checks use their entries as indices. A
// stop gives false like a failed check, which suits Load, where both end in null.
bool Tables::ContentLooksRight(const std::stop_token& stop) const {
    if (!MoveTableRight(twistMove, kTwistCount, false, stop) || !MoveTableRight(flipMove, kFlipCount, false, stop) ||
        !MoveTableRight(sliceSortedMove, kSliceSortedCount, false, stop) ||
        !MoveTableRight(cornersMove, kCornersCount, false, stop) || !MoveTableRight(udEdgesMove, kUdEdgesCount, true, stop))
        return false;
    // Every loop below looks at the stop request every few thousand entries.
    const auto stopped = [&stop](std::size_t i, std::size_t every) { return i % every == 0 && stop.stop_requested(); };
    // Classes: in range, and each representative of its own class by the identity.
    for (int x = 0; x < kSliceCount * kFlipCount; ++x)
        if (flipSliceClass[x] >= kFlipSliceClassCount || flipSliceSym[x] >= kSymCount || stopped(static_cast<std::size_t>(x), 65536)) return false;
    // The representative's range is tested before it is used as an index. Bit 0 of the mask stands
    // for the identity, which leaves each state as it is.
    for (int c = 0; c < kFlipSliceClassCount; ++c)
        if (stopped(static_cast<std::size_t>(c), 4096) || flipSliceRep[c] >= std::uint32_t{kSliceCount} * kFlipCount || flipSliceClass[flipSliceRep[c]] != c ||
            flipSliceSym[flipSliceRep[c]] != 0 || (flipSliceStab[c] & 1) == 0)
            return false;
    for (int x = 0; x < kCornersCount; ++x)
        if (cornerClass[x] >= kCornerClassCount || cornerSym[x] >= kSymCount) return false;
    for (int c = 0; c < kCornerClassCount; ++c)
        if (cornerRep[c] >= kCornersCount || cornerClass[cornerRep[c]] != c || cornerSym[cornerRep[c]] != 0 ||
            (cornerStab[c] & 1) == 0)
            return false;
    // Besides the range, symmetry 0 has to leave the coordinate alone.
    for (int x = 0; x < kTwistCount; ++x)
        for (int s = 0; s < kSymCount; ++s)
            if (twistConj[x * kSymCount + s] >= kTwistCount || (s == 0 && twistConj[x * kSymCount] != x)) return false;
    for (int x = 0; x < kUdEdgesCount; ++x)
        for (int s = 0; s < kSymCount; ++s)
            if (stopped(static_cast<std::size_t>(x * kSymCount + s), 65536) || udEdgesConj[x * kSymCount + s] >= kUdEdgesCount || (s == 0 && udEdgesConj[x * kSymCount] != x)) return false;

    // These two functions have to number the entries as Build does for its exact depths, or the
    // samples would compare unrelated states.
    const auto orders = [&](const std::uint16_t* move) {
        return [this, move](int i, int m) {
            const int c = i / kSlicePermCount, s = i % kSlicePermCount;
            return move[c * kMoveCount + m] * kSlicePermCount + sliceSortedMove[s * kMoveCount + m];
        };
    };
    const auto places = [&](const std::uint16_t* move) {
        return [this, move](int i, int m) {
            const int x = i / kSliceCount, s = i % kSliceCount;
            return move[x * kMoveCount + m] * kSliceCount + sliceSortedMove[s * kSlicePermCount * kMoveCount + m] / kSlicePermCount;
        };
    };
    const auto all = std::views::iota(0, kMoveCount);
    if (!ExactDepthsRight(cornerSliceDepth, kCornersCount * kSlicePermCount, kPhase2Moves, orders(cornersMove), stop) ||
        !ExactDepthsRight(edgeSliceDepth, kUdEdgesCount * kSlicePermCount, kPhase2Moves, orders(udEdgesMove), stop) ||
        !ExactDepthsRight(twistSliceDepth, kTwistCount * kSliceCount, all, places(twistMove), stop) ||
        !ExactDepthsRight(flipSliceDepth, kFlipCount * kSliceCount, all, places(flipMove), stop))
        return false;

    // Phase 1: distance mod 3 has no fourth value; sampled entries have a neighbour one nearer,
    // and some walk all the way down within 12 moves.
    const std::size_t words1 = (kPhase1PruneEntries + 15) / 16;
    // A pair of bits that is 3 leaves a one after the shift and mask. The last word is left out,
    // since its places beyond the table are still all ones.
    for (std::size_t w = 0; w + 1 < words1; ++w)
        if ((phase1Prune[w] & (phase1Prune[w] >> 1) & 0x55555555u) || stopped(w, 1 << 18)) return false;
    SampleDraw draw;
    for (int k = 0; k < kContentSamples; ++k) {
        if (stopped(static_cast<std::size_t>(k), 128)) return false;
        const std::uint32_t fs = flipSliceRep[draw.below(kFlipSliceClassCount)];
        const int twist = static_cast<int>(draw.below(kTwistCount)), flip = static_cast<int>(fs % kFlipCount);
        const int slice = static_cast<int>(fs / kFlipCount) * kSlicePermCount;
        // The goal has no neighbour that is nearer, so it would fail the test below.
        if (twist == 0 && flip == 0 && slice == 0) continue;
        const int want = (Phase1Value(twist, flip, slice) + 2) % 3;
        bool down = false;
        for (int m = 0; m < kMoveCount && !down; ++m)
            down = Phase1Value(twistMove[twist * kMoveCount + m], flipMove[flip * kMoveCount + m],
                               sliceSortedMove[slice * kMoveCount + m]) == want;
        if (!down) return false;
        // One sample in 16, 256 at most, is walked to the end, as that takes up to 12 rounds
        // instead of one.
        if (k % 16 == 0) {
            // The walk stops at 12 moves: a state that is still outside the subgroup there was misled.
            int tw = twist, fl = flip, sl = slice, v = Phase1Value(tw, fl, sl);
            for (int d = 0; d < kPhase1MaxDepth && (tw != 0 || fl != 0 || sl >= kSlicePermCount); ++d) {
                const int next = (v + 2) % 3;
                for (int m = 0; m < kMoveCount; ++m) {
                    const int t2 = twistMove[tw * kMoveCount + m], f2 = flipMove[fl * kMoveCount + m],
                              s2 = sliceSortedMove[sl * kMoveCount + m];
                    if (Phase1Value(t2, f2, s2) == next) {
                        tw = t2, fl = f2, sl = s2, v = next;
                        break;
                    }
                }
            }
            if (tw != 0 || fl != 0 || sl >= kSlicePermCount) return false;
        }
    }
    // Phase 2: no nibble above 14, sampled entries exact below 14.
    const std::size_t words2 = (kPhase2PruneEntries + 7) / 8;
    for (std::size_t w = 0; w < words2; ++w)
        if ((phase2Prune[w] & (phase2Prune[w] >> 1) & (phase2Prune[w] >> 2) & (phase2Prune[w] >> 3) & 0x11111111u) ||
            stopped(w, 1 << 18))
            return false;
    // The solved state has to be the zero from which the other distances count.
    if (Phase2Bound(0, 0) != 0) return false;
    for (int k = 0; k < kContentSamples; ++k) {
        if (stopped(static_cast<std::size_t>(k), 256)) return false;
        const int corners = static_cast<int>(draw.below(kCornersCount)), ud = static_cast<int>(draw.below(kUdEdgesCount));
        const int d = Phase2Bound(corners, ud);
        int nearest = 99;
        for (int m : kPhase2Moves)
            nearest = std::min(nearest, Phase2Bound(cornersMove[corners * kMoveCount + m], udEdgesMove[ud * kMoveCount + m]));
        if (corners == 0 && ud == 0) continue;
        // Below the highest value the entry has to be one more than its nearest neighbour. At the
        // highest, 14, it means that or farther, so a nearest neighbour of 13 or 14 fits, while 12
        // would prove the entry wrong.
        if (d == 0 || (d < kPhase2Saturated ? d != nearest + 1 : nearest + 1 < kPhase2Saturated)) return false;
    }
    return true;
}

// Goes from cheap tests to costly ones: size, header, checksum, then the content if asked for. A
// failure or a stop gives null. The near sets and the flip-slice rows are not in the file, so they
// are derived again at the end.
std::unique_ptr<Tables> Tables::Load(const std::filesystem::path& file, Check check, std::stop_token stop) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Closes the file on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // In pieces of 4 MB, each a fraction of a millisecond from the page cache, with a look at the stop request between.
    const auto readAll = [fd, &stop](void* into, std::size_t n) {
        auto* p = static_cast<char*>(into);
        while (n > 0) {
            if (stop.stop_requested()) return false;
            // A read may bring less than asked for, so the loop goes on until n is used up. End of
            // file before that, or an error, counts as failure.
            const ssize_t got = ::read(fd, p, std::min<std::size_t>(n, std::size_t{4} << 20));
            if (got <= 0) return false;
            p += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return nullptr;
    FileHeader h{};
    const std::size_t payload = BlobWords() * sizeof(std::uint64_t);
    // An exact match of the size keeps a cut-off or overlong file from costing the big allocation
    // and read.
    if (static_cast<std::uint64_t>(st.st_size) != sizeof h + payload || !readAll(&h, sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kFormatVersion || h.headerBytes != sizeof h ||
        h.payloadBytes != payload)
        return nullptr;
    std::unique_ptr<Tables> t(new Tables());
    if (!readAll(t->blob_.data(), payload)) return nullptr;
    // When stopped, the checksum is an empty optional, which is unequal to any number, so that
    // ends in null as well.
    if (Checksum(t->blob_.data(), t->blob_.size(), stop) != h.checksum) return nullptr;
    if (check == Check::Content && !t->ContentLooksRight(stop)) return nullptr;
    t->SetUpNearSets(stop);
    t->SetUpFlipSliceMoves(stop);
    // The two set-ups return early on a stop without saying so, and half-filled tables must not
    // get out.
    if (stop.stop_requested()) return nullptr;
    return t;
}

// Writes to a temporary file in the same folder and renames it when complete, so a reader finds
// either the old file or the whole new one. The process number keeps two programs saving at once
// out of each other's file.
bool Tables::Save(const std::filesystem::path& file) const {
    const std::filesystem::path temp = file.string() + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kFormatVersion;
    h.headerBytes = sizeof h;
    h.payloadBytes = Bytes();
    // The default stop token can't be stopped, so there is a value here.
    h.checksum = *Checksum(blob_.data(), blob_.size());
    const auto writeAll = [fd](const void* from, std::size_t n) {
        const auto* p = static_cast<const char*>(from);
        while (n > 0) {
            const ssize_t put = ::write(fd, p, n);
            if (put <= 0) return false;
            p += put;
            n -= static_cast<std::size_t>(put);
        }
        return true;
    };
    // The data is forced to disk before the rename, so that after a crash the final name doesn't
    // stand for unwritten contents.
    bool ok = writeAll(&h, sizeof h) && writeAll(blob_.data(), Bytes()) && ::fsync(fd) == 0;
    // The close comes first in the expression so that it runs even when a write failed; its own
    // error counts as failure too.
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        // Clears away the temporary file after a failed write or rename. The result of the removal
        // is not looked at, since the answer is false either way.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace solver
