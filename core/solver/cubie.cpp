// Pieces and their coordinates: reading stickers as pieces, multiplying states, the coordinates of two-phase search.
#include "core/solver/cubie.h"

#include "core/face_turns.h"
#include "core/pieces.h"

namespace solver {

namespace {

// Face numbers of the notation's faces.
constexpr int kU = 5, kR = 4, kF = 3, kD = 2, kL = 1, kB = 6;

// [place]: the faces of each corner place, its U or D side first, then clockwise round the corner.
constexpr std::array<std::array<int, 3>, kCornerCount> kCornerFaces{{
    {kU, kR, kF},  // URF
    {kU, kF, kL},  // UFL
    {kU, kL, kB},  // ULB
    {kU, kB, kR},  // UBR
    {kD, kF, kR},  // DFR
    {kD, kL, kF},  // DLF
    {kD, kB, kL},  // DBL
    {kD, kR, kB},  // DRB
}};

// [place]: the faces of each edge place, the U/D side (or F/B in the middle layer) first.
constexpr std::array<std::array<int, 2>, kEdgeCount> kEdgeFaces{{
    {kU, kR}, {kU, kF}, {kU, kL}, {kU, kB}, {kD, kR}, {kD, kF},
    {kD, kL}, {kD, kB}, {kF, kR}, {kF, kL}, {kB, kL}, {kB, kR},
}};

template <std::size_t N>
StickerAddress AddressOf(const std::array<int, N>& faces, std::size_t k) {
    Vec3 p{0, 0, 0};
    for (int f : faces) {
        const Vec3 o = FaceOutward(f);
        p = {p.x + o.x, p.y + o.y, p.z + o.z};
    }
    return *AddressAt({p, FaceOutward(faces[k])});
}

struct FaceletAddresses {
    std::array<std::array<StickerAddress, 3>, kCornerCount> corner{};
    std::array<std::array<StickerAddress, 2>, kEdgeCount> edge{};
};

const FaceletAddresses& Addresses() {
    static const FaceletAddresses a = [] {
        FaceletAddresses r;
        for (std::size_t i = 0; i < kCornerCount; ++i)
            for (std::size_t k = 0; k < 3; ++k) r.corner[i][k] = AddressOf(kCornerFaces[i], k);
        for (std::size_t i = 0; i < kEdgeCount; ++i)
            for (std::size_t k = 0; k < 2; ++k) r.edge[i][k] = AddressOf(kEdgeFaces[i], k);
        return r;
    }();
    return a;
}

// `faceOf` maps a sticker value to the face it belongs to (0 for none).
template <class FaceOf>
std::optional<CubieCube> ReadPieces(const CubeFaces& cube, FaceOf faceOf) {
    const FaceletAddresses& a = Addresses();
    const auto at = [&](StickerAddress s) { return faceOf(cube(s.face, s.column, s.row)); };
    CubieCube c;
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        const std::array<int, 3> l{at(a.corner[i][0]), at(a.corner[i][1]), at(a.corner[i][2])};
        bool found = false;
        for (std::size_t ori = 0; ori < 3 && !found; ++ori) {
            if (l[ori] != kU && l[ori] != kD) continue;
            for (std::size_t j = 0; j < kCornerCount; ++j)
                if (kCornerFaces[j][0] == l[ori] && kCornerFaces[j][1] == l[(ori + 1) % 3] &&
                    kCornerFaces[j][2] == l[(ori + 2) % 3]) {
                    c.cp[i] = static_cast<std::uint8_t>(j);
                    c.co[i] = static_cast<std::uint8_t>(ori);
                    found = true;
                    break;
                }
        }
        if (!found) return std::nullopt;
    }
    for (std::size_t i = 0; i < kEdgeCount; ++i) {
        const int l0 = at(a.edge[i][0]), l1 = at(a.edge[i][1]);
        bool found = false;
        for (std::size_t j = 0; j < kEdgeCount && !found; ++j) {
            if (kEdgeFaces[j][0] == l0 && kEdgeFaces[j][1] == l1) {
                c.ep[i] = static_cast<std::uint8_t>(j), c.eo[i] = 0, found = true;
            } else if (kEdgeFaces[j][0] == l1 && kEdgeFaces[j][1] == l0) {
                c.ep[i] = static_cast<std::uint8_t>(j), c.eo[i] = 1, found = true;
            }
        }
        if (!found) return std::nullopt;
    }
    return c;
}

template <std::size_t N>
int Rank(const std::uint8_t* a) {
    int r = 0;
    for (std::size_t i = 0; i < N; ++i) {
        int smaller = 0;
        for (std::size_t j = i + 1; j < N; ++j) smaller += a[j] < a[i];
        r = r * static_cast<int>(N - i) + smaller;
    }
    return r;
}

// The permutation of `values` (sorted) with Rank `r`.
template <std::size_t N>
void Unrank(int r, std::array<std::uint8_t, N> values, std::uint8_t* out) {
    std::array<int, N> digits{};
    for (std::size_t i = N; i-- > 0;) {
        const int base = static_cast<int>(N - i);
        digits[i] = r % base;
        r /= base;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t d = static_cast<std::size_t>(digits[i]);
        out[i] = values[d];
        for (std::size_t j = d; j + 1 < N - i; ++j) values[j] = values[j + 1];
    }
}

constexpr int Choose(int n, int k) {
    if (k < 0 || n < k) return 0;
    int r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

}  // namespace

CubieCube Multiply(const CubieCube& a, const CubieCube& b) {
    CubieCube r;
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        r.cp[i] = a.cp[b.cp[i]];
        const int oa = a.co[b.cp[i]], ob = b.co[i];
        int o;
        // A mirror image reverses the sense of a twist, hence the four cases.
        if (oa < 3 && ob < 3) {
            o = (oa + ob) % 3;
        } else if (oa < 3) {
            o = oa + ob;
            if (o >= 6) o -= 3;
        } else if (ob < 3) {
            o = oa - ob;
            if (o < 3) o += 3;
        } else {
            o = oa - ob;
            if (o < 0) o += 3;
        }
        r.co[i] = static_cast<std::uint8_t>(o);
    }
    for (std::size_t i = 0; i < kEdgeCount; ++i) {
        r.ep[i] = a.ep[b.ep[i]];
        r.eo[i] = static_cast<std::uint8_t>((a.eo[b.ep[i]] + b.eo[i]) & 1);
    }
    return r;
}

