// Where each sticker sits on a real cube, and whether stickers form one.
//
// The cube is centred on the origin with its 27 pieces at the points whose
// coordinates are -1, 0 or 1: x to the right, y up, z towards the viewer.
// Folding the net with face 3 towards the viewer puts
//   face 3 at z = +1 (front),  face 6 at z = -1 (back),
//   face 5 at y = +1 (top),    face 2 at y = -1 (bottom),
//   face 1 at x = -1 (left),   face 4 at x = +1 (right).
// A sticker is the outward-facing side of one piece: its place on the cube is
// the piece's position together with the outward direction (a unit vector
// along one axis). Within a face, column runs left to right and row top to
// bottom as the net shows it, except face 6, which is stored as seen through
// the front (mirrored against its net display), so its column runs along +x
// just like face 3's:
//   face 3: (c - 2, 2 - r, +1)    face 6: (c - 2, 2 - r, -1)
//   face 5: (c - 2, +1, r - 2)    face 2: (c - 2, -1, 2 - r)
//   face 1: (-1, 2 - r, c - 2)    face 4: (+1, 2 - r, 2 - c)
// Every edge where two faces meet in the net (and the edges that only meet
// when folded, e.g. the top of face 6 against the top of face 5) then joins
// stickers of the same pieces.
#pragma once

#include <optional>

#include "core/cube.h"

struct Vec3 {
    int x, y, z;
    constexpr bool operator==(const Vec3&) const = default;
};

// A sticker's place on the cube: the position of its piece and the direction it faces.
struct StickerSpot {
    Vec3 position;
    Vec3 outward;
    constexpr bool operator==(const StickerSpot&) const = default;
};

// The stored address of a sticker: face 1..6, column 1..3, row 1..3.
struct StickerAddress {
    int face, column, row;
    constexpr bool operator==(const StickerAddress&) const = default;
};

// The outward direction of a face.
constexpr Vec3 FaceOutward(int face) {
    switch (face) {
        case 1: return {-1, 0, 0};
        case 2: return {0, -1, 0};
        case 3: return {0, 0, 1};
        case 4: return {1, 0, 0};
        case 5: return {0, 1, 0};
        default: return {0, 0, -1};
    }
}

// The face that looks in an outward direction; 0 for anything else.
constexpr int FaceFacing(Vec3 outward) {
    for (int face = 1; face <= 6; ++face)
        if (FaceOutward(face) == outward) return face;
    return 0;
}

constexpr StickerSpot SpotOf(StickerAddress a) {
    const int c = a.column - 2, r = a.row - 2;  // -1..1 from the face's middle
    Vec3 p{};
    switch (a.face) {
        case 1: p = {-1, -r, c}; break;
        case 2: p = {c, -1, -r}; break;
        case 3: p = {c, -r, 1}; break;
        case 4: p = {1, -r, -c}; break;
        case 5: p = {c, 1, r}; break;
        default: p = {c, -r, -1}; break;
    }
    return {p, FaceOutward(a.face)};
}

// The sticker at a place on the cube; none where no sticker is (an inside
// side of a piece, or a direction that is not along an axis).
constexpr std::optional<StickerAddress> AddressAt(StickerSpot spot) {
    for (int face = 1; face <= 6; ++face)
        for (int column = 1; column <= 3; ++column)
            for (int row = 1; row <= 3; ++row)
                if (SpotOf({face, column, row}) == spot) return StickerAddress{face, column, row};
    return std::nullopt;
}

// Whether the stickers could be peeled off a solved cube's pieces only by
// taking the cube apart and putting its pieces back as whole pieces: every
// corner and edge place shows one of the solved cube's corners or edges,
// turned by a rotation (never a mirror image), each piece exactly once; and the
// six centres, which sit on one core, show the solved arrangement turned as a
// whole. Nine stickers of each colour 1..6 follow from this. An empty sticker
// (0) or any value outside 1..6 makes it false.
bool IsRealCube(const CubeFaces& cube);
