// Whether stickers form a real cube: each piece of the solved cube, turned as a whole, in some place.
#include "core/pieces.h"

#include <array>

namespace {

using Matrix = std::array<std::array<int, 3>, 3>;  // [row][column]

constexpr std::array<int, 3> AsArray(Vec3 v) { return {v.x, v.y, v.z}; }

// The inverse of a rotation is its transpose.
constexpr Vec3 TimesInverse(const Matrix& m, Vec3 v) {
    const auto a = AsArray(v);
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = m[0][i] * a[0] + m[1][i] * a[1] + m[2][i] * a[2];
    return {out[0], out[1], out[2]};
}

constexpr int Determinant(const Matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The 24 rotations that map the cube onto itself: the signed permutation
// matrices without the mirror images (determinant +1).
constexpr std::array<Matrix, 24> CubeRotations() {
    constexpr std::array<std::array<int, 3>, 6> permutations{{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    std::array<Matrix, 24> out{};
    int n = 0;
    for (const auto& p : permutations)
        for (int signs = 0; signs < 8; ++signs) {
            Matrix m{};
            for (int i = 0; i < 3; ++i) m[i][p[i]] = (signs >> i) & 1 ? -1 : 1;
            if (Determinant(m) == 1) out[n++] = m;
        }
    return out;
}

constexpr std::array<Matrix, 24> kRotations = CubeRotations();

// The colour showing at a place; 0 where no sticker is.
int ColourAt(const CubeFaces& cube, Vec3 position, Vec3 outward) {
    const auto address = AddressAt({position, outward});
    return address ? cube(address->face, address->column, address->row) : 0;
}

// Whether the piece at `position` shows the solved cube's piece from R⁻¹·position,
// turned by R: every sticker facing n has the colour that faced R⁻¹·n when solved.
bool ShowsTurnedPiece(const CubeFaces& cube, Vec3 position, const Matrix& r) {
    const auto p = AsArray(position);
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] == 0) continue;
        std::array<int, 3> n{};
        n[axis] = p[axis];
        const Vec3 outward{n[0], n[1], n[2]};
        if (ColourAt(cube, position, outward) != FaceFacing(TimesInverse(r, outward))) return false;
    }
    return true;
}

constexpr int HomeIndex(Vec3 p) { return (p.x + 1) * 9 + (p.y + 1) * 3 + (p.z + 1); }

}  // namespace

bool IsRealCube(const CubeFaces& cube) {
    // The core and its six centres are one piece.
    bool coreFound = false;
    for (const Matrix& r : kRotations) {
        bool all = true;
        for (int face = 1; face <= 6 && all; ++face)
            all = ShowsTurnedPiece(cube, FaceOutward(face), r);
        if (all) {
            coreFound = true;
            break;
        }
    }
    if (!coreFound) return false;

    // Corners and edges: each place holds one whole piece, each piece in one place.
    std::array<bool, 27> placed{};
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) {
                const Vec3 position{x, y, z};
                if ((x != 0) + (y != 0) + (z != 0) < 2) continue;
                bool found = false;
                for (const Matrix& r : kRotations) {
                    if (!ShowsTurnedPiece(cube, position, r)) continue;
                    // The colours name the piece; only one rotation can match them.
                    const int home = HomeIndex(TimesInverse(r, position));
                    if (placed[home]) return false;
                    placed[home] = found = true;
                    break;
                }
                if (!found) return false;
            }
    return true;
}
