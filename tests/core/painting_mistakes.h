// Seeded scrambles and the mistakes a person makes painting a real cube into the net, shared by the check's tests and its benchmark.
#pragma once

#include <array>
#include <random>
#include <vector>

#include "core/cube.h"
#include "core/methods/stages.h"
#include "core/net.h"
#include "core/pieces.h"
#include "core/turns.h"

namespace painting {

inline CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

// Random slice turns, middle slices included, so the centres wander too.
inline CubeFaces Scrambled(std::mt19937& rng, int turns = 30) {
    CubeFaces c = Solved();
    for (int i = 0; i < turns; ++i)
        TurnSlice(c, static_cast<int>(rng() % 3) + 1, static_cast<int>(rng() % 3) + 1, static_cast<int>(rng() % 3) + 1,
                  static_cast<std::uint8_t>(rng() % 2));
    return c;
}

// The colour shown at displayed cell (column, row), 1..3, and its writable stored sticker.
inline std::int32_t& ShownAt(CubeFaces& c, int face, int column, int row) {
    const StoredCell s = StoredCellOf(face, column - 1, row - 1);
    return c(face, s.column, s.row);
}

// The face painted as its picture in the net turned clockwise by `quarters` quarter turns.
inline void PaintTurned(CubeFaces& c, int face, int quarters) {
    for (int q = 0; q < quarters; ++q) {
        std::array<std::array<int, 4>, 4> old{};  // [column][row] as shown
        for (int col = 1; col <= 3; ++col)
            for (int row = 1; row <= 3; ++row) old[col][row] = ShownAt(c, face, col, row);
        // Clockwise: the top row becomes the right column, read top to bottom.
        for (int col = 1; col <= 3; ++col)
            for (int row = 1; row <= 3; ++row) ShownAt(c, face, 4 - row, col) = old[col][row];
    }
}

// The face painted as its picture in the net mirrored: mode 0 left and right swapped, 1 top and bottom.
inline void PaintMirrored(CubeFaces& c, int face, int mode) {
    std::array<std::array<int, 4>, 4> old{};
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row <= 3; ++row) old[col][row] = ShownAt(c, face, col, row);
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row <= 3; ++row)
            ShownAt(c, face, col, row) = mode == 0 ? old[4 - col][row] : old[col][4 - row];
}

inline void Swap(CubeFaces& c, StickerAddress a, StickerAddress b) {
    std::swap(c(a.face, a.column, a.row), c(b.face, b.column, b.row));
}

// The three stickers of the corner at (x, y, z) (each ±1), in clockwise order
// as seen from outside that corner.
inline std::array<StickerAddress, 3> CornerClockwise(int x, int y, int z) {
    const Vec3 p{x, y, z};
    const auto at = [&](Vec3 n) { return *AddressAt({p, n}); };
    // Seen from outside (1, 1, 1) the faces up, right, front follow clockwise;
    // mirroring one axis reverses the sense.
    const bool even = x * y * z == 1;
    return even ? std::array{at({0, y, 0}), at({x, 0, 0}), at({0, 0, z})}
                : std::array{at({0, y, 0}), at({0, 0, z}), at({x, 0, 0})};
}

// The corner's colours turned a third clockwise (each colour moves to the next sticker clockwise).
inline void TwistClockwise(CubeFaces& c, int x, int y, int z) {
    const auto s = CornerClockwise(x, y, z);
    const int v0 = c(s[0].face, s[0].column, s[0].row), v1 = c(s[1].face, s[1].column, s[1].row),
              v2 = c(s[2].face, s[2].column, s[2].row);
    c(s[1].face, s[1].column, s[1].row) = v0;
    c(s[2].face, s[2].column, s[2].row) = v1;
    c(s[0].face, s[0].column, s[0].row) = v2;
}

enum class Mistake { Mirror, Turn, Swap, Twist, Flip };
inline constexpr int kMistakeKinds = 5;

struct PaintedCube {
    CubeFaces truth;    // the real cube
    CubeFaces painted;  // as it was painted
    Mistake mistake;
};

