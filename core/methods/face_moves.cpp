// Face turns on the piece model, and algorithms read as face turns with the centres kept still.
#include "core/methods/face_moves.h"

#include <array>

#include "core/notation.h"
#include "core/solver/solver.h"

namespace methods {

void Apply(CubieCube& c, LayerMove m) { c = solver::Multiply(c, solver::MoveCube(MoveIndex(m))); }

void Apply(CubieCube& c, std::span<const LayerMove> moves) {
    for (const LayerMove m : moves) Apply(c, m);
}

CubieCube Applied(CubieCube c, std::span<const LayerMove> moves) {
    Apply(c, moves);
    return c;
}

std::vector<LayerMove> Inverted(std::span<const LayerMove> moves) {
    std::vector<LayerMove> out;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) out.push_back({it->layer, 4 - it->quarters});
    return out;
}

namespace {

constexpr int U = 0, R = 1, F = 2, D = 3, L = 4, B = 5;

// frame[named face] is the face of the still cube that the algorithm's letter means by now.
using Frame = std::array<int, 6>;

// One quarter of a whole-cube turn like R (x), U (y) or F (z): the face that
// comes to a place is the one the letters of that place mean from now on.
void Rotate(Frame& f, int axis, int quarters) {
    for (int k = 0; k < ((quarters % 4) + 4) % 4; ++k) {
        const Frame o = f;
        if (axis == R) f[U] = o[F], f[B] = o[U], f[D] = o[B], f[F] = o[D];
        else if (axis == U) f[L] = o[F], f[B] = o[L], f[R] = o[B], f[F] = o[R];
        else f[R] = o[U], f[D] = o[R], f[L] = o[D], f[U] = o[L];
    }
}

constexpr int Opposite(int face) { return (face + 3) % 6; }

}  // namespace

std::vector<LayerMove> FaceTurnsOf(std::string_view algorithm) {
    const ParsedMoves parsed = ParseMoves(algorithm);
    std::vector<LayerMove> out;
    if (!parsed.ok()) return out;
    Frame frame{U, R, F, D, L, B};
    const auto emit = [&](int named, int quarters) {
        const int q = ((quarters % 4) + 4) % 4;
        if (q != 0) out.push_back({static_cast<Layer>(frame[named]), q});
    };
    for (const PlacedMove& p : parsed.moves) {
        const Move& m = p.move;
        const int q = m.quarters;
        const int layer = static_cast<int>(m.layer);
        if (m.kind == MoveKind::Rotation) {
            Rotate(frame, layer, q);
        } else if (m.kind == MoveKind::Wide) {
            // r = L x, u = D y, f = B z; l = R x', d = U y', b = F z'.
            emit(Opposite(layer), q);
            const bool positive = layer == R || layer == U || layer == F;
            Rotate(frame, positive ? layer : Opposite(layer), positive ? q : -q);
        } else if (m.layer == Layer::M) {  // M = L' R x'
            emit(L, -q), emit(R, q), Rotate(frame, R, -q);
        } else if (m.layer == Layer::E) {  // E = D' U y'
            emit(D, -q), emit(U, q), Rotate(frame, U, -q);
        } else if (m.layer == Layer::S) {  // S = F' B z
            emit(F, -q), emit(B, q), Rotate(frame, F, q);
        } else {
            emit(layer, q);
        }
    }
    return out;
}

void AppendMerged(std::vector<LayerMove>& to, LayerMove m) {
    if (!to.empty() && to.back().layer == m.layer) {
        const int q = (to.back().quarters + m.quarters) % 4;
        if (q == 0) to.pop_back();
        else to.back().quarters = q;
        return;
    }
    to.push_back(m);
}

void AppendMerged(std::vector<LayerMove>& to, std::span<const LayerMove> moves) {
    for (const LayerMove m : moves) AppendMerged(to, m);
}

std::vector<LayerMove> Cancelled(std::span<const LayerMove> moves) {
    const auto opposite = [](Layer a, Layer b) { return (static_cast<int>(a) + 3) % 6 == static_cast<int>(b); };
    std::vector<LayerMove> out;
    for (const LayerMove m : moves) {
        // Never two moves of one face in a row, nor with only the opposite face between them: the one to merge
        // with is the last move, or the one before it when the last turns the opposite face.
        std::size_t at = out.size();
        if (!out.empty() && out.back().layer == m.layer) at = out.size() - 1;
        else if (out.size() >= 2 && opposite(out.back().layer, m.layer) && out[out.size() - 2].layer == m.layer) at = out.size() - 2;
        if (at == out.size()) {
            out.push_back(m);
            continue;
        }
        const int q = (out[at].quarters + m.quarters) % 4;
        if (q == 0) out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
        else out[at].quarters = q;
    }
    return out;
}

std::string MovesText(std::span<const LayerMove> moves) { return solver::SolverMovesText({moves.begin(), moves.end()}); }

}  // namespace methods
