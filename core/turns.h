// Slice turns of the cube, the scramble's random generator and its turns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/cube.h"

// [dimension - 1][ring position - 1]: the four faces of each axis's ring.
inline constexpr std::array<std::array<int, 4>, 3> RingFaces{{
    {3, 5, 6, 2},
    {4, 3, 1, 6},
    {4, 5, 1, 2},
}};

// [dimension - 1][ring position - 1]: 0 where the slice is a column of the face, 1 a row.
inline constexpr std::array<std::array<std::int32_t, 4>, 3> RingSliceAxis{{
    {0, 0, 0, 0},
    {1, 1, 1, 1},
    {0, 1, 0, 1},
}};

// [dimension - 1][ring position - 1]: slice index = |base - column|.
inline constexpr std::array<std::array<std::int32_t, 4>, 3> RingSliceBase{{
    {0, 0, 0, 0},
    {4, 4, 4, 4},
    {0, 4, 4, 0},
}};

// [dimension - 1][ring position - 1]: cell index = |4 * reverse - cell|.
// Face 6 (dimension 2, position 4) runs reversed: it is stored mirrored, so a
// row carried round the middle of the net must flip its columns there to keep
// each piece's stickers together.
inline constexpr std::array<std::array<std::uint8_t, 4>, 3> RingCellReverse{{
    {0, 0, 1, 0},
    {0, 0, 0, 1},
    {0, 0, 1, 1},
}};

inline constexpr std::array<const char*, 2> DirectionNames{"links rum", "rechts rum"};

struct StickerPlace {
    int column;
    int row;
    bool operator==(const StickerPlace&) const = default;
};

// The sticker of ring position `position` and cell `cell` (1..3) on face RingFaces[dimension][position].
constexpr StickerPlace RingCellAt(int column, int dimension, int position, int cell) {
    const auto abs = [](int v) { return v < 0 ? -v : v; };
    const int d = dimension - 1, i = position - 1;
    const int slice = abs(RingSliceBase[d][i] - column);
    const int along = abs(4 * RingCellReverse[d][i] - cell);
    return RingSliceAxis[d][i] == 0 ? StickerPlace{slice, along} : StickerPlace{along, slice};
}

struct Turn {
    std::int32_t dimension;
    std::int32_t column;
    std::int32_t distance;
    std::uint8_t direction;
    bool operator==(const Turn&) const = default;
};

// "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  links rum"
std::string TurnLogLine(const Turn& turn);

// `distance` quarter turns of one slice; distance below 1 changes nothing.
void TurnSlice(CubeFaces& cube, int dimension, int column, int distance, std::uint8_t direction);
inline void TurnSlice(CubeFaces& cube, const Turn& t) { TurnSlice(cube, t.dimension, t.column, t.distance, t.direction); }

// The scramble's 32-bit linear congruential generator; state 0 at program start.
class RandomDraw {
public:
    // An integer in 0..n - 1.
    std::uint32_t operator()(std::uint32_t n) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * n) >> 32);
    }
    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_ = 0;
};

// Number of turns a scramble of this level makes (0 for a level below 1).
constexpr int ScrambleTurnCount(int level) { return level > 0 ? 10 * level : 0; }
// One scramble turn, its values drawn in the order distance, direction, column, dimension.
Turn DrawScrambleTurn(RandomDraw& draw);
