// Whole-cube states and the in-place turn and mirror of one face's grid.
#include "core/cube.h"

// Fills a whole cube with one of two fixed states, and turns or mirrors a single face's nine
// stickers without touching the neighbouring faces.
void FillStandardCube(CubeFaces& cube) {
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = f;
}

void FillEmptyCube(CubeFaces& cube) {
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = 0;
}

// Any nonzero direction turns clockwise: F(3, 1) takes old(1, 1), so the top left sticker lands
// top right.
void RotateFaceGrid(int direction, FaceStickers& F) {
    // The copy is needed because cells already overwritten are read again later in the loop.
    const FaceStickers old = F;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            F(c, r) = direction == 0 ? old(4 - r, c) : old(r, 4 - c);
}

// The middle column (mode 0) or middle row (any other mode) stays put, and the same call twice
// restores the face.
void MirrorFaceGrid(int mode, FaceStickers& F) {
    const FaceStickers old = F;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            F(c, r) = mode == 0 ? old(4 - c, r) : old(c, 4 - r);
}
