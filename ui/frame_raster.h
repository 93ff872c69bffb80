// Aliased filling, 1-pixel lines and outlines written straight into an RGB32
// picture, setting the same pixels as Qt 6's raster engine does for integer points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

// Sets n pixels from `to` on to `colour`. The C library's wmemset stores 32
// bytes at a time where the processor can, and streams long rows; a plain loop
// of ours compiles to 16-byte stores.
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
inline void FillPixels(std::uint32_t* to, std::size_t n, std::uint32_t colour) {
    std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(colour), n);
}

struct RasterPoint {
    int x = 0, y = 0;
};

// The picture's memory: `width` x `height` pixels of 0xffRRGGBB, `stride` pixels a row.
struct RasterTarget {
    std::uint32_t* bits = nullptr;
    int stride = 0, width = 0, height = 0;
};

// Fills the polygon of four points with the odd-even rule: a pixel is set when
// its centre lies inside, on the scanlines where Qt samples it. (At most 1024
// rows tall, far more than the pictures it draws on.)
void FillQuad(const RasterTarget& target, const RasterPoint (&points)[4], std::uint32_t colour);

// The pixels FillQuad sets for the convex quadrilateral `outer` less those it
// sets for the convex `inner`: a frame around a hole. Without a hole where
// `inner` is flat, not convex or outside; all of FillQuad where `outer` is not convex.
void FillConvexQuadOutside(const RasterTarget& target, const RasterPoint (&outer)[4], const RasterPoint (&inner)[4],
                           std::uint32_t colour);

// True when the line from p to q can be drawn by DrawLine: both ends inside the
// picture. Qt's clipping of lines that leave it is not matched; leave those to QPainter.
bool LineInside(const RasterTarget& target, RasterPoint p, RasterPoint q);

// One line as QPainter::drawLine draws it with a solid 1-pixel pen: both end pixels set.
void DrawLine(const RasterTarget& target, RasterPoint p, RasterPoint q, std::uint32_t colour);

// The outline of a closed polygon as QPainter::drawPolygon strokes it with a
// solid 1-pixel pen (and drawPolyline, when the last point repeats the first).
// Matched for outlines without a repeated point; leave those to QPainter.
void StrokeClosed(const RasterTarget& target, const RasterPoint* points, int count, std::uint32_t colour);
