// The validity check: each piece read against the colour scheme of the centres, the problems put into words,
// and the small repairs tried by applying them and checking again.
#include "core/cube_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Plus(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr int Det(Vec3 a, Vec3 b, Vec3 c) {
    return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
}

enum Fault : std::int8_t { kOk, kEmpty, kTwice, kOpposite, kMirror };

// What a piece place shows, read through the faces whose centres carry its colours.
struct PieceRead {
    std::int8_t home = -1;    // the place where this piece belongs
    std::int8_t turn = 0;     // corner twist 0..2, edge flip 0..1
    std::int8_t fault = kOk;
};

struct Tables {
    // Corner stickers start with the one facing up or down, then go round
    // anticlockwise as seen from outside (the outward directions are a
    // right-handed triple); edge stickers start with the one facing up or down,
    // else the one facing front or back. These are the references against
    // which a face turn keeps the sum of twists (mod 3) and of flips (mod 2).
    std::array<std::array<StickerAddress, 3>, 8> corner{};
    std::array<Vec3, 8> cornerAt{};
    std::array<std::array<StickerAddress, 2>, 12> edge{};
    std::array<Vec3, 12> edgeAt{};
    // [face showing sticker 0][sticker 1][sticker 2]; face 0 for an empty sticker.
    PieceRead cornerRead[7][7][7]{};
    PieceRead edgeRead[7][7]{};
};

int CornerIndex(const Tables& t, Vec3 p) {
    for (int i = 0; i < 8; ++i)
        if (t.cornerAt[i] == p) return i;
    return -1;
}
int EdgeIndex(const Tables& t, Vec3 p) {
    for (int i = 0; i < 12; ++i)
        if (t.edgeAt[i] == p) return i;
    return -1;
}

Tables BuildTables() {
    Tables t;
    int nc = 0, ne = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) {
                const Vec3 p{x, y, z};
                const Vec3 nx{x, 0, 0}, ny{0, y, 0}, nz{0, 0, z};
                const auto at = [&](Vec3 n) { return *AddressAt({p, n}); };
                const int faces = (x != 0) + (y != 0) + (z != 0);  // stickers of the piece
                if (faces == 3) {
                    t.cornerAt[nc] = p;
                    t.corner[nc++] = Det(ny, nx, nz) == 1 ? std::array{at(ny), at(nx), at(nz)}
                                                          : std::array{at(ny), at(nz), at(nx)};
                } else if (faces == 2) {
                    t.edgeAt[ne] = p;
                    if (y != 0)
                        t.edge[ne++] = {at(ny), at(x != 0 ? nx : nz)};
                    else
                        t.edge[ne++] = {at(nz), at(nx)};
                }
            }
    const auto axisOf = [](int face) { return face == 2 || face == 5 ? 1 : face == 3 || face == 6 ? 2 : 0; };
    for (int a = 0; a <= 6; ++a)
        for (int b = 0; b <= 6; ++b) {
            PieceRead& e = t.edgeRead[a][b];
            if (a == 0 || b == 0) e.fault = kEmpty;
            else if (a == b) e.fault = kTwice;
            else if (Dot(FaceOutward(a), FaceOutward(b)) != 0) e.fault = kOpposite;
            else {
                e.home = static_cast<std::int8_t>(EdgeIndex(t, Plus(FaceOutward(a), FaceOutward(b))));
                // The piece's reference colour: its up/down colour, else its front/back one.
                const int ref = axisOf(a) == 1 || axisOf(b) == 1 ? (axisOf(a) == 1 ? a : b) : (axisOf(a) == 2 ? a : b);
                e.turn = ref == a ? 0 : 1;
            }
            for (int c = 0; c <= 6; ++c) {
                PieceRead& k = t.cornerRead[a][b][c];
                const Vec3 da = FaceOutward(a), db = FaceOutward(b), dc = FaceOutward(c);
                if (a == 0 || b == 0 || c == 0) k.fault = kEmpty;
                else if (a == b || b == c || a == c) k.fault = kTwice;
                else if (Dot(da, db) != 0 || Dot(db, dc) != 0 || Dot(da, dc) != 0) k.fault = kOpposite;
                else if (Det(da, db, dc) != 1) k.fault = kMirror;
                else {
                    k.home = static_cast<std::int8_t>(CornerIndex(t, Plus(Plus(da, db), dc)));
                    k.turn = static_cast<std::int8_t>(axisOf(a) == 1 ? 0 : axisOf(b) == 1 ? 1 : 2);
                }
            }
        }
    return t;
}

