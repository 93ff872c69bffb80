// The cube as pieces: which corner and edge sits in each place and how it is turned, and the coordinates of that.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/cube.h"

namespace solver {

// Places (and the pieces that belong there) in the usual order of two-phase solvers.
enum Corner : std::uint8_t { URF, UFL, ULB, UBR, DFR, DLF, DBL, DRB };
enum Edge : std::uint8_t { UR, UF, UL, UB, DR, DF, DL, DB, FR, FL, BL, BR };

inline constexpr int kCornerCount = 8;
inline constexpr int kEdgeCount = 12;

// cp[i] is the corner in place i, co[i] its twist (0..2: clockwise thirds of its
// U/D sticker away from the U/D side; 3..5 the same for a mirror image, which
// only the symmetries need). ep/eo likewise for edges (eo 0 or 1).
struct CubieCube {
    std::array<std::uint8_t, kCornerCount> cp{URF, UFL, ULB, UBR, DFR, DLF, DBL, DRB};
    std::array<std::uint8_t, kCornerCount> co{};
    std::array<std::uint8_t, kEdgeCount> ep{UR, UF, UL, UB, DR, DF, DL, DB, FR, FL, BL, BR};
    std::array<std::uint8_t, kEdgeCount> eo{};
    bool operator==(const CubieCube&) const = default;
};

// `a` followed by `b`: the state a turned by the moves b stands for.
CubieCube Multiply(const CubieCube& a, const CubieCube& b);
// The inverse of a state without mirror images.
CubieCube Inverse(const CubieCube& c);

// Moves are numbered face * 3 + quarters - 1, faces in the order of Layer (U R F D L B).
inline constexpr int kMoveCount = 18;
constexpr int MoveFace(int move) { return move / 3; }
constexpr int MoveQuarters(int move) { return move % 3 + 1; }
constexpr int InverseMove(int move) { return move - move % 3 + (2 - move % 3); }
// The cubie state of one move applied to the solved cube, read from the sticker turn itself.
const CubieCube& MoveCube(int move);

// The pieces of a sticker cube. The colour scheme comes from the centres: each
// colour counts as the face whose centre shows it. None unless the stickers are
// a reachable state of a real cube.
std::optional<CubieCube> CubieFromFaces(const CubeFaces& cube);
// The pieces read with colour f standing for face f, centres ignored; none if a
// place shows no piece. Used to read whole-cube rotations.
std::optional<CubieCube> CubieFromStandardColours(const CubeFaces& cube);
// The stickers of a state, colour f on face f's pieces, centres at home.
CubeFaces FacesFromCubie(const CubieCube& c);

// Whether the pieces form a reachable state (each piece once, twists, flips, parities).
bool IsReachable(const CubieCube& c);

// Coordinates.
inline constexpr int kTwistCount = 2187;     // 3^7
inline constexpr int kFlipCount = 2048;      // 2^11
inline constexpr int kSliceCount = 495;      // C(12, 4)
inline constexpr int kSliceSortedCount = 11880;
inline constexpr int kCornersCount = 40320;  // 8!
inline constexpr int kUdEdgesCount = 40320;  // 8!
inline constexpr int kSlicePermCount = 24;   // 4!

int Twist(const CubieCube& c);
void SetTwist(CubieCube& c, int twist);
int Flip(const CubieCube& c);
void SetFlip(CubieCube& c, int flip);
// Where the four middle-layer edges are and in which order: position * 24 + order,
// 0 when they are home; position 0 (value < 24) whenever they are in the middle layer.
int SliceSorted(const CubieCube& c);
void SetSliceSorted(CubieCube& c, int sliceSorted);
int Corners(const CubieCube& c);
void SetCorners(CubieCube& c, int corners);
// The order of the eight U and D edges; meaningful only while they fill the U and D layers.
int UdEdges(const CubieCube& c);
void SetUdEdges(CubieCube& c, int udEdges);

// 0 for an even permutation, 1 for an odd one.
template <std::size_t N>
int Parity(const std::array<std::uint8_t, N>& p) {
    int inversions = 0;
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j) inversions += p[i] > p[j];
    return inversions & 1;
}

}  // namespace solver