CubieCube Inverse(const CubieCube& c) {
    CubieCube r;
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        r.cp[c.cp[i]] = static_cast<std::uint8_t>(i);
        r.co[c.cp[i]] = static_cast<std::uint8_t>((3 - c.co[i]) % 3);
    }
    for (std::size_t i = 0; i < kEdgeCount; ++i) {
        r.ep[c.ep[i]] = static_cast<std::uint8_t>(i);
        r.eo[c.ep[i]] = c.eo[i];
    }
    return r;
}

const CubieCube& MoveCube(int move) {
    static const std::array<CubieCube, kMoveCount> moves = [] {
        std::array<CubieCube, kMoveCount> r{};
        for (int m = 0; m < kMoveCount; ++m) {
            CubeFaces cube;
            FillStandardCube(cube);
            TurnSlice(cube, *LayerTurn(static_cast<Layer>(MoveFace(m)), MoveQuarters(m)));
            r[static_cast<std::size_t>(m)] = *CubieFromStandardColours(cube);
        }
        return r;
    }();
    return moves[static_cast<std::size_t>(move)];
}

std::optional<CubieCube> CubieFromStandardColours(const CubeFaces& cube) {
    return ReadPieces(cube, [](std::int32_t v) { return (v >= 1 && v <= 6) ? static_cast<int>(v) : 0; });
}

std::optional<CubieCube> CubieFromFaces(const CubeFaces& cube) {
    std::array<std::int32_t, 7> centre{};
    for (int f = 1; f <= 6; ++f) {
        centre[static_cast<std::size_t>(f)] = cube(f, 2, 2);
        for (int g = 1; g < f; ++g)
            if (centre[static_cast<std::size_t>(g)] == centre[static_cast<std::size_t>(f)]) return std::nullopt;
    }
    const auto faceOf = [&](std::int32_t v) {
        for (int f = 1; f <= 6; ++f)
            if (centre[static_cast<std::size_t>(f)] == v) return f;
        return 0;
    };
    auto c = ReadPieces(cube, faceOf);
    if (!c || !IsReachable(*c)) return std::nullopt;
    return c;
}