const Tables& T() {
    static const Tables t = BuildTables();
    return t;
}

int At(const CubeFaces& cube, StickerAddress a) { return cube(a.face, a.column, a.row); }
void Set(CubeFaces& cube, StickerAddress a, int v) { cube(a.face, a.column, a.row) = v; }

// faceOf[colour]: the face whose centre shows the colour; false unless the centres show six distinct colours 1..6.
bool SchemeOf(const CubeFaces& cube, std::array<int, 7>& faceOf) {
    faceOf.fill(0);
    for (int f = 1; f <= 6; ++f) {
        const int v = cube(f, 2, 2);
        if (v < 1 || v > 6 || faceOf[v] != 0) return false;
        faceOf[v] = f;
    }
    return true;
}

int FaceOfColour(const std::array<int, 7>& faceOf, int v) { return v >= 1 && v <= 6 ? faceOf[v] : 0; }

template <std::size_t N>
int Parity(const std::array<int, N>& perm) {
    std::array<bool, N> seen{};
    int cycles = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (seen[i]) continue;
        ++cycles;
        for (std::size_t j = i; !seen[j]; j = static_cast<std::size_t>(perm[j])) seen[j] = true;
    }
    return static_cast<int>(N - cycles) % 2;
}

// Everything the messages need, read once.
struct Analysis {
    std::array<int, 7> counts{};
    std::vector<StickerAddress> empties;
    bool scheme = false;
    std::array<int, 7> faceOf{};
    std::array<PieceRead, 8> corners{};
    std::array<PieceRead, 12> edges{};
    std::array<int, 8> cornerCount{};  // how many places show each corner
    std::array<int, 12> edgeCount{};
    bool piecesOk = false;  // every piece real and in one place
    int twist = 0, flip = 0;
    bool parityOk = true;
};

Analysis Analyse(const CubeFaces& cube) {
    const Tables& t = T();
    Analysis a;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) {
                const int v = cube(f, c, r);
                if (v >= 1 && v <= 6) ++a.counts[v];
                else {
                    ++a.counts[0];
                    a.empties.push_back({f, c, r});
                }
            }
    a.scheme = SchemeOf(cube, a.faceOf);
    if (!a.scheme) return a;
    const auto fo = [&](StickerAddress s) { return FaceOfColour(a.faceOf, At(cube, s)); };
    bool ok = true;
    for (int i = 0; i < 8; ++i) {
        const auto& s = t.corner[i];
        a.corners[i] = t.cornerRead[fo(s[0])][fo(s[1])][fo(s[2])];
        if (a.corners[i].fault != kOk) ok = false;
        else ++a.cornerCount[a.corners[i].home], a.twist += a.corners[i].turn;
    }
    for (int i = 0; i < 12; ++i) {
        const auto& s = t.edge[i];
        a.edges[i] = t.edgeRead[fo(s[0])][fo(s[1])];
        if (a.edges[i].fault != kOk) ok = false;
        else ++a.edgeCount[a.edges[i].home], a.flip += a.edges[i].turn;
    }
    a.twist %= 3;
    a.flip %= 2;
    for (int n : a.cornerCount) ok = ok && n == 1;
    for (int n : a.edgeCount) ok = ok && n == 1;
    a.piecesOk = ok;
    if (ok) {
        std::array<int, 8> cp{};
        std::array<int, 12> ep{};
        for (int i = 0; i < 8; ++i) cp[i] = a.corners[i].home;
        for (int i = 0; i < 12; ++i) ep[i] = a.edges[i].home;
        a.parityOk = Parity(cp) == Parity(ep);
    }
    return a;
}

bool Valid(const Analysis& a) { return a.scheme && a.piecesOk && a.twist == 0 && a.flip == 0 && a.parityOk; }

// ---- words

