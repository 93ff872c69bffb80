// The optimal search's large pruning table: its build, file and lookups.
#include "core/solver/optimal_table.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>
#include <vector>

#include "core/solver/tables.h"

namespace solver {

namespace {

constexpr char kMagic[8] = {'V', 'A', 'R', 'D', 'E', 'L', 'O', 'P'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr int kUnknown = 3;     // an entry not reached yet, while the table fills
constexpr int kMaxDistance = 20;

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t shape;
    std::uint64_t headerBytes;
    std::uint64_t payloadBytes;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) <= OptimalTable::kHeaderBytes);

// [sliceSorted * 16 + s]: the order of the middle-layer edges after conjugating by s. It depends on
// their place and order alone; the place after is that of the class representative.
const std::vector<std::uint8_t>& SliceOrderConj() {
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> r(std::size_t{kSliceSortedCount} * kSymCount);
        for (int ss = 0; ss < kSliceSortedCount; ++ss) {
            CubieCube c;
            SetSliceSorted(c, ss);
            for (int s = 0; s < kSymCount; ++s)
                r[static_cast<std::size_t>(ss * kSymCount + s)] =
                    static_cast<std::uint8_t>(SliceSorted(Conjugate(c, s)) % kSlicePermCount);
        }
        return r;
    }();
    return table;
}

unsigned Workers(unsigned threads) { return threads ? threads : std::max(1u, std::thread::hardware_concurrency()); }

template <class F>
void ParallelChunks(std::uint64_t count, std::uint64_t chunk, unsigned threads, F&& f) {
    std::atomic<std::uint64_t> next{0};
    const auto work = [&](bool first) {
        for (std::uint64_t begin; (begin = next.fetch_add(chunk)) < count;) f(begin, std::min(count, begin + chunk), first);
    };
    std::vector<std::jthread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work, false);
    work(true);
}

