// Turning a layer in the 3D picture: the sticker under a press, and the layer
// a drag from it points along.
#pragma once

#include <optional>

#include "core/geometry.h"
#include "core/turns.h"

// A sticker of the picture: its face and its cell (i, j) of the face's grid,
// each 0..2, i from corner a towards b, j from a towards d.
struct StickerHit {
    int face = 0;
    int i = 0, j = 0;
    bool operator==(const StickerHit&) const = default;
};

// The sticker whose quadrilateral of the still picture holds the pixel (x, y); none off the cube.
std::optional<StickerHit> StickerAt(const ViewGeometry& geometry, int x, int y);

// A drag must reach this far from the press before it turns.
inline constexpr int kTurnDragPixels = 8;

// The quarter turn that carries the pressed sticker the way the drag (dx, dy)
// points on its face: of the face's two edge directions as the screen shows
// them, the one nearer the drag in angle. None for a drag shorter than
// kTurnDragPixels.
std::optional<Turn> DragTurn(const ViewGeometry& geometry, const StickerHit& hit, int dx, int dy);
