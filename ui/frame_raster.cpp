// Aliased filling, 1-pixel lines and outlines written straight into an RGB32 picture.
//
// The rules were found by drawing with QPainter on QImage and comparing, pixel
// by pixel, over hundreds of thousands of random quadrilaterals and lines:
// - Fill: on scanline y an edge from its top point a (y included) to its bottom
//   point (excluded) crosses at X = a.x + (k + 1/2) * slope, k = y - a.y, with
//   the slope in 16.16 fixed point truncated toward zero and the half step
//   floored; the span starts at the first pixel whose centre x + 1/2 lies right
//   of X. Crossings pair up odd-even.
// - Lines: stepped along the longer axis (x on a tie) from the end with the
//   smaller coordinate on it, the
//   other coordinate in 16.16 fixed point with the slope truncated toward zero
//   and a start offset of half a step rounded up when it grows, none when it
//   shrinks; both end pixels are set. The pixels then do not depend on which end
//   is given first.
#include "ui/frame_raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

inline void Set(const RasterTarget& t, int x, int y, std::uint32_t colour) {
    t.bits[static_cast<std::ptrdiff_t>(y) * t.stride + x] = colour;
}

// One edge as the fill crosses it: rows a.y .. b.y - 1, a the upper end; on row
// y at X = x0 + step * (y - a.y), in 16.16 fixed point.
struct FillEdge {
    int fromRow = 0, toRow = 0;
    std::int64_t x0 = 0, step = 0;

    FillEdge() = default;
    FillEdge(RasterPoint a, RasterPoint b) {
        if (a.y > b.y) std::swap(a, b);
        fromRow = a.y;
        toRow = b.y;
        step = (static_cast<std::int64_t>(b.x - a.x) * 65536) / (b.y - a.y);
        x0 = static_cast<std::int64_t>(a.x) * 65536 + (step >> 1) - 32768;
    }
    std::int64_t XAt(int y) const { return x0 + step * (y - fromRow); }
};

// A convex quadrilateral's rows are crossed once by the edges running down
// (in the points' order) and once by those running up: the two crossings are
// followed down the rows with no table. The pixels are those of the general fill.
class ConvexQuadRows {
public:
    // False for any quadrilateral but a convex one with some height: a bow tie, or all on one line.
    bool Start(const RasterPoint (&p)[4], int top) {
        int positive = 0, negative = 0;
        for (int i = 0; i < 4; ++i) {
            const RasterPoint a = p[i], b = p[(i + 1) % 4], c = p[(i + 2) % 4];
            const std::int64_t turn = static_cast<std::int64_t>(b.x - a.x) * (c.y - b.y) -
                                      static_cast<std::int64_t>(b.y - a.y) * (c.x - b.x);
            positive += turn > 0;
            negative += turn < 0;
        }
        if ((positive != 0) == (negative != 0)) return false;
        int downs = 0, ups = 0;
        for (int k = 0; k < 4; ++k) {
            const RasterPoint a = p[k], b = p[(k + 1) % 4];
            if (a.y < b.y)
                down_[downs++] = FillEdge(a, b);
            else if (a.y > b.y)
                up_[ups++] = FillEdge(a, b);
        }
        if (downs == 0 || ups == 0) return false;
        const auto inRowOrder = [](FillEdge* edges, int n) {
            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && edges[j - 1].fromRow > edges[j].fromRow; --j) std::swap(edges[j - 1], edges[j]);
        };
        inRowOrder(down_, downs);
        inRowOrder(up_, ups);
        d_ = 0;
        u_ = 0;
        while (down_[d_].toRow <= top) ++d_;
        while (up_[u_].toRow <= top) ++u_;
        y_ = top;
        xd_ = down_[d_].XAt(top);
        xu_ = up_[u_].XAt(top);
        return true;
    }
    // Row y's pixels from .. to - 1 (before clipping; either way round), then on to the next row.
    void Next(int& from, int& to) {
        if (y_ == down_[d_].toRow) xd_ = down_[++d_].XAt(y_);
        if (y_ == up_[u_].toRow) xu_ = up_[++u_].XAt(y_);
        from = static_cast<int>(xd_ >> 16) + 1;
        to = static_cast<int>(xu_ >> 16) + 1;
        ++y_;
        xd_ += down_[d_].step;
        xu_ += up_[u_].step;
    }