// Four lanes a chunk of 8 MiB, the chunks folded in order: any changed bit changes the sum, and all
// cores share the reading of 845 MB.
std::uint64_t Checksum(const std::uint64_t* words, std::uint64_t n, unsigned threads) {
    constexpr std::uint64_t kChunk = 1 << 20;
    std::vector<std::uint64_t> sums((n + kChunk - 1) / kChunk);
    ParallelChunks(sums.size(), 1, threads, [&](std::uint64_t c, std::uint64_t, bool) {
        std::uint64_t h[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
        const std::uint64_t begin = c * kChunk, end = std::min(n, begin + kChunk);
        std::uint64_t i = begin;
        for (; i + 4 <= end; i += 4)
            for (int k = 0; k < 4; ++k) {
                h[k] = (h[k] ^ words[i + k]) * 0x9E3779B97F4A7C15ull;
                h[k] ^= h[k] >> 29;
            }
        for (; i < end; ++i) h[0] = ((h[0] ^ words[i]) * 0x9E3779B97F4A7C15ull) ^ (h[0] >> 31);
        std::uint64_t r = end - begin;
        for (auto v : h) r = (r ^ v) * 0xBF58476D1CE4E5B9ull, r ^= r >> 31;
        sums[c] = r;
    });
    std::uint64_t r = n;
    for (auto v : sums) r = ((r ^ v) * 0x94D049BB133111EBull) ^ (r >> 27);
    return r;
}

void* MapAnonymous(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    ::madvise(p, bytes, MADV_HUGEPAGE);  // the build jumps across the whole table
    return p;
}

// Entries shared between threads while the table fills.
struct Words {
    std::uint64_t* w;
    int Get(std::uint64_t i) const {
        return static_cast<int>((std::atomic_ref<std::uint64_t>(w[i >> 5]).load(std::memory_order_relaxed) >> ((i & 31) * 2)) & 3);
    }
    bool SetIfUnknown(std::uint64_t i, int value) const {
        std::atomic_ref<std::uint64_t> word(w[i >> 5]);
        const unsigned shift = static_cast<unsigned>((i & 31) * 2);
        // Unknown is both bits set: clearing the bits that the value lacks sets it. Every writer of a
        // pass writes the same value, so a lost race writes what was there.
        const std::uint64_t clear = std::uint64_t{3u ^ static_cast<unsigned>(value)} << shift;
        if (((word.load(std::memory_order_relaxed) >> shift) & 3) != kUnknown) return false;
        return ((word.fetch_and(~clear, std::memory_order_relaxed) >> shift) & 3) == kUnknown;
    }
    // Whether any of the 32 entries of word k holds `code`.
    bool WordHas(std::uint64_t k, int code) const {
        constexpr std::uint64_t kLow = 0x5555555555555555ull;
        const std::uint64_t x = std::atomic_ref<std::uint64_t>(w[k]).load(std::memory_order_relaxed) ^ (kLow * static_cast<std::uint64_t>(code));
        return (~(x | (x >> 1)) & kLow) != 0;
    }
};

struct Builder {
    const Tables& t;
    const std::vector<std::uint8_t>& conj;
    std::uint64_t width;  // twists a row: 2187, or 1 without them
    Words words;

    void Neighbour(std::uint64_t row, int m, std::uint64_t& row2, int& sym) const {
        const std::uint32_t fs = t.flipSliceRep[row / kSlicePermCount];
        const int ss = static_cast<int>(fs / kFlipCount) * kSlicePermCount + static_cast<int>(row % kSlicePermCount);
        const int ss2 = t.sliceSortedMove[ss * kMoveCount + m], flip2 = t.flipMove[static_cast<int>(fs % kFlipCount) * kMoveCount + m];
        const int fs2 = ss2 / kSlicePermCount * kFlipCount + flip2;
        sym = t.flipSliceSym[fs2];
        row2 = std::uint64_t{t.flipSliceClass[fs2]} * kSlicePermCount + conj[static_cast<std::size_t>(ss2 * kSymCount + sym)];
    }
    int TwistAfter(int twist, int m, int sym) const {
        return width == 1 ? 0 : t.twistConj[t.twistMove[twist * kMoveCount + m] * kSymCount + sym];
    }
    // Sets an unknown entry and those that the symmetries keeping its class's representative make
    // the same state; how many were unknown.
    std::uint64_t Set(std::uint64_t row, int twist, int value) const {
        const std::uint64_t cls = row / kSlicePermCount;
        const int ss = static_cast<int>(t.flipSliceRep[cls] / kFlipCount) * kSlicePermCount + static_cast<int>(row % kSlicePermCount);
        std::uint64_t n = 0;
        for (unsigned stab = t.flipSliceStab[cls]; stab; stab &= stab - 1) {
            const int s = std::countr_zero(stab);
            const std::uint64_t row2 = cls * kSlicePermCount + conj[static_cast<std::size_t>(ss * kSymCount + s)];
            const int twist2 = width == 1 ? 0 : t.twistConj[twist * kSymCount + s];
            n += words.SetIfUnknown(row2 * width + static_cast<std::uint64_t>(twist2), value);
        }
        return n;
    }

    // From every entry of distance `depth` (and those 3, 6, … nearer, which hold the same code and
    // find only known children), their unknown children.
    std::uint64_t Forward(std::uint64_t begin, std::uint64_t end, int depth) const {
        const int code = depth % 3, next = (depth + 1) % 3;
        std::uint64_t added = 0;
        for (std::uint64_t row = begin; row < end; ++row) {
            std::array<std::uint64_t, kMoveCount> rows;
            std::array<int, kMoveCount> syms;
            bool known = false;
            const std::uint64_t first = row * width, last = first + width;
            for (std::uint64_t i = first; i < last;) {
                if ((i & 31) == 0 && i + 32 <= last && !words.WordHas(i >> 5, code)) {
                    i += 32;
                    continue;
                }
                if (words.Get(i) == code) {
                    if (!known)
                        for (int m = 0; m < kMoveCount; ++m) Neighbour(row, m, rows[static_cast<std::size_t>(m)], syms[static_cast<std::size_t>(m)]);
                    known = true;
                    const int twist = static_cast<int>(i - first);
                    for (int m = 0; m < kMoveCount; ++m) {
                        const std::size_t k = static_cast<std::size_t>(m);
                        const int twist2 = TwistAfter(twist, m, syms[k]);
                        if (words.Get(rows[k] * width + static_cast<std::uint64_t>(twist2)) == kUnknown) added += Set(rows[k], twist2, next);
                    }
                }
                ++i;
            }
        }
        return added;
    }

    // Each unknown entry with a child at distance `depth` is one further. Only a row's own entries are
    // written; an entry set in this pass holds another code and finds no other.
    std::uint64_t Backward(std::uint64_t begin, std::uint64_t end, int depth) const {
        const int code = depth % 3, next = (depth + 1) % 3;
        std::uint64_t added = 0;
        std::vector<std::uint16_t> open;
        open.reserve(static_cast<std::size_t>(width));
        for (std::uint64_t row = begin; row < end; ++row) {
            open.clear();
            const std::uint64_t first = row * width, last = first + width;
            for (std::uint64_t i = first; i < last;) {
                if ((i & 31) == 0 && i + 32 <= last && !words.WordHas(i >> 5, kUnknown)) {
                    i += 32;
                    continue;
                }
                if (words.Get(i) == kUnknown) open.push_back(static_cast<std::uint16_t>(i - first));
                ++i;
            }
            for (int m = 0; m < kMoveCount && !open.empty(); ++m) {
                std::uint64_t row2;
                int sym;
                Neighbour(row, m, row2, sym);
                for (std::size_t k = 0; k < open.size();) {
                    if (words.Get(row2 * width + static_cast<std::uint64_t>(TwistAfter(open[k], m, sym))) == code) {
                        added += words.SetIfUnknown(first + open[k], next);
                        open[k] = open.back();
                        open.pop_back();
                    } else {
                        ++k;
                    }
                }
            }
        }
        return added;
    }
};

}  // namespace

