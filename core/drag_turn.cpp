// Turning a layer in the 3D picture by a drag from one of its stickers.
#include "core/drag_turn.h"

#include <cmath>
#include <cstdint>

#include "core/layer_turn.h"

namespace {

bool Visible(const ViewGeometry& geometry, int face) {
    const auto& k = FaceCorners[static_cast<std::size_t>(face - 1)];
    const auto& R = geometry.RotatedCorners;
    return IsFaceVisible(R[k[0]].z, R[k[1]].z, R[k[2]].z, R[k[3]].z);
}

// Whether the pixel's centre lies inside the convex quadrilateral (either winding), edges included.
bool Inside(const std::array<ScreenPoint, 4>& q, long double x, long double y) {
    int positive = 0, negative = 0;
    for (int k = 0; k < 4; ++k) {
        const ScreenPoint a = q[static_cast<std::size_t>(k)], b = q[static_cast<std::size_t>((k + 1) % 4)];
        const long double cross = (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
        positive += cross > 0;
        negative += cross < 0;
    }
    return positive == 0 || negative == 0;
}

Point3 Minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 Cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

std::optional<StickerHit> StickerAt(const ViewGeometry& geometry, int x, int y) {
    const long double px = x + 0.5L, py = y + 0.5L;
    for (int face = 1; face <= 6; ++face) {
        if (!Visible(geometry, face)) continue;
        const auto& k = FaceCorners[static_cast<std::size_t>(face - 1)];
        const auto& S = geometry.ScreenCorners;
        const FaceGrid G = FaceGridPoints(S[k[0]], S[k[1]], S[k[2]], S[k[3]]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (Inside({G(i, j), G(i + 1, j), G(i + 1, j + 1), G(i, j + 1)}, px, py)) return StickerHit{face, i, j};
    }
    return std::nullopt;
}

std::optional<Turn> DragTurn(const ViewGeometry& geometry, const StickerHit& hit, int dx, int dy) {
    if (static_cast<long>(dx) * dx + static_cast<long>(dy) * dy < static_cast<long>(kTurnDragPixels) * kTurnDragPixels)
        return std::nullopt;
    const auto& k = FaceCorners[static_cast<std::size_t>(hit.face - 1)];
    const auto& S = geometry.ScreenCorners;
    // The drag against the face's edges a -> b and a -> d as the screen shows
    // them: the one nearer in angle wins. Measured in the face's own squares
    // instead, a few pixels along a short, steeply turned edge would outweigh
    // many along the other.
    const long double ux = S[k[1]].X - S[k[0]].X, uy = S[k[1]].Y - S[k[0]].Y;
    const long double vx = S[k[3]].X - S[k[0]].X, vy = S[k[3]].Y - S[k[0]].Y;
    if (ux * vy - uy * vx == 0) return std::nullopt;  // seen edge-on
    const long double alongU = (dx * ux + dy * uy) / std::hypot(ux, uy), alongV = (dx * vx + dy * vy) / std::hypot(vx, vy);
    const Point3 a = GridPoint(hit.face, 0, 0);
    const bool followsU = std::fabs(alongU) >= std::fabs(alongV);
    Point3 motion = Minus(followsU ? GridPoint(hit.face, 3, 0) : GridPoint(hit.face, 0, 3), a);
    const long double sign = (followsU ? alongU : alongV) < 0 ? -1 : 1;
    motion = {sign * motion.x / 200, sign * motion.y / 200, sign * motion.z / 200};
    // Turning about n x m carries the face's stickers along m.
    const Point3 axis = Cross(FaceNormal(hit.face), motion);
    const long double c[3]{axis.x, axis.y, axis.z};
    int dimension = 1;
    for (int d = 2; d <= 3; ++d)
        if (std::fabs(c[d - 1]) > std::fabs(c[dimension - 1])) dimension = d;
    const bool positive = c[dimension - 1] > 0;
    // The direction whose quarter turn has that sense about the axis.
    const bool zeroIsPositive = QuarterTurnAngle(dimension, 0) > 0;
    const auto direction = static_cast<std::uint8_t>(positive == zeroIsPositive ? 0 : 1);
    const int column = ColumnOfPoint(dimension, CellCentre(hit.face, hit.i, hit.j));
    return Turn{dimension, column, 1, direction};
}