inline PaintedCube DrawPaintedCube(std::mt19937& rng) {
    PaintedCube p{Scrambled(rng), {}, static_cast<Mistake>(rng() % kMistakeKinds)};
    p.painted = p.truth;
    const int face = static_cast<int>(rng() % 6) + 1;
    switch (p.mistake) {
        case Mistake::Mirror: PaintMirrored(p.painted, face, static_cast<int>(rng() % 2)); break;
        case Mistake::Turn: PaintTurned(p.painted, face, static_cast<int>(rng() % 3) + 1); break;
        case Mistake::Swap: {
            const auto draw = [&] {
                const int n = static_cast<int>(rng() % 54);
                return StickerAddress{n / 9 + 1, n / 3 % 3 + 1, n % 3 + 1};
            };
            const StickerAddress a = draw();
            StickerAddress b = draw();
            while (b == a) b = draw();
            Swap(p.painted, a, b);
            break;
        }
        case Mistake::Twist: {
            const int x = rng() % 2 ? 1 : -1, y = rng() % 2 ? 1 : -1, z = rng() % 2 ? 1 : -1;
            TwistClockwise(p.painted, x, y, z);
            if (rng() % 2) TwistClockwise(p.painted, x, y, z);
            break;
        }
        case Mistake::Flip: {
            std::array<Vec3, 12> edges{};
            int n = 0;
            for (int x = -1; x <= 1; ++x)
                for (int y = -1; y <= 1; ++y)
                    for (int z = -1; z <= 1; ++z)
                        if ((x != 0) + (y != 0) + (z != 0) == 2) edges[n++] = {x, y, z};
            const Vec3 e = edges[rng() % 12];
            std::array<StickerAddress, 2> s{};
            int k = 0;
            for (const Vec3 out : {Vec3{e.x, 0, 0}, Vec3{0, e.y, 0}, Vec3{0, 0, e.z}})
                if (out != Vec3{0, 0, 0}) s[k++] = *AddressAt({e, out});
            Swap(p.painted, s[0], s[1]);
            break;
        }
    }
    return p;
}

// One mistake of the kinds a single piece explains, and the repair that undoes it (solver numbering of the places).
struct SingleMistake {
    CubeFaces painted;
    int base;          // 0 the solved cube, 1..27 the slice turn it was painted on
    int kind;          // 0 twist, 1 flip, 2 corner swap, 3 edge swap (the order of PieceRepairKind)
    std::vector<int> places;
    int clockwise = 0;  // for a twist: the repair's way round
};

// Every twist (both ways), flip and swap of two corners or two edges, on the solved cube and on each of its
// 27 turns of one slice (three axes, three slices, one to three quarters): 28 × 122 cases.
inline std::vector<SingleMistake> SingleMistakeTable() {
    std::vector<SingleMistake> out;
    const auto at = [](CubeFaces& c, StickerAddress a) -> std::int32_t& { return c(a.face, a.column, a.row); };
    for (int base = 0; base <= 27; ++base) {
        CubeFaces c = Solved();
        if (base > 0) TurnSlice(c, (base - 1) / 9 + 1, (base - 1) / 3 % 3 + 1, (base - 1) % 3 + 1, 0);
        for (int place = 0; place < 8; ++place) {
            const auto s = methods::CornerStickers(place);
            for (int way = 1; way <= 2; ++way) {
                CubeFaces p = c;
                for (std::size_t k = 0; k < 3; ++k) at(p, s[(k + static_cast<std::size_t>(way)) % 3]) = at(c, s[k]);
                out.push_back({p, base, 0, {place}, 3 - way});
            }
        }
        for (int place = 0; place < 12; ++place) {
            const auto s = methods::EdgeStickers(place);
            CubeFaces p = c;
            std::swap(at(p, s[0]), at(p, s[1]));
            out.push_back({p, base, 1, {place}, 0});
        }
        for (int corners = 1; corners >= 0; --corners) {
            const int n = corners ? 8 : 12;
            for (int a = 0; a < n; ++a)
                for (int b = a + 1; b < n; ++b) {
                    const auto sa = corners ? methods::CornerStickers(a) : methods::EdgeStickers(a);
                    const auto sb = corners ? methods::CornerStickers(b) : methods::EdgeStickers(b);
                    CubeFaces p = c;
                    for (std::size_t k = 0; k < sa.size(); ++k) std::swap(at(p, sa[k]), at(p, sb[k]));
                    out.push_back({p, base, corners ? 2 : 3, {a, b}, 0});
                }
        }
    }
    return out;
}

}  // namespace painting