OptimalTable::~OptimalTable() {
    if (base_) ::munmap(base_, baseBytes_);
}

OptimalTable::OptimalTable() : orderConj_(SliceOrderConj().data()) {}

int OptimalTable::Distance(const Tables& t, int twist, int flip, int sliceSorted) const {
    if (shape_ == Shape::Reduced) twist = 0;
    int v = Entry(Index(t, twist, flip, sliceSorted)), d = 0;
    while (twist != 0 || flip != 0 || sliceSorted != 0) {
        if (d == kMaxDistance) return -1;
        const int want = (v + 2) % 3;
        bool down = false;
        for (int m = 0; m < kMoveCount && !down; ++m) {
            const int t2 = shape_ == Shape::Reduced ? 0 : t.twistMove[twist * kMoveCount + m];
            const int f2 = t.flipMove[flip * kMoveCount + m], s2 = t.sliceSortedMove[sliceSorted * kMoveCount + m];
            if (Entry(Index(t, t2, f2, s2)) == want) {
                twist = t2, flip = f2, sliceSorted = s2, v = want;
                down = true;
            }
        }
        if (!down) return -1;
        ++d;
    }
    return v == 0 ? d : -1;
}

bool OptimalTable::ContentLooksRight(const Tables& t) const {
    if (Entry(Index(t, 0, 0, 0)) != 0) return false;
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    const auto next = [&x](std::uint64_t n) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<int>((z ^ (z >> 31)) % n);
    };
    for (int i = 0; i < 1000; ++i) {
        const int twist = shape_ == Shape::Reduced ? 0 : next(kTwistCount), flip = next(kFlipCount),
                  ss = next(kSliceSortedCount);
        const int d = Distance(t, twist, flip, ss);
        if (d < 0 || d < t.flipSliceDepth[flip * kSliceCount + ss / kSlicePermCount]) return false;
        if (shape_ == Shape::Full && d < t.Phase1Distance(twist, flip, ss)) return false;
    }
    return true;
}

std::unique_ptr<OptimalTable> OptimalTable::Build(const Tables& t, Shape shape, const std::function<void(double)>& progress,
                                                  std::stop_token stop, unsigned threads) {
    threads = Workers(threads);
    std::unique_ptr<OptimalTable> table(new OptimalTable());
    table->shape_ = shape;
    table->baseBytes_ = kHeaderBytes + PayloadBytes(shape);
    table->base_ = MapAnonymous(table->baseBytes_);
    if (!table->base_) return nullptr;
    auto* words = reinterpret_cast<std::uint64_t*>(static_cast<char*>(table->base_) + kHeaderBytes);
    table->words_ = words;
    const std::uint64_t wordCount = PayloadBytes(shape) / 8;
    ParallelChunks(wordCount, 1 << 16, threads, [&](std::uint64_t b, std::uint64_t e, bool) {
        std::fill(words + b, words + e, ~std::uint64_t{0});
    });
    Builder b{t, SliceOrderConj(), shape == Shape::Full ? std::uint64_t{kTwistCount} : 1, Words{words}};
    const std::uint64_t total = Entries(shape);
    std::uint64_t filled = b.Set(table->Index(t, 0, 0, 0) / b.width, 0, 0), frontier = filled;
    // The passes a build takes (the full table's distances go to 12 or so); progress is counted in them.
    constexpr double kPasses = 13;
    std::uint64_t pass = 0;
    const std::uint64_t chunk = shape == Shape::Full ? 64 : 4096;
    for (int depth = 0; frontier > 0 && filled < total; ++depth, ++pass) {
        // Forward while the new entries are few; backward once the unknown ones are fewer than the
        // children of the new ones would be.
        const bool backward = (total - filled) < 8 * frontier;
        std::atomic<std::uint64_t> added{0}, rowsDone{0};
        ParallelChunks(kRows, chunk, threads, [&](std::uint64_t begin, std::uint64_t end, bool first) {
            if (stop.stop_requested()) return;
            added.fetch_add(backward ? b.Backward(begin, end, depth) : b.Forward(begin, end, depth),
                            std::memory_order_relaxed);
            const std::uint64_t done = rowsDone.fetch_add(end - begin) + (end - begin);
            if (first && progress)
                progress(std::min(0.99, (static_cast<double>(pass) + static_cast<double>(done) / kRows) / kPasses));
        });
        if (stop.stop_requested()) return nullptr;
        frontier = added.load();
        filled += frontier;
    }
    if (filled != total) return nullptr;  // never for sound move tables: every entry is a reachable state
    if (progress) progress(1.0);
    return table;
}