// As a noun: "Gelb kommt zehnmal vor" (every name starts with an ASCII letter); as an adjective
// ("ist wohl gelb", "sind beide rot") a colour is ColourNameOf's, small.
std::string ColourName(int v) {
    std::string name = ColourNameOf(v);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string Times(int n) {
    static constexpr const char* words[13]{"gar nicht", "einmal", "zweimal", "dreimal", "viermal", "fünfmal", "sechsmal",
                                           "siebenmal", "achtmal", "neunmal", "zehnmal", "elfmal", "zwölfmal"};
    return n >= 0 && n <= 12 ? words[n] : std::to_string(n) + "-mal";
}

std::string CellName(ShownCell c) {
    return "Fläche " + std::to_string(c.face) + ", Spalte " + std::to_string(c.column) + ", Zeile " +
           std::to_string(c.row);
}

std::string JoinAnd(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? " und " : ", ";
        out += parts[i];
    }
    return out;
}

// The sticker a piece is named by: on the face nearest the middle of the net.
template <std::size_t N>
ShownCell NamingCell(const std::array<StickerAddress, N>& stickers) {
    static constexpr int preference[6]{3, 5, 2, 1, 4, 6};
    for (int f : preference)
        for (const StickerAddress& s : stickers)
            if (s.face == f) return ShownCellOf(s);
    return ShownCellOf(stickers[0]);
}

template <std::size_t N>
std::string PieceWord(bool capital) {
    if constexpr (N == 3) return capital ? "Die Ecke" : "die Ecke";
    else return capital ? "Die Kante" : "die Kante";
}

// "Gelb-Rot-Blau": the piece that belongs at a place, in colour order.
std::string PieceColours(const Analysis& a, Vec3 home) {
    std::vector<int> colours;
    for (int v = 1; v <= 6; ++v) {
        const Vec3 d = FaceOutward(a.faceOf[v]);
        if ((d.x != 0 && d.x == home.x) || (d.y != 0 && d.y == home.y) || (d.z != 0 && d.z == home.z))
            colours.push_back(v);
    }
    std::string out;
    for (int v : colours) out += (out.empty() ? "" : "-") + ColourName(v);
    return out;
}

template <std::size_t N>
std::string ImpossibleText(const CubeFaces& cube, const Analysis& a, const std::array<StickerAddress, N>& s, int fault) {
    std::string text = PieceWord<N>(true) + " bei " + CellName(NamingCell(s));
    if (fault == kTwice) {
        int colour = 0, most = 0;
        for (const auto& x : s) {
            const int n = static_cast<int>(std::count_if(s.begin(), s.end(), [&](const StickerAddress& y) {
                return At(cube, y) == At(cube, x);
            }));
            if (n > most) most = n, colour = At(cube, x);
        }
        text += " hat " + Times(most) + " " + ColourName(colour);
    } else if (fault == kOpposite) {
        std::string pair;
        for (std::size_t i = 0; i < N && pair.empty(); ++i)
            for (std::size_t j = i + 1; j < N && pair.empty(); ++j) {
                const int u = At(cube, s[i]), v = At(cube, s[j]);
                if (Dot(FaceOutward(a.faceOf[u]), FaceOutward(a.faceOf[v])) == -1)
                    pair = ColourName(u) + " und " + ColourName(v);
            }
        text += " hat zwei Gegenfarben (" + pair + ")";
    } else {
        text += " zeigt ihre Farben in gespiegelter Reihenfolge";
    }
    return text + ": so ein Stein existiert nicht.";
}

// "Die Kante Gelb-Rot gibt es zweimal: bei …": each piece that more than one place shows.
template <std::size_t N, std::size_t Places>
void DescribeTwice(const Analysis& a, const std::array<PieceRead, Places>& reads, const std::array<int, Places>& counts,
                   const std::array<std::array<StickerAddress, N>, Places>& stickers, const std::array<Vec3, Places>& places,
                   std::vector<CheckProblem>& out) {
    for (std::size_t home = 0; home < Places; ++home) {
        if (counts[home] < 2) continue;
        CheckProblem p{CheckProblemKind::PieceTwice, {}, {}};
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Places; ++i)
            if (reads[i].fault == kOk && reads[i].home == static_cast<int>(home)) {
                p.cells.push_back(NamingCell(stickers[i]));
                names.push_back("bei " + CellName(p.cells.back()));
            }
        p.text = PieceWord<N>(true) + " " + PieceColours(a, places[home]) + " gibt es " + Times(counts[home]) + ": " +
                 JoinAnd(names) + ".";
        out.push_back(p);
    }
}

