// Slice turns: the ring of twelve stickers moves on one face, the face beside an outer slice turns.
#include "core/turns.h"

std::string TurnLogLine(const Turn& t) {
    return "Drehe: Dimension: " + std::to_string(t.dimension) + "  Spalte: " + std::to_string(t.column) +
           "  Drehweite: " + std::to_string(t.distance) + "  " + DirectionNames[t.direction & 1u];
}

namespace {

void QuarterTurn(CubeFaces& cube, int d, int s, int r) {
    // All twelve are read before any is written.
    std::array<std::array<std::int32_t, 4>, 4> buffer{};  // [slot 0..3][cell 1..3]
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) {
            const StickerPlace p = RingCellAt(s, d, i, j);
            buffer[(1 - r + i) % 4][j] = cube(RingFaces[d - 1][i - 1], p.column, p.row);
        }
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) {
            const StickerPlace p = RingCellAt(s, d, i, j);
            cube(RingFaces[d - 1][i - 1], p.column, p.row) = buffer[(r + i) % 4][j];
        }
    if (s == 1) RotateFaceGrid(r, cube[d]);
    // Face 6 is stored mirrored, so to turn with its ring it takes the direction
    // that faces 4 and 5 would not.
    if (s == 3) RotateFaceGrid(d == 3 ? r : 1 - r, cube[d + 3]);
}

}  // namespace

void TurnSlice(CubeFaces& cube, int dimension, int column, int distance, std::uint8_t direction) {
    for (int k = 0; k < distance; ++k) QuarterTurn(cube, dimension, column, direction);
}

Turn DrawScrambleTurn(RandomDraw& draw) {
    Turn t{};
    t.distance = static_cast<std::int32_t>(draw(2)) + 1;
    t.direction = static_cast<std::uint8_t>(draw(2));
    t.column = static_cast<std::int32_t>(draw(3)) + 1;
    t.dimension = static_cast<std::int32_t>(draw(3)) + 1;
    return t;
}
