// Aliased filling and 1-pixel lines written straight into an RGB32 picture.
//
// The rules were found by drawing with QPainter on QImage and comparing, pixel
// by pixel, over hundreds of thousands of random quadrilaterals and lines:
// - Fill: on scanline y an edge from its top point a (y included) to its bottom
//   point (excluded) crosses at X = a.x + (k + 1/2) * slope, k = y - a.y, with
//   the slope in 16.16 fixed point truncated toward zero and the half step
//   floored; the span starts at the first pixel whose centre x + 1/2 lies right
//   of X. Crossings pair up odd-even.
// - Lines: stepped along the longer axis (x on a tie) from the lower end, the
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

}  // namespace

void FillQuad(const RasterTarget& target, const RasterPoint (&p)[4], std::uint32_t colour) {
    struct Edge {
        int top, bottom;          // scanlines [top, bottom)
        std::int64_t x, step;     // crossing on the current scanline, 16.16
    };
    Edge edges[4];
    int count = 0;
    int yMin = p[0].y, yMax = p[0].y;
    for (int i = 0; i < 4; ++i) {
        RasterPoint a = p[i], b = p[(i + 1) % 4];
        yMin = std::min(yMin, a.y);
        yMax = std::max(yMax, a.y);
        if (a.y == b.y) continue;  // a horizontal edge is never crossed at a pixel centre
        if (a.y > b.y) std::swap(a, b);
        const std::int64_t step = (static_cast<std::int64_t>(b.x - a.x) * 65536) / (b.y - a.y);
        edges[count++] = {a.y, b.y, static_cast<std::int64_t>(a.x) * 65536 + (step >> 1), step};
    }
    yMin = std::max(yMin, 0);
    yMax = std::min(yMax, target.height);
    for (Edge& e : edges) {
        if (e.top < yMin && e.bottom > yMin) {  // start clipped at the picture's top
            e.x += e.step * (yMin - e.top);
            e.top = yMin;
        }
    }
    for (int y = yMin; y < yMax; ++y) {
        int xs[4];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            Edge& e = edges[i];
            if (y < e.top || y >= e.bottom) continue;
            xs[n++] = static_cast<int>((e.x - 32768) >> 16) + 1;
            e.x += e.step;
        }
        for (int i = 1; i < n; ++i)  // at most four crossings
            for (int j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
        std::uint32_t* row = target.bits + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int i = 0; i + 1 < n; i += 2) {
            const int from = std::max(xs[i], 0), to = std::min(xs[i + 1], target.width);
            if (from < to) std::fill(row + from, row + to, colour);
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