private:
    FillEdge down_[4], up_[4];
    int d_ = 0, u_ = 0, y_ = 0;
    std::int64_t xd_ = 0, xu_ = 0;
};

// Returns false, drawing nothing, for any quadrilateral but a convex one.
// Kept out of FillQuad, whose table for the general case would crowd its registers.
[[gnu::noinline]] bool FillConvexQuad(const RasterTarget& target, const RasterPoint (&p)[4], std::uint32_t colour, int top, int bottom) {
    ConvexQuadRows rows;
    if (!rows.Start(p, top)) return false;
    std::uint32_t* row = target.bits + static_cast<std::ptrdiff_t>(top) * target.stride;
    for (int y = top; y < bottom; ++y, row += target.stride) {
        int a = 0, b = 0;
        rows.Next(a, b);
        const int from = std::max(std::min(a, b), 0), to = std::min(std::max(a, b), target.width);
        if (from < to) FillPixels(row + from, static_cast<std::size_t>(to - from), colour);
    }
    return true;
}

// The rows top .. bottom - 1 of a quadrilateral's pixels: those of FillQuad.
int QuadTop(const RasterPoint (&p)[4]) {
    return std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, p[3].y));
}
int QuadBottom(const RasterPoint (&p)[4]) {
    return std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, p[3].y));
}

}  // namespace