std::vector<CheckProblem> Describe(const CubeFaces& cube, const Analysis& a) {
    const Tables& t = T();
    std::vector<CheckProblem> out;
    if (a.counts[0] == 54) {
        out.push_back({CheckProblemKind::EmptyStickers, {}, "Der Würfel ist noch leer."});
        return out;
    }
    // Colours: those too often first, then those too rarely.
    std::vector<std::string> over, under;
    for (int v = 1; v <= 6; ++v)
        if (a.counts[v] > 9) over.push_back(ColourName(v) + (over.empty() ? " kommt " + Times(a.counts[v]) + " vor" : " " + Times(a.counts[v])));
    for (int v = 1; v <= 6; ++v)
        if (a.counts[v] < 9) {
            const std::string n = a.counts[v] == 0 ? Times(0) : "nur " + Times(a.counts[v]);
            under.push_back(ColourName(v) + (over.empty() && under.empty() ? " kommt " + n + " vor" : " " + n));
        }
    if (!over.empty() || !under.empty()) {
        std::vector<std::string> all = over;
        all.insert(all.end(), under.begin(), under.end());
        std::string text;
        for (const auto& s : all) text += (text.empty() ? "" : ", ") + s;
        out.push_back({CheckProblemKind::ColourCount, {}, text + ". Jede Farbe gehört auf genau neun Felder."});
    }
    if (!a.empties.empty()) {
        CheckProblem p{CheckProblemKind::EmptyStickers, {}, {}};
        if (a.empties.size() <= 3) {
            std::vector<std::string> names;
            for (const auto& e : a.empties) {
                p.cells.push_back(ShownCellOf(e));
                names.push_back(CellName(p.cells.back()));
            }
            p.text = a.empties.size() == 1 ? "Das Feld " + names[0] + " ist noch leer."
                                           : "Die Felder " + JoinAnd(names) + " sind noch leer.";
        } else {
            p.text = std::to_string(a.empties.size()) + " Felder sind noch leer.";
        }
        out.push_back(p);
    }
    if (!a.scheme) {
        // Centres of one colour; an empty centre is already named among the empty stickers.
        for (int v = 1; v <= 6; ++v) {
            std::vector<int> faces;
            for (int f = 1; f <= 6; ++f)
                if (cube(f, 2, 2) == v) faces.push_back(f);
            if (faces.size() < 2) continue;
            CheckProblem p{CheckProblemKind::Centres, {}, {}};
            std::vector<std::string> names;
            for (int f : faces) {
                p.cells.push_back({f, 2, 2});
                names.push_back("Fläche " + std::to_string(f));
            }
            p.text = "Die Mittelfelder von " + JoinAnd(names) + " sind alle " + std::string(ColourNameOf(v)) +
                     ": jede Fläche braucht in der Mitte eine eigene Farbe.";
            if (faces.size() == 2)
                p.text = "Die Mittelfelder von " + JoinAnd(names) + " sind beide " + std::string(ColourNameOf(v)) +
                         ": jede Fläche braucht in der Mitte eine eigene Farbe.";
            out.push_back(p);
        }
        return out;
    }
    // Pieces are only worth naming once every sticker is painted.
    if (!a.empties.empty()) return out;

    int mirrored = 0;
    for (const auto& c : a.corners) mirrored += c.fault == kMirror;
    const bool centresMirrored = mirrored >= 5;
    if (centresMirrored) {
        CheckProblem p{CheckProblemKind::Centres, {}, {}};
        for (int f = 1; f <= 6; ++f) p.cells.push_back({f, 2, 2});
        p.text = "Die Mittelfelder stehen spiegelbildlich zu den Ecken: so eine Anordnung gibt es auf keinem Würfel.";
        out.push_back(p);
    }
    std::vector<CheckProblem> impossible;
    for (int i = 0; i < 8; ++i)
        if (a.corners[i].fault != kOk && !(centresMirrored && a.corners[i].fault == kMirror))
            impossible.push_back({CheckProblemKind::PieceImpossible, {NamingCell(t.corner[i])},
                                  ImpossibleText(cube, a, t.corner[i], a.corners[i].fault)});
    for (int i = 0; i < 12; ++i)
        if (a.edges[i].fault != kOk)
            impossible.push_back({CheckProblemKind::PieceImpossible, {NamingCell(t.edge[i])},
                                  ImpossibleText(cube, a, t.edge[i], a.edges[i].fault)});
    constexpr std::size_t kNamedImpossible = 4;
    for (std::size_t i = 0; i < impossible.size() && i < kNamedImpossible; ++i) out.push_back(impossible[i]);
    if (impossible.size() > kNamedImpossible) {
        const std::size_t rest = impossible.size() - kNamedImpossible;
        out.push_back({CheckProblemKind::PieceImpossible, {},
                       rest == 1 ? "Ein weiterer Stein existiert so nicht."
                                 : std::to_string(rest) + " weitere Steine existieren so nicht."});
    }
    // Pieces in two places, and the ones that are therefore missing.
    DescribeTwice(a, a.corners, a.cornerCount, t.corner, t.cornerAt, out);
    DescribeTwice(a, a.edges, a.edgeCount, t.edge, t.edgeAt, out);
    const bool anyImpossible = !impossible.empty() || centresMirrored;
    bool anyTwice = false;
    for (int n : a.cornerCount) anyTwice = anyTwice || n > 1;
    for (int n : a.edgeCount) anyTwice = anyTwice || n > 1;
    if (anyTwice || anyImpossible) {
        // A missing piece is worth saying only where the places are otherwise readable.
        std::vector<std::string> missing;
        for (int i = 0; i < 8; ++i)
            if (a.cornerCount[i] == 0) missing.push_back(PieceColours(a, t.cornerAt[i]));
        std::vector<std::string> missingEdges;
        for (int i = 0; i < 12; ++i)
            if (a.edgeCount[i] == 0) missingEdges.push_back(PieceColours(a, t.edgeAt[i]));
        if (!anyImpossible) {
            if (missing.size() == 1) out.push_back({CheckProblemKind::PieceMissing, {}, "Die Ecke " + missing[0] + " fehlt."});
            else if (missing.size() > 1)
                out.push_back({CheckProblemKind::PieceMissing, {}, "Die Ecken " + JoinAnd(missing) + " fehlen."});
            if (missingEdges.size() == 1)
                out.push_back({CheckProblemKind::PieceMissing, {}, "Die Kante " + missingEdges[0] + " fehlt."});
            else if (missingEdges.size() > 1)
                out.push_back({CheckProblemKind::PieceMissing, {}, "Die Kanten " + JoinAnd(missingEdges) + " fehlen."});
        }
        return out;
    }
    if (a.twist != 0)
        out.push_back({CheckProblemKind::CornerTwist, {}, "Eine Ecke ist verdreht; welche, lässt sich an den Farben nicht erkennen."});
    if (a.flip != 0)
        out.push_back({CheckProblemKind::EdgeFlip, {}, "Eine Kante ist gekippt; welche, lässt sich an den Farben nicht erkennen."});
    if (!a.parityOk) out.push_back({CheckProblemKind::Parity, {}, "Zwei Steine müssen getauscht werden (Parität)."});
    return out;
}

