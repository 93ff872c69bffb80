// Corners, rotation matrix, projection and visibility of the 3D view, and the
// integer points of a face's sticker grid and of the origin marker.
#pragma once

#include <array>
#include <cstdint>

#include "core/cube.h"

// All 3D quantities are extended precision (80-bit long double with g++ on x86-64).
struct Point3 {
    long double x = 0, y = 0, z = 0;
};

// A point of the 444 x 444 picture: X to the right, Y downwards.
struct ScreenPoint {
    std::int32_t X = 0, Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Eight values numbered 1..8 like the cube's corners.
template <typename T>
struct CornerSet {
    std::array<T, 8> points{};
    T& operator[](int corner) { return points[corner - 1]; }
    const T& operator[](int corner) const { return points[corner - 1]; }
};

// M[row][column]; rows 0..2 give the rotated x, y and z, column 3 is a translation.
using Matrix4 = std::array<std::array<long double, 4>, 4>;

// The view's geometry of one frame: the fixed model corners and, rewritten by
// every tick before any face is painted, their rotated and projected images.
struct ViewGeometry {
    CornerSet<Point3> CubeCorners;
    CornerSet<Point3> RotatedCorners;
    CornerSet<ScreenPoint> ScreenCorners;
};

// [face - 1]: the corners a, b, c, d around the face; sticker columns run from
// a towards b, rows from a towards d.
inline constexpr std::array<std::array<int, 4>, 6> FaceCorners{{
    {4, 1, 5, 8},
    {3, 4, 8, 7},
    {5, 6, 7, 8},
    {2, 3, 7, 6},
    {1, 2, 6, 5},
    {1, 2, 3, 4},
}};

// The faces in the order a frame paints them; face 1 goes last, so the origin
// marker it draws lies on top of everything.
inline constexpr std::array<int, 6> FacePaintOrder{6, 3, 5, 4, 2, 1};

// The cube of edge 200 centred on the origin; corner k + 4 is corner k moved to z = +100.
void InitCubeCorners(CornerSet<Point3>& corners);

// Angles in radians, about x, y and z.
Matrix4 BuildRotationMatrix(long double angleX, long double angleY, long double angleZ);

Point3 TransformPoint(const Point3& p, const Matrix4& m);

// Rotates the eight model corners and projects them in parallel onto the picture,
// centre at (222, 200); the coordinates are truncated, not rounded.
void ProjectCorners(const Matrix4& m, ViewGeometry& geometry);

// The picture coordinate of a rotated x or y: truncation toward zero.
std::int32_t ScreenX(long double rotatedX);
std::int32_t ScreenY(long double rotatedY);

// True when the face's centre lies on the viewer's (+z) side; edge-on is hidden.
bool IsFaceVisible(long double z1, long double z2, long double z3, long double z4);

// Multiplication first, then the division, as the angles have always been converted.
long double DegreesToRadians(long double degrees);

// The point k thirds of the way from P to Q (k = 1 or 2); the remainder of the
// division falls into the third step, the one farthest from P.
std::int32_t Third(std::int32_t p, std::int32_t q, int k);
ScreenPoint Third(ScreenPoint p, ScreenPoint q, int k);

// G(i, j), i from a towards b (0..3), j from a towards d (0..3).
struct FaceGrid {
    std::array<std::array<ScreenPoint, 4>, 4> g{};
    ScreenPoint& operator()(int i, int j) { return g[i][j]; }
    const ScreenPoint& operator()(int i, int j) const { return g[i][j]; }
};
FaceGrid FaceGridPoints(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d);

// The face's stickers turned so that [column][row] runs like the face's grid
// points; the cube itself is not touched.
FaceStickers OrientedStickers(const CubeFaces& cube, int face);

// The three prongs beside corner 8: lines A-O, O-B and O-C.
struct OriginMarker {
    ScreenPoint O, A, B, C;
};
OriginMarker OriginMarkerPoints(const CornerSet<ScreenPoint>& screen);

// A speed bar's position from a drag's pointer travel in pixels: a third of
// it, truncated toward zero (the scroll bar clamps the result to -50..50).
constexpr int DragSpeed(int travel) { return travel / 3; }

// The degrees one tick adds to an angle: the speed bar's position widened to
// extended precision before the division by 10.
constexpr long double TickAngleStep(int position) { return static_cast<long double>(position) / 10; }
