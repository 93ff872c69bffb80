// A layer caught in the middle of its turn: its rotation and the blocks of the cut cube.
#include "core/layer_turn.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;

const CornerSet<Point3>& ModelCorners() {
    static const CornerSet<Point3> corners = [] {
        CornerSet<Point3> c;
        InitCubeCorners(c);
        return c;
    }();
    return corners;
}

// Columns run with +x for dimension 1 and against +y and +z for 2 and 3:
// column 1 lies beside faces 1 (x = -100), 2 (y = +100) and 3 (z = +100).
int ColumnSign(int dimension) { return dimension == 1 ? 1 : -1; }

long double Component(const Point3& p, int dimension) { return dimension == 1 ? p.x : dimension == 2 ? p.y : p.z; }

// [dimension - 1][edge]: the cube's four edges along the axis, each from its
// corner in column 1 to its corner in column 3, in order around the axis.
constexpr std::array<std::array<std::array<int, 2>, 4>, 3> kAxisEdges{{
    {{{1, 2}, {4, 3}, {8, 7}, {5, 6}}},
    {{{4, 1}, {3, 2}, {7, 6}, {8, 5}}},
    {{{5, 1}, {6, 2}, {7, 3}, {8, 4}}},
}};

Point3 Along(int face, long double i, long double j) {
    const auto& k = FaceCorners[static_cast<std::size_t>(face - 1)];
    const Point3 a = ModelCorners()[k[0]], b = ModelCorners()[k[1]], d = ModelCorners()[k[3]];
    return {a.x + i / 3 * (b.x - a.x) + j / 3 * (d.x - a.x), a.y + i / 3 * (b.y - a.y) + j / 3 * (d.y - a.y),
            a.z + i / 3 * (b.z - a.z) + j / 3 * (d.z - a.z)};
}

}  // namespace

long double QuarterTurnAngle(int dimension, std::uint8_t direction) {
    // Direction 0 carries the bottom to the front about x, and the right face
    // to the front about y and to the top about z.
    const long double zero = dimension == 1 ? kHalfPi : -kHalfPi;
    return (direction & 1u) ? -zero : zero;
}

Matrix4 AxisRotation(int dimension, long double angle) {
    const long double s = sinl(angle), c = cosl(angle);
    Matrix4 m{};
    for (int i = 0; i < 4; ++i) m[i][i] = 1;
    const int a = dimension == 1 ? 1 : dimension == 2 ? 2 : 0;  // the plane (a, b) turns a towards b
    const int b = dimension == 1 ? 2 : dimension == 2 ? 0 : 1;
    m[a][a] = c;
    m[a][b] = -s;
    m[b][a] = s;
    m[b][b] = c;
    return m;
}

Matrix4 MultiplyMatrices(const Matrix4& a, const Matrix4& b) {
    Matrix4 m{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = ((a[i][0] * b[0][j] + a[i][1] * b[1][j]) + a[i][2] * b[2][j]) + a[i][3] * b[3][j];
    return m;
}

int ColumnOfPoint(int dimension, const Point3& p) {
    const long double v = ColumnSign(dimension) * Component(p, dimension);
    return v < -100.0L / 3 ? 1 : v > 100.0L / 3 ? 3 : 2;
}

Point3 CellCentre(int face, int i, int j) { return Along(face, i + 0.5L, j + 0.5L); }
Point3 GridPoint(int face, int i, int j) { return Along(face, i, j); }

Point3 FaceNormal(int face) {
    const Point3 c = CellCentre(face, 1, 1);
    return {c.x / 100, c.y / 100, c.z / 100};
}

BlockOrder BlocksBackToFront(const LayerPose& pose, const Matrix4& view) {
    BlockOrder order;
    if (pose.wholeCube()) {
        order.blocks[0] = {1, 3, true};
        order.count = 1;
        return order;
    }
    if (pose.firstColumn > 1) order.blocks[order.count++] = {1, pose.firstColumn - 1, false};
    order.blocks[order.count++] = {pose.firstColumn, pose.lastColumn, true};
    if (pose.lastColumn < 3) order.blocks[order.count++] = {pose.lastColumn + 1, 3, false};
    // The blocks are stacked along the axis: when the higher columns lie
    // towards the viewer, the lowest is the farthest.
    const long double towardViewer = ColumnSign(pose.dimension) * view[2][pose.dimension - 1];
    if (towardViewer < 0) std::reverse(order.blocks.begin(), order.blocks.begin() + order.count);
    return order;
}

std::array<ScreenPoint, 4> CutCorners(int dimension, int after, const CornerSet<ScreenPoint>& screen) {
    std::array<ScreenPoint, 4> corners{};
    const auto& edges = kAxisEdges[static_cast<std::size_t>(dimension - 1)];
    for (std::size_t e = 0; e < 4; ++e) corners[e] = Third(screen[edges[e][0]], screen[edges[e][1]], after);
    return corners;
}

std::array<Point3, 4> CutModelCorners(int dimension, int after) {
    std::array<Point3, 4> corners{};
    const auto& edges = kAxisEdges[static_cast<std::size_t>(dimension - 1)];
    for (std::size_t e = 0; e < 4; ++e) {
        const Point3 p = ModelCorners()[edges[e][0]], q = ModelCorners()[edges[e][1]];
        const long double t = after / 3.0L;
        corners[e] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
    }
    return corners;
}

bool CutSideVisible(int dimension, bool towardHigher, const Matrix4& view) {
    const long double z = (towardHigher ? 1 : -1) * ColumnSign(dimension) * view[2][dimension - 1];
    return z > 0;
}

namespace {

GridSpan ComputeSpan(int dimension, int firstColumn, int lastColumn, int face) {
    const auto inBlock = [&](int i, int j) {
        const int column = ColumnOfPoint(dimension, CellCentre(face, i, j));
        return column >= firstColumn && column <= lastColumn;
    };
    if (face == dimension || face == dimension + 3) {
        // A face across the axis lies wholly in column 1 or 3.
        return inBlock(1, 1) ? GridSpan{0, 3, 0, 3} : GridSpan{0, 0, 0, 0};
    }
    // Along the ring the slices are the grid's columns or its rows: the cells
    // a block holds there form one band of the grid.
    GridSpan span{3, 0, 3, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (inBlock(i, j)) {
                span.i0 = std::min(span.i0, i);
                span.i1 = std::max(span.i1, i + 1);
                span.j0 = std::min(span.j0, j);
                span.j1 = std::max(span.j1, j + 1);
            }
    if (span.empty()) return GridSpan{0, 0, 0, 0};
    return span;
}

}  // namespace

GridSpan BlockSpanOnFace(int dimension, int firstColumn, int lastColumn, int face) {
    // [dimension - 1][first - 1][last - 1][face - 1], worked out once: a frame asks for up to 18.
    using Table = std::array<std::array<std::array<std::array<GridSpan, 6>, 3>, 3>, 3>;
    static const Table table = [] {
        Table t{};
        for (int d = 1; d <= 3; ++d)
            for (int a = 1; a <= 3; ++a)
                for (int b = a; b <= 3; ++b)
                    for (int f = 1; f <= 6; ++f) t[d - 1][a - 1][b - 1][f - 1] = ComputeSpan(d, a, b, f);
        return t;
    }();
    if (dimension < 1 || dimension > 3 || firstColumn < 1 || lastColumn > 3 || firstColumn > lastColumn || face < 1 ||
        face > 6)
        return GridSpan{0, 0, 0, 0};
    return table[dimension - 1][firstColumn - 1][lastColumn - 1][face - 1];
}