// ---- repairs

// Simplest first: fewer stickers changed; two stickers of one face are
// swapped more easily than two far apart.
int Rank(const CheckRepair& r) {
    switch (r.kind) {
        case RepairKind::Repaint: return 0;
        case RepairKind::Swap: return r.cells[0].face == r.cells[1].face ? 1 : 2;
        case RepairKind::FlipAnyEdge: return 3;
        case RepairKind::TwistAnyCorner: return 4;
        case RepairKind::FaceMirrored: return 5;
        case RepairKind::FaceTurned: return r.detail == 2 ? 6 : 7;
    }
    return 8;
}

// The two cells in reading order: by face, then column, then row.
std::array<ShownCell, 2> SwapCells(StickerAddress p, StickerAddress q) {
    ShownCell a = ShownCellOf(p), b = ShownCellOf(q);
    if (std::tie(b.face, b.column, b.row) < std::tie(a.face, a.column, a.row)) std::swap(a, b);
    return {a, b};
}

class Repairs {
public:
    explicit Repairs(const CubeFaces& cube) : cube_(cube) {}

    // Keeps the repair if it yields a valid cube that no simpler repair already gives.
    // `make` builds the repair's words only for the few that work.
    template <class Make>
    bool Try(const CubeFaces& after, Make make) {
        if (!IsValidCube(after)) return false;
        for (const auto& k : found_)
            if (k.repaired == after) return false;
        CheckRepair r = make();
        r.repaired = after;
        found_.push_back(std::move(r));
        return true;
    }

