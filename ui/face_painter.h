// Paints one face of the cube into the frame picture.
#pragma once

#include "core/cube.h"
#include "core/geometry.h"

class QImage;
class QPainter;
class QPen;

// The pen every picture of the 3D view draws with: solid, black, one pixel.
QPen FramePen();

// Draws face `face` with the corners a, b, c, d (its row of FaceCorners) as 3 x 3
// stickers of `cube`, if it faces the viewer; faces 1, 2 and 3 also draw the
// origin marker while `showMarker`, seen or not. `canvas` paints on the frame
// picture with FramePen(); the geometry holds this frame's corners.
void PaintFace(QPainter& canvas, const ViewGeometry& geometry, const CubeFaces& cube, bool showMarker, int a, int b,
               int c, int d, int face);

// One whole frame: the background copied into `frame`, then the six faces in
// their painting order. Both pictures are 444 x 444 in the same format.
void ComposeFrame(QImage& frame, const QImage& background, const ViewGeometry& geometry, const CubeFaces& cube,
                  bool showMarker);
