// Paints the faces of the cube into the frame picture of the 3D view.
#include "ui/face_painter.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "ui/frame_raster.h"

namespace {

constexpr std::uint32_t kBlack = 0xff000000u;

RasterPoint At(ScreenPoint p) { return {p.X, p.Y}; }
QPoint AtQ(ScreenPoint p) { return {p.X, p.Y}; }

std::uint32_t StickerPixel(std::int32_t index) {
    // ColourOf decides what an out-of-range value shows.
    const Rgb c = ColourOf(index);
    return 0xff000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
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

// Where a frame draws: our own fill, lines and outlines write the picture's
// memory. Outlines with a corner repeated (faces seen almost edge-on) and lines
// that leave the picture go through QPainter, whose handling of those we have
// not matched; the painter is only made when a frame needs it.
struct Canvas {
    RasterTarget target;
    QImage& frame;
    std::optional<QPainter> painter;

    QPainter& Painter() {
        if (!painter) {
            painter.emplace(&frame);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(FramePen());
            painter->setBrush(Qt::NoBrush);
            // A clip equal to the picture clips nothing, but with it Qt's cosmetic
            // line drawer writes the pen's pixels directly instead of one span per pixel.
            painter->setClipRect(frame.rect());
        }
        return *painter;
    }

    void Line(ScreenPoint p, ScreenPoint q) {
        if (LineInside(target, At(p), At(q)))
            DrawLine(target, At(p), At(q), kBlack);
        else
            Painter().drawLine(AtQ(p), AtQ(q));
    }

    // The closed outline through n points (up to 12) in a turning frame, which
    // need not match QPainter's own outlines: a point that repeats the one
    // before is left out, and pixels off the picture are skipped.
    void Polygon(const ScreenPoint* s, int n) {
        RasterPoint points[12];
        int m = 0;
        for (int i = 0; i < n; ++i)
            if (m == 0 || s[i] != ScreenPoint{points[m - 1].x, points[m - 1].y}) points[m++] = At(s[i]);
        while (m > 1 && points[m - 1].x == points[0].x && points[m - 1].y == points[0].y) --m;
        if (m > 1) {
            StrokeClosed(target, points, m, kBlack);
        } else if (m == 1 && LineInside(target, points[0], points[0])) {
            DrawLine(target, points[0], points[0], kBlack);
        }
    }

    // The closed outline through four points; `asPolyline` tells QPainter's
    // call: drawPolyline back to the first point, or drawPolygon.
    void Outline(const ScreenPoint (&s)[4], bool asPolyline) {
        bool repeated = false;
        for (int i = 0; i < 4; ++i) repeated = repeated || s[i] == s[(i + 1) % 4];
        if (!repeated) {
            const RasterPoint points[4]{At(s[0]), At(s[1]), At(s[2]), At(s[3])};
            StrokeClosed(target, points, 4, kBlack);
        } else if (asPolyline) {
            const QPoint points[5]{AtQ(s[0]), AtQ(s[1]), AtQ(s[2]), AtQ(s[3]), AtQ(s[0])};
            Painter().drawPolyline(points, 5);
        } else {
            const QPoint points[4]{AtQ(s[0]), AtQ(s[1]), AtQ(s[2]), AtQ(s[3])};
            Painter().drawPolygon(points, 4);
        }
    }
};

void PaintStickers(Canvas& canvas, const FaceGrid& G, const FaceStickers& g) {
    for (const Quad& q : kQuads) {
        const ScreenPoint s[4]{G(q.points[0][0], q.points[0][1]), G(q.points[1][0], q.points[1][1]),
                               G(q.points[2][0], q.points[2][1]), G(q.points[3][0], q.points[3][1])};
        const RasterPoint fill[4]{At(s[0]), At(s[1]), At(s[2]), At(s[3])};
        FillQuad(canvas.target, fill, StickerPixel(g(q.column, q.row)));
        canvas.Outline(s, false);
    }
}

void PaintOriginMarker(Canvas& canvas, const CornerSet<ScreenPoint>& screen) {
    const OriginMarker m = OriginMarkerPoints(screen);
    canvas.Line(m.A, m.O);
    canvas.Line(m.O, m.B);
    canvas.Line(m.O, m.C);
}

bool Visible(const ViewGeometry& geometry, const std::array<int, 4>& k) {
    const auto& R = geometry.RotatedCorners;
    return IsFaceVisible(R[k[0]].z, R[k[1]].z, R[k[2]].z, R[k[3]].z);
}

void PaintFace(Canvas& canvas, const ViewGeometry& geometry, const CubeFaces& cube, bool showMarker, int face) {
    const auto& k = FaceCorners[face - 1];
    if (Visible(geometry, k)) {
        const auto& S = geometry.ScreenCorners;
        const FaceGrid G = FaceGridPoints(S[k[0]], S[k[1]], S[k[2]], S[k[3]]);
        PaintStickers(canvas, G, OrientedStickers(cube, face));
        // A polyline back to a, which QPainter strokes as a closed outline.
        canvas.Outline({S[k[0]], S[k[1]], S[k[2]], S[k[3]]}, true);
        canvas.Line(G(1, 0), G(1, 3));
        canvas.Line(G(2, 0), G(2, 3));
        canvas.Line(G(0, 1), G(3, 1));
        canvas.Line(G(0, 2), G(3, 2));
    }
    // The marker belongs to corner 8, where faces 1, 2 and 3 meet; it is drawn even
    // when that corner is turned away.
    if (showMarker && face >= 1 && face <= 3) PaintOriginMarker(canvas, geometry.ScreenCorners);
}

RasterTarget Target(QImage& frame) {
    return {reinterpret_cast<std::uint32_t*>(frame.bits()), static_cast<int>(frame.bytesPerLine() / 4), frame.width(),
            frame.height()};
}

// The part of a face that one block holds: its stickers in the span, then its
// grid. (The still face strokes every sticker's outline and then draws its
// straight lines over them: each line between stickers three times. Within a
// face the stickers meet exactly, so here each of those lines is drawn once,
// along the stickers' edges through the grid points.)
void PaintFacePart(Canvas& canvas, const FaceGrid& G, const FaceStickers& g, const GridSpan& span) {
    for (const Quad& q : kQuads) {
        if (q.column - 1 < span.i0 || q.column > span.i1 || q.row - 1 < span.j0 || q.row > span.j1) continue;
        const RasterPoint fill[4]{At(G(q.points[0][0], q.points[0][1])), At(G(q.points[1][0], q.points[1][1])),
                                  At(G(q.points[2][0], q.points[2][1])), At(G(q.points[3][0], q.points[3][1]))};
        FillQuad(canvas.target, fill, StickerPixel(g(q.column, q.row)));
    }
    for (int i = span.i0 + 1; i < span.i1; ++i)
        for (int j = span.j0; j < span.j1; ++j) canvas.Line(G(i, j), G(i, j + 1));
    for (int j = span.j0 + 1; j < span.j1; ++j)
        for (int i = span.i0; i < span.i1; ++i) canvas.Line(G(i, j), G(i + 1, j));
    // Around the span through its grid points, as the stickers' edges run, and
    // straight from corner to corner, as the still face's outline runs: where
    // two blocks or two faces meet, their edges do not quite touch, and the
    // pair of lines closes what lies between.
    ScreenPoint outline[12];
    int n = 0;
    for (int i = span.i0; i < span.i1; ++i) outline[n++] = G(i, span.j0);
    for (int j = span.j0; j < span.j1; ++j) outline[n++] = G(span.i1, j);
    for (int i = span.i1; i > span.i0; --i) outline[n++] = G(i, span.j1);
    for (int j = span.j1; j > span.j0; --j) outline[n++] = G(span.i0, j);
    canvas.Polygon(outline, n);
    canvas.Outline({G(span.i0, span.j0), G(span.i1, span.j0), G(span.i1, span.j1), G(span.i0, span.j1)}, true);
}

// The points a turning frame draws between, as they are drawn: the corners of
// each face part a block paints (up to three faces of each of three blocks), the marker's 4
// and the corners of up to two cuts as filled. Only what is painted counts:
// the turned image of a corner that stays put would widen the box that is
// restored and copied for nothing.
constexpr int kMaxTurningPoints = 3 * 3 * 4 + 4 + 2 * 4;
struct TurningPoints {
    std::array<ScreenPoint, kMaxTurningPoints> points{};
    int count = 0;
    void Add(ScreenPoint p) {
        if (count < static_cast<int>(points.size())) points[static_cast<std::size_t>(count++)] = p;
    }
};

struct PlanePoint {
    double x = 0, y = 0;
};

// How many pixels a cut is filled beyond its corners.
constexpr double kCutGrowth = 3;
// How far the block beyond overlaps the cut: it is drawn from truncated
// corners, and no background may show between it and the cut; the half pixel
// is the rounding of the hole's corners.
constexpr double kCutOverlap = 2.5;

RasterPoint Rounded(PlanePoint p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }

// The face a cut opens: black, the cube's inside. The block beyond the cut is
// painted after this one and covers the cut's square turned as it is turned
// (`beyond`, in picture coordinates before truncation, a parallelogram), so
// only what that square leaves open is filled: row by row, this square less
// the other one shrunk by the overlap.
void PaintCut(Canvas& canvas, const std::array<ScreenPoint, 4>& square, const std::array<PlanePoint, 4>& beyond,
              TurningPoints& drawn) {
    double ownX = 0, ownY = 0;
    for (const ScreenPoint& p : square) {
        ownX += p.X / 4.0;
        ownY += p.Y / 4.0;
    }
    // The square a little larger: the faces around it are painted after it,
    // from grid points that may lie two pixels off its corners.
    RasterPoint outer[4];
    for (std::size_t k = 0; k < 4; ++k) {
        const double dx = square[k].X - ownX, dy = square[k].Y - ownY, d = std::hypot(dx, dy);
        const double grow = d > 0 ? kCutGrowth / d : 0;
        outer[k] = Rounded({square[k].X + dx * grow, square[k].Y + dy * grow});
        drawn.Add({outer[k].x, outer[k].y});
    }
    // The square beyond as centre +- a +- b; each pair of its edges moved in
    // by the overlap scales a or b. Too thin for that, it leaves no hole.
    const PlanePoint& p0 = beyond[0];
    const PlanePoint& p1 = beyond[1];
    const PlanePoint& p2 = beyond[2];
    const PlanePoint& p3 = beyond[3];
    const PlanePoint c{(p0.x + p1.x + p2.x + p3.x) / 4, (p0.y + p1.y + p2.y + p3.y) / 4};
    const PlanePoint a{(p1.x - p0.x + p2.x - p3.x) / 4, (p1.y - p0.y + p2.y - p3.y) / 4};
    const PlanePoint b{(p3.x - p0.x + p2.x - p1.x) / 4, (p3.y - p0.y + p2.y - p1.y) / 4};
    const double area = std::abs(a.x * b.y - a.y * b.x), la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    RasterPoint hole[4]{};
    if (la > 0 && lb > 0 && area > 0) {
        // The distances from the centre to the edges along b and along a are area / lb and area / la.
        const double sa = 1 - kCutOverlap * lb / area, sb = 1 - kCutOverlap * la / area;
        if (sa > 0 && sb > 0) {
            constexpr int kSigns[4][2]{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (std::size_t k = 0; k < 4; ++k) {
                const double u = kSigns[k][0] * sa, v = kSigns[k][1] * sb;
                hole[k] = Rounded({c.x + u * a.x + v * b.x, c.y + u * a.y + v * b.y});
            }
        }
    }
    FillConvexQuadOutside(canvas.target, outer, hole, kBlack);
}

// The cut after `after` columns, as the turned or unturned matrix puts it, before truncation.
std::array<PlanePoint, 4> CutOnPicture(int dimension, int after, const Matrix4& m) {
    std::array<PlanePoint, 4> points;
    const std::array<Point3, 4> model = CutModelCorners(dimension, after);
    for (std::size_t k = 0; k < 4; ++k) {
        const Point3 r = TransformPoint(model[k], m);
        points[k] = {static_cast<double>(r.x + 222), static_cast<double>(r.y + 200)};
    }
    return points;
}

// One convex block of the cut cube, drawn from its own projected corners:
// its visible cut and its parts of the faces turned towards the viewer. Its
// faces meet only along edges, so they need no order among themselves.
// `beyond` is the matrix of the blocks on the other side of its cuts.
void PaintBlock(Canvas& canvas, const ViewGeometry& geometry, const Matrix4& view, const Matrix4& beyond,
                const CubeFaces& cube, int dimension, const CubeBlock& block, TurningPoints& drawn) {
    const auto& S = geometry.ScreenCorners;
    // A cut's two sides face opposite ways; the unturned view decides for both
    // blocks. The cut goes first, so the block's faces lie over its edges.
    if (block.firstColumn > 1 && CutSideVisible(dimension, false, view))
        PaintCut(canvas, CutCorners(dimension, block.firstColumn - 1, S), CutOnPicture(dimension, block.firstColumn - 1, beyond),
                 drawn);
    if (block.lastColumn < 3 && CutSideVisible(dimension, true, view))
        PaintCut(canvas, CutCorners(dimension, block.lastColumn, S), CutOnPicture(dimension, block.lastColumn, beyond),
                 drawn);
    for (int face : FacePaintOrder) {
        const GridSpan span = BlockSpanOnFace(dimension, block.firstColumn, block.lastColumn, face);
        const auto& k = FaceCorners[face - 1];
        if (span.empty() || !Visible(geometry, k)) continue;
        const FaceGrid G = FaceGridPoints(S[k[0]], S[k[1]], S[k[2]], S[k[3]]);
        // Every grid point of the part lies within the box of these four.
        for (ScreenPoint p : {G(span.i0, span.j0), G(span.i1, span.j0), G(span.i1, span.j1), G(span.i0, span.j1)})
            drawn.Add(p);
        PaintFacePart(canvas, G, OrientedStickers(cube, face), span);
    }
}

constexpr int kDrawingMargin = 2;

// The points a frame draws between: the corners of the visible faces (the grid
// points lie between them) and the marker's points, up to 6 x 4 + 4; for a
// frame with a turning layer, those TurningPoints gathers.
constexpr int kMaxDrawingPoints = std::max(6 * 4 + 4, kMaxTurningPoints);
struct DrawingPoints {
    std::array<ScreenPoint, kMaxDrawingPoints> points;
    int count = 0;

    DrawingPoints(const ScreenPoint* from, int n) : count(std::min(n, kMaxDrawingPoints)) {
        std::copy(from, from + count, points.begin());
    }
    DrawingPoints(const ViewGeometry& geometry, bool showMarker) {
        for (const auto& k : FaceCorners)
            if (Visible(geometry, k))
                for (int corner : k) points[count++] = geometry.ScreenCorners[corner];
        if (showMarker) {
            const OriginMarker m = OriginMarkerPoints(geometry.ScreenCorners);
            for (ScreenPoint p : {m.O, m.A, m.B, m.C}) points[count++] = p;
        }
    }
};

// Every pixel a frame can set lies inside the box of the points it draws
// between. Qt's outlines may reach one pixel past a corner; the margin of two
// covers that.
QRect DrawingBox(const DrawingPoints& drawing, const QRect& picture) {
    if (drawing.count == 0) return {};
    int x0 = picture.right() + 1, y0 = picture.bottom() + 1, x1 = -1, y1 = -1;
    for (int i = 0; i < drawing.count; ++i) {
        const ScreenPoint p = drawing.points[static_cast<std::size_t>(i)];
        x0 = std::min(x0, p.X);
        y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X);
        y1 = std::max(y1, p.Y);
    }
    return QRect(QPoint(x0 - kDrawingMargin, y0 - kDrawingMargin), QPoint(x1 + kDrawingMargin, y1 + kDrawingMargin)) &
           picture;
}

// Within the box, for each of its rows, the columns the frame can set: those of
// the convex hull of the same points, widened every way. The faces seen at an
// angle leave the box's corners empty, and only the hull is restored. The grid
// points are thirds of thirds, each cut toward its first point, and can lie up
// to two pixels outside the hull; outlines reach one more.
constexpr int kHullMargin = 4;

// The convex hull of points[0 .. n), counterclockwise, by the monotone chain;
// sorts the points. `hull` has room for 2n points; returns the hull's size.
int ConvexHull(ScreenPoint* points, int n, ScreenPoint* hull) {
    std::sort(points, points + n, [](ScreenPoint a, ScreenPoint b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    const auto cross = [](ScreenPoint o, ScreenPoint a, ScreenPoint b) {
        return static_cast<std::int64_t>(a.X - o.X) * (b.Y - o.Y) - static_cast<std::int64_t>(a.Y - o.Y) * (b.X - o.X);
    };
    int h = 0;
    for (int i = 0; i < n; ++i) {
        while (h >= 2 && cross(hull[h - 2], hull[h - 1], points[i]) <= 0) --h;
        hull[h++] = points[i];
    }
    for (int i = n - 2, lower = h + 1; i >= 0; --i) {
        while (h >= lower && cross(hull[h - 2], hull[h - 1], points[i]) <= 0) --h;
        hull[h++] = points[i];
    }
    return h > 1 ? h - 1 : h;  // the last point repeats the first
}

void DrawingRows(DrawingPoints drawing, const QRect& box, std::vector<FrameComposer::RowSpan>& rows) {
    rows.assign(static_cast<std::size_t>(std::max(box.height(), 0)), {box.right() + 1, box.left() - 1});
    if (box.isEmpty()) return;
    std::array<ScreenPoint, 2 * kMaxDrawingPoints> hull;
    const int h = ConvexHull(drawing.points.data(), drawing.count, hull.data());
    // The hull widened by the margin every way is the hull of its corners moved
    // by the margin each way.
    std::array<ScreenPoint, 4 * 2 * kMaxDrawingPoints> widened;
    int w = 0;
    for (int i = 0; i < h; ++i)
        for (const int dx : {-kHullMargin, kHullMargin})
            for (const int dy : {-kHullMargin, kHullMargin}) widened[w++] = {hull[i].X + dx, hull[i].Y + dy};
    std::array<ScreenPoint, 2 * 4 * 2 * kMaxDrawingPoints> outline;
    const int o = ConvexHull(widened.data(), w, outline.data());
    // Each row's columns where the outline's edges cross it (a pixel more either
    // way for the cut division); the outline is convex, so its row is all between.
    const auto mark = [&](int y, int x) {
        FrameComposer::RowSpan& span = rows[static_cast<std::size_t>(y - box.top())];
        span.first = std::min(span.first, std::max(x - 1, box.left()));
        span.last = std::max(span.last, std::min(x + 1, box.right()));
    };
    for (int i = 0; i < o; ++i) {
        const ScreenPoint a = outline[i], b = outline[(i + 1) % o];
        const int y0 = std::max(std::min(a.Y, b.Y), box.top()), y1 = std::min(std::max(a.Y, b.Y), box.bottom());
        if (a.Y == b.Y) {
            if (a.Y >= box.top() && a.Y <= box.bottom()) {
                mark(a.Y, a.X);
                mark(a.Y, b.X);
            }
            continue;
        }
        // (y - a.Y) * (b.X - a.X) / (b.Y - a.Y), truncated, without a division a
        // row: a quotient that is not whole lies at least 1 / |b.Y - a.Y| from
        // the nearest whole number, far more than the product's rounding and the
        // nudge, which keeps a whole one from rounding down to below itself.
        const double slope = static_cast<double>(b.X - a.X) / (b.Y - a.Y);
        for (int y = y0; y <= y1; ++y) {
            const double offset = (y - a.Y) * slope;
            mark(y, a.X + static_cast<int>(offset + (offset < 0 ? -1e-7 : 1e-7)));
        }
    }
}

}  // namespace

// Width 1 and the cosmetic width 0 set the same pixels on an unscaled picture;
// 1 says what the lines are.
QPen FramePen() { return QPen(Qt::black, 1, Qt::SolidLine); }

void FrameComposer::Restore(QImage& frame, const QImage& background, const QRect& box, const std::vector<RowSpan>* rows) {
    if (box.isEmpty()) return;
    if (plainRowsKey_ != background.cacheKey() || plainRows_.size() != static_cast<std::size_t>(background.height())) {
        plainRows_.assign(static_cast<std::size_t>(background.height()), 0);
        for (int y = 0; y < background.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(background.constScanLine(y));
            const int w = background.width();
            if (w >= 3 && std::all_of(row + 1, row + w - 1, [&](QRgb c) { return c == row[1]; }))
                plainRows_[static_cast<std::size_t>(y)] = row[1];
        }
        plainRowsKey_ = background.cacheKey();
    }
    const int w = background.width();
    uchar* bits = frame.bits();
    const auto stride = static_cast<std::ptrdiff_t>(frame.bytesPerLine());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int left = box.left(), right = box.right();
        if (rows) {
            const RowSpan& span = (*rows)[static_cast<std::size_t>(y - box.top())];
            left = std::max(left, span.first);
            right = std::min(right, span.last);
            if (left > right) continue;
        }
        auto* to = reinterpret_cast<QRgb*>(bits + y * stride);
        const auto* from = reinterpret_cast<const QRgb*>(background.constScanLine(y));
        const QRgb plain = plainRows_[static_cast<std::size_t>(y)];
        // A plain row's colour fills the part between the row's two end pixels; those are copied.
        const int x0 = std::max(left, 1), x1 = std::min(right, w - 2);
        if (plain != 0 && x0 <= x1) {
            if (left < x0) to[left] = from[left];
            FillPixels(to + x0, static_cast<std::size_t>(x1 + 1 - x0), plain);
            if (right > x1) to[right] = from[right];
        } else {
            std::memcpy(to + left, from + left, static_cast<std::size_t>(right - left + 1) * 4);
        }
    }
}

QRect FrameComposer::Prepare(QImage& frame, const QImage& background) {
    if (valid_ && frame.size() == background.size() && frame.format() == background.format() &&
        frame.cacheKey() == frameKey_ && background.cacheKey() == backgroundKey_) {
        Restore(frame, background, drawn_, &drawnRows_);
        return drawn_;
    }
    if (frame.size() == background.size() && frame.format() == background.format())
        std::memcpy(frame.bits(), background.constBits(), static_cast<std::size_t>(frame.sizeInBytes()));
    else
        frame = background.copy();
    return background.rect();
}

QRect FrameComposer::Finish(const QImage& frame, const QImage& background, const ScreenPoint* points, int count,
                            QRect changed) {
    const DrawingPoints drawing(points, count);
    drawn_ = DrawingBox(drawing, background.rect());
    DrawingRows(drawing, drawn_, drawnRows_);
    changed |= drawn_;
    valid_ = true;
    frameKey_ = frame.cacheKey();
    backgroundKey_ = background.cacheKey();
    return changed;
}

QRect FrameComposer::Compose(QImage& frame, const QImage& background, const ViewGeometry& geometry,
                             const CubeFaces& cube, bool showMarker) {
    const QRect changed = Prepare(frame, background);
    {
        Canvas canvas{Target(frame), frame, std::nullopt};
        for (int face : FacePaintOrder) PaintFace(canvas, geometry, cube, showMarker, face);
    }
    const DrawingPoints drawing(geometry, showMarker);
    return Finish(frame, background, drawing.points.data(), drawing.count, changed);
}

QRect FrameComposer::Compose(QImage& frame, const QImage& background, const ViewGeometry& geometry,
                             const Matrix4& view, const CubeFaces& cube, bool showMarker,
                             const std::optional<LayerPose>& pose) {
    if (!pose || pose->angle == 0) return Compose(frame, background, geometry, cube, showMarker);
    const QRect changed = Prepare(frame, background);
    ViewGeometry turned = geometry;
    const Matrix4 turnedView = MultiplyMatrices(view, AxisRotation(pose->dimension, pose->angle));
    ProjectCorners(turnedView, turned);
    TurningPoints drawn;
    if (showMarker) {
        const OriginMarker m = OriginMarkerPoints(geometry.ScreenCorners);
        for (ScreenPoint p : {m.O, m.A, m.B, m.C}) drawn.Add(p);
    }
    {
        Canvas canvas{Target(frame), frame, std::nullopt};
        const BlockOrder order = BlocksBackToFront(*pose, view);
        for (int b = 0; b < order.count; ++b) {
            const CubeBlock& block = order.blocks[static_cast<std::size_t>(b)];
            // The blocks beside a turning one stand still, and the other way round.
            PaintBlock(canvas, block.turning ? turned : geometry, view, block.turning ? view : turnedView, cube,
                       pose->dimension, block, drawn);
        }
        // The marker points at the corner of the net's faces 1, 2 and 3, wherever the pieces are.
        if (showMarker) PaintOriginMarker(canvas, geometry.ScreenCorners);
    }
    return Finish(frame, background, drawn.points.data(), drawn.count, changed);
}

void ComposeFrame(QImage& frame, const QImage& background, const ViewGeometry& geometry, const CubeFaces& cube,
                  bool showMarker) {
    FrameComposer composer;
    composer.Compose(frame, background, geometry, cube, showMarker);
}