    bool TrySwap(StickerAddress p, StickerAddress q) {
        if (p == q || At(cube_, p) == At(cube_, q)) return false;
        CubeFaces after = cube_;
        Set(after, p, At(cube_, q));
        Set(after, q, At(cube_, p));
        return Try(after, [&] {
            const auto [a, b] = SwapCells(p, q);
            return CheckRepair{RepairKind::Swap, {a, b}, 0, 0,
                               "Die Felder " + CellName(a) + " und " + CellName(b) + " sind wohl vertauscht.", {}};
        });
    }

    // The simplest of each kind first, so that one kind's many near-alike
    // candidates do not hide another kind; then the rest by simplicity.
    std::vector<CheckRepair> Best() {
        std::stable_sort(found_.begin(), found_.end(), [](const auto& x, const auto& y) { return Rank(x) < Rank(y); });
        std::vector<CheckRepair> best;
        std::vector<bool> taken(found_.size());
        for (std::size_t i = 0; i < found_.size() && best.size() < 3; ++i)
            if (i == 0 || found_[i].kind != found_[i - 1].kind) best.push_back(found_[i]), taken[i] = true;
        for (std::size_t i = 0; i < found_.size() && best.size() < 3; ++i)
            if (!taken[i]) best.push_back(found_[i]);
        std::stable_sort(best.begin(), best.end(), [](const auto& x, const auto& y) { return Rank(x) < Rank(y); });
        return best;
    }

    std::size_t size() const { return found_.size(); }
    void DropFrom(std::size_t n) { found_.resize(n); }

private:
    const CubeFaces& cube_;
    std::vector<CheckRepair> found_;
};

std::vector<StickerAddress> AllStickers() {
    std::vector<StickerAddress> out;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) out.push_back({f, c, r});
    return out;
}

void TryRepaints(const CubeFaces& cube, const Analysis& a, Repairs& found) {
    int overColour = 0, underColour = 0, overs = 0, unders = 0;
    for (int v = 1; v <= 6; ++v) {
        if (a.counts[v] > 9) ++overs, overColour = v;
        if (a.counts[v] < 9) ++unders, underColour = v;
    }
    if (unders != 1 || a.counts[underColour] != 8) return;
    if (overs == 1 && a.counts[overColour] == 10 && a.empties.empty()) {
        for (const auto& s : AllStickers()) {
            if (At(cube, s) != overColour) continue;
            CubeFaces after = cube;
            Set(after, s, underColour);
            found.Try(after, [&] {
                const ShownCell c = ShownCellOf(s);
                return CheckRepair{RepairKind::Repaint, {c}, 0, underColour,
                                   "Das Feld " + CellName(c) + " ist wohl " + ColourNameOf(underColour) + " statt " +
                                       ColourNameOf(overColour) + ".",
                                   {}};
            });
        }
    } else if (overs == 0 && a.empties.size() == 1) {
        CubeFaces after = cube;
        Set(after, a.empties[0], underColour);
        found.Try(after, [&] {
            const ShownCell c = ShownCellOf(a.empties[0]);
            return CheckRepair{RepairKind::Repaint, {c}, 0, underColour,
                               "Das leere Feld " + CellName(c) + " ist wohl " + ColourNameOf(underColour) + ".", {}};
        });
    }
}

template <std::size_t N>
void AddStickers(std::vector<StickerAddress>& to, const std::array<StickerAddress, N>& s) {
    to.insert(to.end(), s.begin(), s.end());
}