bool OptimalTable::Write(int fd, std::stop_token stop) const {
    std::vector<char> head(kHeaderBytes, 0);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kFormatVersion;
    h.shape = static_cast<std::uint32_t>(shape_);
    h.headerBytes = kHeaderBytes;
    h.payloadBytes = PayloadBytes(shape_);
    h.checksum = Checksum(words_, PayloadBytes(shape_) / 8, Workers(0));
    std::memcpy(head.data(), &h, sizeof h);
    const auto writeAll = [fd, &stop](const void* from, std::uint64_t n) {
        const auto* p = static_cast<const char*>(from);
        while (n > 0) {
            if (stop.stop_requested()) return false;
            const ssize_t put = ::write(fd, p, std::min<std::uint64_t>(n, 1 << 24));
            if (put <= 0) return false;
            p += put;
            n -= static_cast<std::uint64_t>(put);
        }
        return true;
    };
    return writeAll(head.data(), head.size()) && writeAll(words_, PayloadBytes(shape_));
}

std::unique_ptr<OptimalTable> OptimalTable::Map(int fd, const Tables& t, Shape shape) {
    struct stat st {};
    const std::uint64_t bytes = kHeaderBytes + PayloadBytes(shape);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != bytes) return nullptr;
    Header h{};
    if (::pread(fd, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kFormatVersion ||
        h.shape != static_cast<std::uint32_t>(shape) || h.headerBytes != kHeaderBytes || h.payloadBytes != PayloadBytes(shape))
        return nullptr;
    // At an address on a 2 MB boundary: where the page cache holds the file in large folios (ext4 on
    // recent kernels) the kernel then maps it in 2 MB pages, and the search's lookups, which jump
    // across 845 MB at random, stop missing the address cache. Populated at once: the checksum reads
    // every page anyway, and the search then takes no faults.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t reserved = bytes + kHuge;
    void* r = ::mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (r == MAP_FAILED) return nullptr;
    std::unique_ptr<OptimalTable> table(new OptimalTable());
    table->base_ = r;
    table->baseBytes_ = reserved;
    void* aligned = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(r) + kHuge - 1) & ~(kHuge - 1));
    void* p = ::mmap(aligned, bytes, PROT_READ, MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED) return nullptr;
    table->shape_ = shape;
    table->mapped_ = true;
    table->words_ = reinterpret_cast<const std::uint64_t*>(static_cast<const char*>(p) + kHeaderBytes);
    ::madvise(p, bytes, MADV_HUGEPAGE);
    // Where the folios are small, made large now (MADV_COLLAPSE, Linux 6.1; the C library here does
    // not name it; older kernels refuse it, which costs nothing).
    constexpr int kCollapse = 25;
    ::madvise(p, bytes & ~(kHuge - 1), kCollapse);
    if (Checksum(table->words_, PayloadBytes(shape) / 8, Workers(0)) != h.checksum) return nullptr;
    if (!table->ContentLooksRight(t)) return nullptr;
    return table;
}

bool OptimalTableFits() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return false;
    const std::uint64_t memory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page);
    const std::uint64_t bytes = OptimalTable::kHeaderBytes + OptimalTable::PayloadBytes(OptimalTable::Shape::Full);
    return bytes <= (std::uint64_t{2} << 30) && bytes <= memory / 4;
}

}  // namespace solver