void FillQuad(const RasterTarget& target, const RasterPoint (&p)[4], std::uint32_t colour) {
    const int top = std::max(QuadTop(p), 0), bottom = std::min(QuadBottom(p), target.height);
    if (top >= bottom) return;
    constexpr int kMaxRows = 1024;
    if (bottom - top > kMaxRows) return;  // larger than any picture this draws on
    if (FillConvexQuad(target, p, colour, top, bottom)) return;
    // Each edge writes its crossings into the rows it spans, one tight loop an
    // edge; then every row pairs its two (or four) crossings.
    int crossings[kMaxRows][4];
    std::uint8_t counts[kMaxRows];
    std::fill(counts, counts + (bottom - top), std::uint8_t{0});
    for (int i = 0; i < 4; ++i) {
        const RasterPoint a = p[i], b = p[(i + 1) % 4];
        if (a.y == b.y) continue;  // a horizontal edge is never crossed at a pixel centre
        const FillEdge edge(a, b);
        const int from = std::max(edge.fromRow, top), to = std::min(edge.toRow, bottom);
        std::int64_t x = edge.XAt(from);
        for (int y = from; y < to; ++y, x += edge.step) {
            const int r = y - top;
            crossings[r][counts[r]++] = static_cast<int>(x >> 16) + 1;
        }
    }
    std::uint32_t* row = target.bits + static_cast<std::ptrdiff_t>(top) * target.stride;
    for (int r = 0; r < bottom - top; ++r, row += target.stride) {
        int* xs = crossings[r];
        const int n = counts[r];
        const auto span = [&](int from, int to) {
            from = std::max(from, 0);
            to = std::min(to, target.width);
            if (from < to) FillPixels(row + from, static_cast<std::size_t>(to - from), colour);
        };
        if (n == 2) {
            span(std::min(xs[0], xs[1]), std::max(xs[0], xs[1]));
        } else if (n == 4) {
            for (int i = 1; i < 4; ++i)
                for (int j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
            span(xs[0], xs[1]);
            span(xs[2], xs[3]);
        }
    }
}

bool LineInside(const RasterTarget& t, RasterPoint p, RasterPoint q) {
    const auto in = [&](RasterPoint r) { return r.x >= 0 && r.y >= 0 && r.x < t.width && r.y < t.height; };
    return in(p) && in(q);
}

void DrawLine(const RasterTarget& target, RasterPoint p, RasterPoint q, std::uint32_t colour) {
    int dx = q.x - p.x, dy = q.y - p.y;
    if (std::abs(dx) >= std::abs(dy)) {
        if (dx < 0) {
            std::swap(p, q);
            dx = -dx;
            dy = -dy;
        }
        const std::int64_t step = dx ? (static_cast<std::int64_t>(dy) * 65536) / dx : 0;
        std::int64_t y = static_cast<std::int64_t>(p.y) * 65536 + (step > 0 ? (step + 1) / 2 : 0);
        for (int k = 0; k <= dx; ++k, y += step) Set(target, p.x + k, static_cast<int>(y >> 16), colour);
    } else {
        if (dy < 0) {
            std::swap(p, q);
            dx = -dx;
            dy = -dy;
        }
        const std::int64_t step = (static_cast<std::int64_t>(dx) * 65536) / dy;
        std::int64_t x = static_cast<std::int64_t>(p.x) * 65536 + (step > 0 ? (step + 1) / 2 : 0);
        for (int k = 0; k <= dy; ++k, x += step) Set(target, static_cast<int>(x >> 16), p.y + k, colour);
    }
}

namespace {

// Outlines. Found the same way, against QPainter's strokes of closed polygons:
// - A segment is stepped like a line from its lower end, but its own upper end
//   pixel is left out (the next segment sets the corner), unless the segment
//   turns straight back along the axis of the one before, which keeps it. With
//   the upper end pixel kept, the half step before the first pixel is rounded
//   up, as for a line; otherwise floored.
// - At each corner the last pixel the previous segment set (in the path's
//   direction) is compared with the first one of this segment: when they are
//   not neighbours (8-connected), or when both segments run nearly along the
//   axes and meet only diagonally, this segment gets one more pixel at that
//   end, so the outline has no gap; when the direction is unchanged and they
//   are two apart along one axis, the same.
// - A closed outline starts as if the closing segment had just been drawn.
// - Segments of length 0 are passed over.
enum class Travel { None, Right, Left, Down, Up };

Travel Opposite(Travel t) {
    switch (t) {
        case Travel::Right: return Travel::Left;
        case Travel::Left: return Travel::Right;
        case Travel::Down: return Travel::Up;
        case Travel::Up: return Travel::Down;
        default: return Travel::None;
    }
}

struct Outliner {
    const RasterTarget& target;
    std::uint32_t colour;
    Travel lastTravel = Travel::None;
    bool lastNearAxis = false, havePixel = false;
    RasterPoint lastPixel{};

    void Segment(RasterPoint from, RasterPoint to, bool draw) {
        if (from.x == to.x && from.y == to.y) return;
        const int dx = to.x - from.x, dy = to.y - from.y;
        const bool alongY = std::abs(dx) < std::abs(dy);
        const bool backwards = alongY ? dy < 0 : dx < 0;
        const Travel travel = alongY ? (backwards ? Travel::Up : Travel::Down) : (backwards ? Travel::Left : Travel::Right);
        RasterPoint low = from, high = to;
        if (backwards) std::swap(low, high);
        bool keepLow = false, keepHigh = false;
        if (Opposite(lastTravel) == travel) (backwards ? keepHigh : keepLow) = true;
        const int major0 = alongY ? low.y : low.x, major1 = alongY ? high.y : high.x;
        const int minor0 = alongY ? low.x : low.y, minor1 = alongY ? high.x : high.y;
        const int length = major1 - major0;
        const std::int64_t step = (static_cast<std::int64_t>(minor1 - minor0) * 65536) / length;
        std::int64_t minor = static_cast<std::int64_t>(minor0) * 65536;
        if (step > 0) minor += keepLow ? step - (step >> 1) : (step >> 1);
        int k0 = 0, k1 = length + (keepHigh ? 1 : 0);  // pixels k0 .. k1 - 1
        const auto pixel = [&](int k) {
            const int m = static_cast<int>((minor + step * k) >> 16);
            return alongY ? RasterPoint{m, major0 + k} : RasterPoint{major0 + k, m};
        };
        const RasterPoint first = backwards ? pixel(k1 - 1) : pixel(k0);
        const RasterPoint last = backwards ? pixel(k0) : pixel(k1 - 1);
        const bool nearAxis = (step < 0 ? -step : step) < (1 << 14);
        if (havePixel) {
            const int gx = std::abs(lastPixel.x - first.x), gy = std::abs(lastPixel.y - first.y);
            const bool grow = lastTravel != travel
                                  ? ((nearAxis && lastNearAxis && gx != 0 && gy != 0) || gx > 1 || gy > 1)
                                  : ((gx <= 1 && gy > 1) || (gx > 1 && gy <= 1));
            if (grow && (gx | gy) != 0) (backwards ? k1 : k0) += backwards ? 1 : -1;
        }
        if (draw) {
            // Every pixel lies within a pixel of the segment's box; inside the
            // picture by that margin, no pixel needs its own check.
            const bool inside = std::min(low.x, high.x) >= 1 && std::min(low.y, high.y) >= 1 &&
                                std::max(low.x, high.x) < target.width - 1 && std::max(low.y, high.y) < target.height - 1;
            std::int64_t m = minor + step * k0;
            std::uint32_t* const bits = target.bits;
            const std::ptrdiff_t stride = target.stride;
            if (inside && alongY) {
                std::uint32_t* row = bits + (major0 + k0) * stride;
                for (int k = k0; k < k1; ++k, m += step, row += stride) row[m >> 16] = colour;
            } else if (inside) {
                std::uint32_t* const column = bits + major0;
                for (int k = k0; k < k1; ++k, m += step) column[(m >> 16) * stride + k] = colour;
            } else {
                for (int k = k0; k < k1; ++k, m += step) {
                    const int a = major0 + k, b = static_cast<int>(m >> 16);
                    const int x = alongY ? b : a, y = alongY ? a : b;
                    if (x >= 0 && y >= 0 && x < target.width && y < target.height) bits[y * stride + x] = colour;
                }
            }
        }
        lastTravel = travel;
        lastNearAxis = nearAxis;
        lastPixel = last;
        havePixel = true;
    }
};

}  // namespace

void StrokeClosed(const RasterTarget& target, const RasterPoint* points, int count, std::uint32_t colour) {
    Outliner o{target, colour};
    o.Segment(points[count - 1], points[0], false);
    for (int i = 0; i < count; ++i) o.Segment(points[i], points[(i + 1) % count], true);
}

void FillConvexQuadOutside(const RasterTarget& target, const RasterPoint (&outer)[4], const RasterPoint (&inner)[4],
                           std::uint32_t colour) {
    const int top = std::max(QuadTop(outer), 0), bottom = std::min(QuadBottom(outer), target.height);
    if (top >= bottom) return;
    ConvexQuadRows out;
    if (!out.Start(outer, top)) {
        FillQuad(target, outer, colour);
        return;
    }
    // The inner quadrilateral's rows within the outer's; none when it is flat or not convex.
    const int innerTop = std::max(QuadTop(inner), top), innerBottom = std::min(QuadBottom(inner), bottom);
    ConvexQuadRows in;
    const bool hole = innerTop < innerBottom && in.Start(inner, innerTop);
    std::uint32_t* row = target.bits + static_cast<std::ptrdiff_t>(top) * target.stride;
    const auto span = [&](int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, target.width);
        if (from < to) FillPixels(row + from, static_cast<std::size_t>(to - from), colour);
    };
    for (int y = top; y < bottom; ++y, row += target.stride) {
        int a = 0, b = 0;
        out.Next(a, b);
        const int from = std::min(a, b), to = std::max(a, b);
        if (hole && y >= innerTop && y < innerBottom) {
            int c = 0, d = 0;
            in.Next(c, d);
            const int holeFrom = std::max(std::min(c, d), from), holeTo = std::min(std::max(c, d), to);
            if (holeFrom < holeTo) {
                span(from, holeFrom);
                span(holeTo, to);
                continue;
            }
        }
        span(from, to);
    }
}