// Only swaps that could explain what the pieces show: a swap changes at most
// two pieces, and each piece it breaks shows as impossible or as one that
// appears twice.
void TrySwaps(const CubeFaces& cube, const Analysis& a, Repairs& found) {
    const Tables& t = T();
    if (!a.scheme) {
        // A centre with the colour of another: swap it with a sticker of the colour no centre has.
        std::array<int, 7> centres{};
        for (int f = 1; f <= 6; ++f) {
            const int v = cube(f, 2, 2);
            if (v >= 1 && v <= 6) ++centres[v];
        }
        for (int f = 1; f <= 6; ++f) {
            const int v = cube(f, 2, 2);
            if (v < 1 || v > 6 || centres[v] < 2) continue;
            for (const auto& s : AllStickers()) {
                const int w = At(cube, s);
                if (w >= 1 && w <= 6 && centres[w] == 0) found.TrySwap({f, 2, 2}, s);
            }
        }
        return;
    }
    std::vector<std::vector<StickerAddress>> broken;  // the stickers of each impossible piece
    std::vector<StickerAddress> twice;                // the stickers of pieces that appear twice
    for (int i = 0; i < 8; ++i) {
        if (a.corners[i].fault != kOk) broken.push_back({t.corner[i].begin(), t.corner[i].end()});
        else if (a.cornerCount[a.corners[i].home] > 1) AddStickers(twice, t.corner[i]);
    }
    for (int i = 0; i < 12; ++i) {
        if (a.edges[i].fault != kOk) broken.push_back({t.edge[i].begin(), t.edge[i].end()});
        else if (a.edgeCount[a.edges[i].home] > 1) AddStickers(twice, t.edge[i]);
    }
    if (broken.size() >= 3) {
        // Too much for one swap of piece stickers, but two swapped centres read every piece wrong.
        for (int f = 1; f <= 6; ++f)
            for (int g = f + 1; g <= 6; ++g) found.TrySwap({f, 2, 2}, {g, 2, 2});
    } else if (broken.size() == 2) {
        for (const auto& p : broken[0])
            for (const auto& q : broken[1]) found.TrySwap(p, q);
    } else if (broken.size() == 1) {
        const auto& b = broken[0];
        for (std::size_t i = 0; i < b.size(); ++i)
            for (std::size_t j = i + 1; j < b.size(); ++j) found.TrySwap(b[i], b[j]);
        for (const auto& p : b)
            for (const auto& q : twice) found.TrySwap(p, q);
    } else if (!twice.empty()) {
        for (std::size_t i = 0; i < twice.size(); ++i)
            for (std::size_t j = i + 1; j < twice.size(); ++j) found.TrySwap(twice[i], twice[j]);
    } else if (!a.parityOk) {
        // Every piece real and once: two edges that share a colour, their other stickers swapped.
        // Such swaps are many and alike, so they are named only when a few fit.
        const std::size_t before = found.size();
        for (int i = 0; i < 12; ++i)
            for (int j = i + 1; j < 12; ++j)
                for (int p = 0; p < 2; ++p)
                    for (int q = 0; q < 2; ++q)
                        if (At(cube, t.edge[i][1 - p]) == At(cube, t.edge[j][1 - q])) found.TrySwap(t.edge[i][p], t.edge[j][q]);
        if (found.size() - before > 3) found.DropFrom(before);
    }
}

void TryFaces(const CubeFaces& cube, Repairs& found) {
    for (int f = 1; f <= 6; ++f) {
        const auto name = [f] { return "Fläche " + std::to_string(f); };
        for (int mode = 0; mode < 2; ++mode) {
            CubeFaces after = cube;
            MirrorFaceGrid(mode, after[f]);
            found.Try(after, [&] {
                return CheckRepair{RepairKind::FaceMirrored, {}, f, mode,
                                   name() + " ist wohl gespiegelt gemalt (" + (mode == 0 ? "links und rechts" : "oben und unten") +
                                       " vertauscht).",
                                   {}};
            });
        }
        // Painted turned by q quarter turns clockwise as the net shows it: undone by
        // turning it back; face 6 is stored mirrored, so its sense is the other one.
        for (int q = 1; q <= 3; ++q) {
            CubeFaces after = cube;
            for (int k = 0; k < 4 - q; ++k) RotateFaceGrid(f == 6 ? 0 : 1, after[f]);
            found.Try(after, [&] {
                const std::string how = q == 2 ? "um 180°" : q == 1 ? "um 90° im Uhrzeigersinn" : "um 90° gegen den Uhrzeigersinn";
                return CheckRepair{RepairKind::FaceTurned, {}, f, q, name() + " ist wohl " + how + " gedreht gemalt.", {}};
            });
        }
    }
}

