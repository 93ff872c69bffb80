// The sticker permutations are derived from the stickers' places in space rather than typed
// as six tables of 54 numbers: each sticker is its cubie's position plus the face normal.
#include "core/smartcube/facelet_turns.h"

#include <array>

namespace smartcube {
namespace {

using Vec = std::array<int, 3>;  // x towards R, y towards U, z towards F

constexpr std::string_view Faces = "URFDLB";
constexpr std::array<Vec, 6> Normals{{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}};

// Sticker n (0..8, row by row) of a face as seen in the usual net: its cubie position.
constexpr Vec CubieOf(int face, int n) {
    const int r = n / 3, c = n % 3;
    switch (face) {
        case 0: return {c - 1, 1, r - 1};   // U, seen from above with B at the top
        case 1: return {1, 1 - r, 1 - c};   // R, seen from the right, F on its left
        case 2: return {c - 1, 1 - r, 1};   // F
        case 3: return {c - 1, -1, 1 - r};  // D, seen from below with F at the top
        case 4: return {-1, 1 - r, c - 1};  // L, B on its left
        default: return {1 - c, 1 - r, -1}; // B, R on its left
    }
}

constexpr Vec StickerAt(int index) {
    const int face = index / 9;
    Vec p = CubieOf(face, index % 9);
    for (int k = 0; k < 3; ++k) p[k] += Normals[face][k];
    return p;
}

constexpr int IndexOf(const Vec& p) {
    for (int i = 0; i < 54; ++i)
        if (StickerAt(i) == p) return i;
    return -1;
}

constexpr int Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A clockwise quarter turn seen from outside is -90 degrees about the outward normal a:
// v' = a (a . v) - a x v.
constexpr Vec Clockwise(const Vec& a, const Vec& v) {
    const Vec cross{a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]};
    const int d = Dot(a, v);
    return {a[0] * d - cross[0], a[1] * d - cross[1], a[2] * d - cross[2]};
}

using Permutation = std::array<int, 54>;  // [sticker] = where its letter goes

constexpr Permutation MakeTurn(int face) {
    Permutation to{};
    for (int i = 0; i < 54; ++i) {
        const Vec p = StickerAt(i);
        to[i] = Dot(p, Normals[face]) >= 1 ? IndexOf(Clockwise(Normals[face], p)) : i;
    }
    return to;
}

constexpr std::array<Permutation, 6> MakeTurns() {
    std::array<Permutation, 6> turns{};
    for (int f = 0; f < 6; ++f) turns[f] = MakeTurn(f);
    return turns;
}

constexpr std::array<Permutation, 6> Turns = MakeTurns();

constexpr bool AllPermutations() {
    for (const auto& t : Turns) {
        std::array<bool, 54> seen{};
        for (int to : t) {
            if (to < 0 || seen[to]) return false;
            seen[to] = true;
        }
    }
    return true;
}
static_assert(AllPermutations());

}  // namespace

std::string TurnFacelets(std::string facelets, char face, bool clockwise) {
    const auto f = Faces.find(face);
    if (f == std::string_view::npos || facelets.size() != 54) return facelets;
    for (int times = clockwise ? 1 : 3; times > 0; --times) {
        std::string next = facelets;
        for (int i = 0; i < 54; ++i) next[Turns[f][i]] = facelets[i];
        facelets = std::move(next);
    }
    return facelets;
}

bool LooksLikeFacelets(std::string_view facelets) {
    if (facelets.size() != 54) return false;
    std::array<int, 6> count{};
    for (char c : facelets) {
        const auto f = Faces.find(c);
        if (f == std::string_view::npos) return false;
        ++count[f];
    }
    for (int f = 0; f < 6; ++f)
        if (count[f] != 9 || facelets[9 * f + 4] != Faces[f]) return false;
    return true;
}

void StateTracker::turn(char face, bool clockwise) {
    if (expected_) expected_ = TurnFacelets(std::move(*expected_), face, clockwise);
}

bool StateTracker::reported(std::string_view reported) {
    const bool differs = !expected_ || *expected_ != reported;
    expected_ = std::string(reported);
    return differs;
}

}  // namespace smartcube
