// A layer caught in the middle of its turn, as the 3D view draws it: the
// rotation in model space, and the blocks the turn cuts the cube into.
#pragma once

#include <array>
#include <cstdint>

#include "core/geometry.h"
#include "core/turns.h"

// The slices firstColumn .. lastColumn of one dimension, turned by `angle`
// radians about that dimension's model axis (+x, +y, +z for 1, 2, 3; a positive
// angle turns y towards z, z towards x, x towards y).
struct LayerPose {
    int dimension = 1;
    int firstColumn = 1, lastColumn = 3;
    long double angle = 0;
    bool wholeCube() const { return firstColumn == 1 && lastColumn == 3; }
};

// The model angle of one quarter turn of a slice of `dimension` in `direction`:
// direction 0 carries face 2 to 3 (dimension 1), 4 to 3 (2), 4 to 5 (3).
long double QuarterTurnAngle(int dimension, std::uint8_t direction);

// The rotation of model points about the dimension's axis, as TransformPoint applies it.
Matrix4 AxisRotation(int dimension, long double angle);
// a . b: b applied first, then a.
Matrix4 MultiplyMatrices(const Matrix4& a, const Matrix4& b);

// The column (1..3) of `dimension` a model point lies in. Column 1 lies beside
// face d: at x = -100, y = +100 or z = +100.
int ColumnOfPoint(int dimension, const Point3& p);

// The model point of the middle of cell (i, j) of a face's grid (each 0..2; i
// from a towards b, j from a towards d), and of grid point (i, j) (each 0..3).
Point3 CellCentre(int face, int i, int j);
Point3 GridPoint(int face, int i, int j);
// The outward normal of a face: a unit vector along one axis.
Point3 FaceNormal(int face);

// One convex block of a cut cube: the slices firstColumn .. lastColumn.
struct CubeBlock {
    int firstColumn = 1, lastColumn = 3;
    bool turning = false;
};

// The blocks the pose cuts the cube into, in the order they are painted: the
// one farthest from the viewer first. One block (turning) for a whole-cube
// turn; two for an outer layer; three for a middle slice. `view` is the
// matrix of the unturned cube.
struct BlockOrder {
    std::array<CubeBlock, 3> blocks{};
    int count = 0;
};
BlockOrder BlocksBackToFront(const LayerPose& pose, const Matrix4& view);

// The cut between column `after` and column `after + 1` (after = 1 or 2) of a
// dimension: its four corners, in order around it, as points on the cube's
// four edges along the axis, each taken `after` thirds from the edge's column-1
// end (the same integer thirds as the faces' grids).
std::array<ScreenPoint, 4> CutCorners(int dimension, int after, const CornerSet<ScreenPoint>& screen);
// The same cut in model space.
std::array<Point3, 4> CutModelCorners(int dimension, int after);

// Whether the cut's side that faces the higher columns (towardHigher) or the
// lower ones is turned towards the viewer.
bool CutSideVisible(int dimension, bool towardHigher, const Matrix4& view);

// The range of grid lines (0..3) of a face's grid that a block covers:
// i0 .. i1 along a -> b, j0 .. j1 along a -> d. Empty (i0 == i1) when the
// block holds no sticker of that face.
struct GridSpan {
    int i0 = 0, i1 = 3, j0 = 0, j1 = 3;
    bool empty() const { return i0 >= i1 || j0 >= j1; }
};
GridSpan BlockSpanOnFace(int dimension, int firstColumn, int lastColumn, int face);