// A corner twisted or an edge flipped cannot be told apart from any other:
// one repair for all of them, shown on the first.
void TryTwistAndFlip(const CubeFaces& cube, const Analysis& a, Repairs& found) {
    if (!a.piecesOk || !a.parityOk) return;
    const Tables& t = T();
    if (a.twist != 0 && a.flip == 0) {
        // Sum 1 is one corner turned a third anticlockwise too far: turn one back clockwise.
        const int clockwise = a.twist == 1 ? 1 : 2;
        CubeFaces after = cube;
        const auto& s = t.corner[0];  // stickers in anticlockwise order
        const int v0 = At(cube, s[0]), v1 = At(cube, s[1]), v2 = At(cube, s[2]);
        // Clockwise moves each colour to the sticker before it in anticlockwise order.
        if (clockwise == 1) Set(after, s[0], v1), Set(after, s[1], v2), Set(after, s[2], v0);
        else Set(after, s[0], v2), Set(after, s[1], v0), Set(after, s[2], v1);
        found.Try(after, [&] {
            return CheckRepair{RepairKind::TwistAnyCorner, {}, 0, clockwise,
                               std::string("Dreht man irgendeine Ecke um ein Drittel ") + (clockwise == 1 ? "im" : "gegen den") +
                                   " Uhrzeigersinn (von außen gesehen), ist der Würfel gültig.",
                               {}};
        });
    }
    if (a.flip != 0 && a.twist == 0) {
        CubeFaces after = cube;
        Set(after, t.edge[0][0], At(cube, t.edge[0][1]));
        Set(after, t.edge[0][1], At(cube, t.edge[0][0]));
        found.Try(after, [] {
            return CheckRepair{RepairKind::FlipAnyEdge, {}, 0, 0, "Kippt man irgendeine Kante, ist der Würfel gültig.", {}};
        });
    }
}

}  // namespace

ShownCell ShownCellOf(StickerAddress s) { return {s.face, s.face == 6 ? 4 - s.column : s.column, s.row}; }
StickerAddress StoredAddressOf(ShownCell c) { return {c.face, c.face == 6 ? 4 - c.column : c.column, c.row}; }

bool IsValidCube(const CubeFaces& cube) {
    const Tables& t = T();
    std::array<int, 7> faceOf{};
    if (!SchemeOf(cube, faceOf)) return false;
    const auto fo = [&](StickerAddress s) { return FaceOfColour(faceOf, At(cube, s)); };
    unsigned seen = 0;
    int twist = 0, flip = 0;
    std::array<int, 8> cp{};
    std::array<int, 12> ep{};
    for (int i = 0; i < 8; ++i) {
        const auto& s = t.corner[i];
        const PieceRead r = t.cornerRead[fo(s[0])][fo(s[1])][fo(s[2])];
        if (r.fault != kOk || (seen >> r.home & 1u)) return false;
        seen |= 1u << r.home;
        twist += r.turn;
        cp[i] = r.home;
    }
    if (twist % 3 != 0) return false;
    seen = 0;
    for (int i = 0; i < 12; ++i) {
        const auto& s = t.edge[i];
        const PieceRead r = t.edgeRead[fo(s[0])][fo(s[1])];
        if (r.fault != kOk || (seen >> r.home & 1u)) return false;
        seen |= 1u << r.home;
        flip += r.turn;
        ep[i] = r.home;
    }
    return flip % 2 == 0 && Parity(cp) == Parity(ep);
}

CheckResult CheckCube(const CubeFaces& cube) {
    const Analysis a = Analyse(cube);
    CheckResult result;
    if (Valid(a)) {
        result.valid = true;
        result.message = kValidCubeText;
        return result;
    }
    result.problems = Describe(cube, a);
    Repairs found(cube);
    TryRepaints(cube, a, found);
    bool countsRight = a.counts[0] == 0;
    for (int v = 1; v <= 6; ++v) countsRight = countsRight && a.counts[v] == 9;
    // Swaps, mirrors and turns keep the colour counts, so they can only help when those are right.
    if (countsRight) {
        TrySwaps(cube, a, found);
        TryTwistAndFlip(cube, a, found);
        TryFaces(cube, found);
    }
    result.repairs = found.Best();

    for (const auto& p : result.problems) result.message += (result.message.empty() ? "" : "\n") + p.text;
    if (result.repairs.size() == 1) {
        result.message += "\n\n" + result.repairs[0].text;
    } else if (result.repairs.size() > 1) {
        result.message += "\n\nEine dieser Möglichkeiten macht den Würfel gültig:";
        for (const auto& r : result.repairs) result.message += "\n• " + r.text;
    }
    return result;
}
