// Paints the faces of the cube into the frame picture of the 3D view.
#pragma once

#include <QImage>
#include <QRect>
#include <optional>
#include <vector>

#include "core/cube.h"
#include "core/geometry.h"
#include "core/layer_turn.h"

class QPen;

// The pen every picture of the 3D view draws with: solid, black, one pixel.
QPen FramePen();

// Composes frames into one frame picture, tick after tick. Each frame is the
// background with the six faces painted on it in their painting order (a face
// turned away paints nothing; faces 1, 2 and 3 also draw the origin marker while
// `showMarker`). Only the part the previous frame drew is restored from the
// background, and Compose returns what changed: the union of the previous and
// the new frame's drawing boxes. Outside that rectangle the new frame equals the
// previous one, so a window that already shows the previous frame needs only
// that rectangle copied. The first frame, a frame after Invalidate(), and a frame
// after the frame or background picture was changed elsewhere (seen through
// QImage::cacheKey) restore the whole picture and return its whole rectangle.
class FrameComposer {
public:
    // The columns first .. last of one row.
    struct RowSpan {
        int first = 0, last = -1;
    };

    // `frame` and `background` are 444 x 444 Format_RGB32 pictures; a frame of
    // another size or format is remade as a copy of the background first.
    QRect Compose(QImage& frame, const QImage& background, const ViewGeometry& geometry, const CubeFaces& cube,
                  bool showMarker);
    // The same with a layer caught in its turn: the cube is drawn as the
    // blocks the turn cuts it into, each a convex solid, the farthest first;
    // the faces a cut opens are black, the cube's inside, and the origin marker
    // stays with the unturned cube. `view` is the matrix `geometry` was
    // projected with. With no pose, or at angle 0, this is the still frame.
    QRect Compose(QImage& frame, const QImage& background, const ViewGeometry& geometry, const Matrix4& view,
                  const CubeFaces& cube, bool showMarker, const std::optional<LayerPose>& pose);
    // The next Compose restores and reports the whole picture.
    void Invalidate() { valid_ = false; }

private:
    // The frame back to the background where the last one drew; returns what that changed.
    QRect Prepare(QImage& frame, const QImage& background);
    // Remembers where this frame drew (around these points) and adds it to `changed`.
    QRect Finish(const QImage& frame, const QImage& background, const ScreenPoint* points, int count, QRect changed);
    // Restores the box from the background; with `rows`, only their spans (one a row of the box).
    void Restore(QImage& frame, const QImage& background, const QRect& box, const std::vector<RowSpan>* rows = nullptr);

    bool valid_ = false;
    QRect drawn_;  // what the last composed frame drew over the background
    std::vector<RowSpan> drawnRows_;  // and within that box, row by row
    qint64 frameKey_ = 0, backgroundKey_ = 0;
    // Per background row: its colour where the row is of one colour between its
    // first and last pixel (filling is cheaper than copying), else 0.
    std::vector<QRgb> plainRows_;
    qint64 plainRowsKey_ = 0;
};

// One whole frame, composed from scratch: the background copied into `frame`,
// then the six faces.
void ComposeFrame(QImage& frame, const QImage& background, const ViewGeometry& geometry, const CubeFaces& cube,
                  bool showMarker);
