// Paints one face of the cube into the frame picture.
#include "ui/face_painter.h"

#include <QPainter>
#include <QImage>
#include <QPen>
#include <array>
#include <cstring>

#include "ui/colours.h"

namespace {

QPoint At(ScreenPoint p) { return {p.X, p.Y}; }

// One brush per palette entry, made once: setting a brush that shares its data
// with the current one costs the painter nothing, and no brush is built per sticker.
const QBrush& StickerBrush(std::int32_t index) {
    static const std::array<QBrush, FaceColors.size()> brushes = [] {
        std::array<QBrush, FaceColors.size()> made;
        for (std::size_t k = 0; k < made.size(); ++k)
            made[k] = QBrush(ToQColor(FaceColors[k]));
        return made;
    }();
    // ColourOf decides what an out-of-range value shows; its colour is found in the table.
    const Rgb wanted = ColourOf(index);
    for (std::size_t k = 0; k < FaceColors.size(); ++k)
        if (FaceColors[k] == wanted) return brushes[k];
    return brushes[0];
}

// [sticker # - 1]: the cell and the four grid points (i, j) of each quadrilateral,
// in the order the face has always been painted.
struct Quad {
    int column, row;
    std::array<std::array<int, 2>, 4> points;
};
constexpr std::array<Quad, 9> kQuads{{
    {1, 1, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
    {2, 1, {{{1, 0}, {2, 0}, {2, 1}, {1, 1}}}},
    {3, 1, {{{3, 0}, {3, 1}, {2, 1}, {2, 0}}}},
    {1, 2, {{{0, 1}, {1, 1}, {1, 2}, {0, 2}}}},
    {2, 2, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
    {3, 2, {{{3, 1}, {2, 1}, {2, 2}, {3, 2}}}},
    {1, 3, {{{0, 3}, {0, 2}, {1, 2}, {1, 3}}}},
    {2, 3, {{{1, 3}, {1, 2}, {2, 2}, {2, 3}}}},
    {3, 3, {{{2, 3}, {2, 2}, {3, 2}, {3, 3}}}},
}};

void PaintStickers(QPainter& canvas, const FaceGrid& G, const FaceStickers& g) {
    for (const Quad& q : kQuads) {
        const QPoint points[4]{At(G(q.points[0][0], q.points[0][1])), At(G(q.points[1][0], q.points[1][1])),
                               At(G(q.points[2][0], q.points[2][1])), At(G(q.points[3][0], q.points[3][1]))};
        canvas.setBrush(StickerBrush(g(q.column, q.row)));
        canvas.drawPolygon(points, 4);
    }
}

void PaintOriginMarker(QPainter& canvas, const CornerSet<ScreenPoint>& screen) {
    const OriginMarker m = OriginMarkerPoints(screen);
    canvas.drawLine(At(m.A), At(m.O));
    canvas.drawLine(At(m.O), At(m.B));
    canvas.drawLine(At(m.O), At(m.C));
}

}  // namespace

// Width 1 and the cosmetic width 0 set the same pixels on an unscaled picture;
// 1 says what the lines are.
QPen FramePen() { return QPen(Qt::black, 1, Qt::SolidLine); }

void PaintFace(QPainter& canvas, const ViewGeometry& geometry, const CubeFaces& cube, bool showMarker, int a, int b,
               int c, int d, int face) {
    const auto& R = geometry.RotatedCorners;
    if (IsFaceVisible(R[a].z, R[b].z, R[c].z, R[d].z)) {
        const auto& S = geometry.ScreenCorners;
        const FaceGrid G = FaceGridPoints(S[a], S[b], S[c], S[d]);
        PaintStickers(canvas, G, OrientedStickers(cube, face));
        const QPoint outline[5]{At(S[a]), At(S[b]), At(S[c]), At(S[d]), At(S[a])};
        canvas.drawPolyline(outline, 5);
        canvas.drawLine(At(G(1, 0)), At(G(1, 3)));
        canvas.drawLine(At(G(2, 0)), At(G(2, 3)));
        canvas.drawLine(At(G(0, 1)), At(G(3, 1)));
        canvas.drawLine(At(G(0, 2)), At(G(3, 2)));
    }
    // The marker belongs to corner 8, where faces 1, 2 and 3 meet; it is drawn even
    // when that corner is turned away.
    if (showMarker && face >= 1 && face <= 3) PaintOriginMarker(canvas, geometry.ScreenCorners);
}

void ComposeFrame(QImage& frame, const QImage& background, const ViewGeometry& geometry, const CubeFaces& cube,
                  bool showMarker) {
    // Clearing a frame costs one copy: the empty background lies ready.
    if (frame.size() == background.size() && frame.format() == background.format())
        std::memcpy(frame.bits(), background.constBits(), static_cast<std::size_t>(frame.sizeInBytes()));
    else
        frame = background.copy();
    QPainter canvas(&frame);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(FramePen());
    // A clip equal to the picture clips nothing, but with it Qt's cosmetic line
    // drawer writes the pen's pixels directly instead of one span per pixel,
    // which makes the lines several times cheaper.
    canvas.setClipRect(frame.rect());
    for (int face : FacePaintOrder) {
        const auto& k = FaceCorners[face - 1];
        PaintFace(canvas, geometry, cube, showMarker, k[0], k[1], k[2], k[3], face);
    }
}