CubeFaces FacesFromCubie(const CubieCube& c) {
    const FaceletAddresses& a = Addresses();
    CubeFaces cube;
    FillStandardCube(cube);
    for (std::size_t i = 0; i < kCornerCount; ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            const StickerAddress s = a.corner[i][k];
            cube(s.face, s.column, s.row) = kCornerFaces[c.cp[i]][(k + 3 - c.co[i] % 3) % 3];
        }
    for (std::size_t i = 0; i < kEdgeCount; ++i)
        for (std::size_t k = 0; k < 2; ++k) {
            const StickerAddress s = a.edge[i][k];
            cube(s.face, s.column, s.row) = kEdgeFaces[c.ep[i]][(k + c.eo[i]) % 2];
        }
    return cube;
}

bool IsReachable(const CubieCube& c) {
    std::array<bool, kEdgeCount> seen{};
    int twist = 0, flip = 0;
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        if (c.cp[i] >= kCornerCount || seen[c.cp[i]] || c.co[i] > 2) return false;
        seen[c.cp[i]] = true;
        twist += c.co[i];
    }
    seen = {};
    for (std::size_t i = 0; i < kEdgeCount; ++i) {
        if (c.ep[i] >= kEdgeCount || seen[c.ep[i]] || c.eo[i] > 1) return false;
        seen[c.ep[i]] = true;
        flip += c.eo[i];
    }
    return twist % 3 == 0 && flip % 2 == 0 && Parity(c.cp) == Parity(c.ep);
}

int Twist(const CubieCube& c) {
    int t = 0;
    for (std::size_t i = 0; i < kCornerCount - 1; ++i) t = 3 * t + c.co[i];
    return t;
}

void SetTwist(CubieCube& c, int twist) {
    int sum = 0;
    for (std::size_t i = kCornerCount - 1; i-- > 0;) {
        c.co[i] = static_cast<std::uint8_t>(twist % 3);
        sum += c.co[i];
        twist /= 3;
    }
    c.co[kCornerCount - 1] = static_cast<std::uint8_t>((3 - sum % 3) % 3);
}

int Flip(const CubieCube& c) {
    int f = 0;
    for (std::size_t i = 0; i < kEdgeCount - 1; ++i) f = 2 * f + c.eo[i];
    return f;
}

void SetFlip(CubieCube& c, int flip) {
    int sum = 0;
    for (std::size_t i = kEdgeCount - 1; i-- > 0;) {
        c.eo[i] = static_cast<std::uint8_t>(flip & 1);
        sum += c.eo[i];
        flip >>= 1;
    }
    c.eo[kEdgeCount - 1] = static_cast<std::uint8_t>(sum & 1);
}

// Positions counted from the back (q = 11 - place) so that the home places
// 8..11 rank 0; the order is that of the edges read from place 0 upwards.
int SliceSorted(const CubieCube& c) {
    int position = 0, k = 0;
    std::array<std::uint8_t, 4> order{};
    for (int place = kEdgeCount - 1; place >= 0; --place)
        if (c.ep[static_cast<std::size_t>(place)] >= FR) {
            position += Choose(kEdgeCount - 1 - place, k + 1);
            order[static_cast<std::size_t>(3 - k)] = c.ep[static_cast<std::size_t>(place)];
            ++k;
        }
    return position * kSlicePermCount + Rank<4>(order.data());
}

void SetSliceSorted(CubieCube& c, int sliceSorted) {
    int position = sliceSorted / kSlicePermCount;
    std::array<std::uint8_t, 4> order{};
    Unrank<4>(sliceSorted % kSlicePermCount, {FR, FL, BL, BR}, order.data());
    std::array<bool, kEdgeCount> inSlice{};
    for (int k = 3; k >= 0; --k) {
        int q = k;
        while (Choose(q + 1, k + 1) <= position) ++q;
        position -= Choose(q, k + 1);
        inSlice[static_cast<std::size_t>(kEdgeCount - 1 - q)] = true;
    }
    std::size_t s = 0;
    std::uint8_t other = UR;
    for (std::size_t place = 0; place < kEdgeCount; ++place)
        c.ep[place] = inSlice[place] ? order[s++] : other++;
}

int Corners(const CubieCube& c) { return Rank<kCornerCount>(c.cp.data()); }

void SetCorners(CubieCube& c, int corners) {
    Unrank<kCornerCount>(corners, {0, 1, 2, 3, 4, 5, 6, 7}, c.cp.data());
}

int UdEdges(const CubieCube& c) { return Rank<8>(c.ep.data()); }

void SetUdEdges(CubieCube& c, int udEdges) {
    Unrank<8>(udEdges, {0, 1, 2, 3, 4, 5, 6, 7}, c.ep.data());
    for (std::uint8_t i = 8; i < kEdgeCount; ++i) c.ep[i] = i;
}

}  // namespace solver
