// Corners, rotation matrix, projection and visibility of the 3D view.
#include "core/geometry.h"

#include <cmath>

namespace {

// Turns three angles into the integer picture points a frame is drawn from. The matrix from
// BuildRotationMatrix goes to ProjectCorners, which fills the rotated corners, whose z values suit
// IsFaceVisible, and the screen corners, which suit FaceGridPoints and OriginMarkerPoints.
// InitCubeCorners has to run first: with default zero corners everything projects to (222, 200).
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Every tick starts again from these, so no rounding error builds up however long the cube turns.
constexpr std::array<Point3, 8> kModelCorners{{
    {-100, -100, -100},
    {100, -100, -100},
    {100, 100, -100},
    {-100, 100, -100},
    {-100, -100, 100},
    {100, -100, 100},
    {100, 100, 100},
    {-100, 100, 100},
}};

}  // namespace

void InitCubeCorners(CornerSet<Point3>& corners) { corners.points = kModelCorners; }

// Turns about x first, then y, then z, for points taken as columns. With only angleZ at 90
// degrees, (100, 0, 0) goes to about (0, -100, 0), which is upwards in the picture.
Matrix4 BuildRotationMatrix(long double angleX, long double angleY, long double angleZ) {
    const long double sA = sinl(angleX), cA = cosl(angleX);
    const long double sB = sinl(angleY), cB = cosl(angleY);
    const long double sC = sinl(angleZ), cC = cosl(angleZ);
    Matrix4 M{};
    for (int i = 0; i < 4; ++i) M[i][i] = 1;
    // The bracketed products are formed first; the order fixes the last bits.
    M[0][0] = cC * cB;
    M[0][1] = (sB * cC) * sA + sC * cA;
    M[0][2] = sC * sA - (sB * cC) * cA;
    M[1][0] = -sC * cB;
    M[1][1] = cC * cA - (sC * sB) * sA;
    M[1][2] = (sC * sB) * cA + cC * sA;
    M[2][0] = sB;
    M[2][1] = -sA * cB;
    M[2][2] = cB * cA;
    return M;
}

Point3 TransformPoint(const Point3& p, const Matrix4& M) {
    const auto row = [&](int i) { return ((p.x * M[i][0] + p.y * M[i][1]) + p.z * M[i][2]) + M[i][3]; };
    return {row(0), row(1), row(2)};
}

// The offset is added before truncating. A cube corner lies at most about 173.2 from the centre,
// so the sum stays positive and is rounded down: -100.5 gives 121.
std::int32_t ScreenX(long double rotatedX) { return static_cast<std::int32_t>(rotatedX + 222); }
std::int32_t ScreenY(long double rotatedY) { return static_cast<std::int32_t>(rotatedY + 200); }

void ProjectCorners(const Matrix4& m, ViewGeometry& geometry) {
    for (int i = 1; i <= 8; ++i) {
        const Point3 r = TransformPoint(geometry.CubeCorners[i], m);
        geometry.RotatedCorners[i] = r;
        geometry.ScreenCorners[i] = {ScreenX(r.x), ScreenY(r.y)};
    }
}

bool IsFaceVisible(long double z1, long double z2, long double z3, long double z4) {
    return ((z1 + z2) + z3) + z4 > 0;
}

long double DegreesToRadians(long double degrees) { return (kPi * degrees) / 180; }

// From 100 to 0 the quotient is 33, giving 67 and 34; from 0 to 100 it is -33, giving 33 and 66.
// Swapping the ends can therefore move a point by a pixel.
std::int32_t Third(std::int32_t p, std::int32_t q, int k) {
    // The quotient is taken once and doubled for k = 2; C++ division truncates toward zero.
    return p - k * ((p - q) / 3);
}

ScreenPoint Third(ScreenPoint p, ScreenPoint q, int k) { return {Third(p.X, q.X, k), Third(p.Y, q.Y, k)}; }

FaceGrid FaceGridPoints(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d) {
    FaceGrid G;
    G(0, 0) = a;
    G(3, 0) = b;
    G(3, 3) = c;
    G(0, 3) = d;
    G(1, 0) = Third(a, b, 1);
    G(2, 0) = Third(a, b, 2);
    G(1, 3) = Third(d, c, 1);
    G(2, 3) = Third(d, c, 2);
    G(0, 1) = Third(a, d, 1);
    G(0, 2) = Third(a, d, 2);
    G(3, 1) = Third(b, c, 1);
    G(3, 2) = Third(b, c, 2);
    // The inner points divide the lines joining edge a-b to edge d-c, so those edge points must
    // already be set.
    G(1, 1) = Third(G(1, 0), G(1, 3), 1);
    G(1, 2) = Third(G(1, 0), G(1, 3), 2);
    G(2, 1) = Third(G(2, 0), G(2, 3), 1);
    G(2, 2) = Third(G(2, 0), G(2, 3), 2);
    return G;
}

FaceStickers OrientedStickers(const CubeFaces& cube, int face) {
    FaceStickers g = cube[face];
    switch (face) {
        case 1: RotateFaceGrid(1, g); break;
        case 2:
            RotateFaceGrid(1, g);
            RotateFaceGrid(1, g);
            break;
        case 4: RotateFaceGrid(0, g); break;
        default: break;  // faces 3, 5 and 6 are stored the way their grid points run
    }
    return g;
}

OriginMarker OriginMarkerPoints(const CornerSet<ScreenPoint>& P) {
    const auto edge = [&](int n) { return ScreenPoint{(P[n].X - P[8].X) / 4, (P[n].Y - P[8].Y) / 4}; };
    const ScreenPoint q1 = edge(7), q2 = edge(5), q3 = edge(4);  // quarters of the edges leaving corner 8
    OriginMarker m;
    // Stepping back by all three quarters puts O outside corner 8, away from the cube. Unrotated,
    // corner 8 is at (122, 300), q1 is (50, 0), q2 (0, -50) and q3 (0, 0), so O is (72, 350) and C
    // coincides with it.
    m.O = {P[8].X - q1.X - q2.X - q3.X, P[8].Y - q1.Y - q2.Y - q3.Y};
    m.A = {m.O.X + q1.X, m.O.Y + q1.Y};
    m.B = {m.O.X + q2.X, m.O.Y + q2.Y};
    m.C = {m.O.X + q3.X, m.O.Y + q3.Y};
    return m;
}
