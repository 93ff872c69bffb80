// Where the net shows each stored sticker: face 6 appears mirrored left to right.
#pragma once

#include "core/cube.h"

struct StoredCell {
    int column;  // 1..3
    int row;     // 1..3
};

// The stored sticker under displayed cell (x, y), each 0..2 from the top left.
constexpr StoredCell StoredCellOf(int face, int x, int y) {
    return face == 6 ? StoredCell{3 - x, y + 1} : StoredCell{x + 1, y + 1};
}

// The colour index the net shows at displayed cell (x, y) of a face's grid.
inline std::int32_t ShownSticker(const CubeFaces& cube, int face, int x, int y) {
    if (face != 6) return cube(face, x + 1, y + 1);
    FaceStickers shown = cube[6];
    MirrorFaceGrid(0, shown);
    return shown(x + 1, y + 1);
}

// The colour index a colour-bar cell offers: 1..3 on the top row, 4..6 below.
constexpr int ColourBarIndex(int x, int y) { return 3 * y + x + 1; }
