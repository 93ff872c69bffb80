// The stages of both methods and their goals, read on the pieces.
#include "core/methods/stages.h"

#include <array>

namespace methods {

namespace {

using namespace solver;

// The numbers FaceOutward takes, so the tables below can hand their entries straight to it.
constexpr int kU = 5, kR = 4, kF = 3, kD = 2, kL = 1, kB = 6;

// [place] in the solver's order: URF UFL ULB UBR DFR DLF DBL DRB.
constexpr std::array<std::array<int, 3>, 8> kCornerFaces{{
    {kU, kR, kF}, {kU, kF, kL}, {kU, kL, kB}, {kU, kB, kR},
    {kD, kF, kR}, {kD, kL, kF}, {kD, kB, kL}, {kD, kR, kB},
}};
// [place]: UR UF UL UB DR DF DL DB FR FL BL BR.
constexpr std::array<std::array<int, 2>, 12> kEdgeFaces{{
    {kU, kR}, {kU, kF}, {kU, kL}, {kU, kB}, {kD, kR}, {kD, kF},
    {kD, kL}, {kD, kB}, {kF, kR}, {kF, kL}, {kB, kL}, {kB, kR},
}};

// The index is the stage number that StageGoalReached and StagePlaces switch on, 0 to 6, so a
// stage added or moved here has to be added or moved in both switches too.
constexpr StageInfo kBeginnerStages[]{
    {"Kreuz", "Die vier Kanten der unteren Fläche kommen an ihren Platz, so dass unten ein Kreuz steht, dessen Arme zu den Mitten der Seiten passen."},
    {"Ecken der ersten Schicht", "Die vier unteren Ecken kommen zwischen die Arme des Kreuzes; danach ist die erste Schicht fertig."},
    {"Kanten der mittleren Schicht", "Die vier Kanten zwischen den Seitenflächen kommen von oben an ihren Platz; danach sind zwei Schichten fertig."},
    {"Kreuz der letzten Schicht", "Die vier oberen Kanten werden so gekippt, dass oben ein Kreuz in der Farbe der oberen Mitte steht."},
    {"Kanten der letzten Schicht", "Die oberen Kanten tauschen ihre Plätze, bis jede zu den Mitten ihrer Seite passt."},
    {"Ecken der letzten Schicht an ihren Platz", "Die oberen Ecken wandern, bis jede zwischen den drei Flächen steht, zu denen sie gehört, wie auch immer sie gedreht ist."},
    {"Ecken der letzten Schicht drehen", "Jede obere Ecke wird an ihrem Platz gedreht, bis ihre Farben stimmen; dann ist der Würfel gelöst."},
};

// Indexed by stage 0 to 3 in the same way as the beginner's list; the numbers mean different
// stages there, so a stage number says nothing without its method.
constexpr StageInfo kCfopStages[]{
    {"Kreuz", "Die vier Kanten der unteren Fläche kommen in höchstens acht Zügen an ihren Platz (gesucht)."},
    {"F2L", "Je eine untere Ecke und die Kante darüber kommen als Paar an ihren Platz, vier Paare nacheinander (jedes gesucht): die ersten zwei Schichten."},
    {"OLL", "Ein Algorithmus aus 57 dreht alle Steine der letzten Schicht so, dass oben eine Farbe liegt."},
    {"PLL", "Ein Algorithmus aus 21 stellt die Steine der letzten Schicht an ihre Plätze; dann ist der Würfel gelöst."},
};

bool CornerHome(const CubieCube& c, int i) { return c.cp[i] == i && c.co[i] == 0; }
bool EdgeHome(const CubieCube& c, int i) { return c.ep[i] == i && c.eo[i] == 0; }
// Half-open range: `to` is one past the last place, which is why callers pass DRB + 1 or UB + 1.
// It works because the places of a layer have consecutive numbers.
bool CornersHome(const CubieCube& c, int from, int to) {
    for (int i = from; i < to; ++i)
        if (!CornerHome(c, i)) return false;
    return true;
}
bool EdgesHome(const CubieCube& c, int from, int to) {
    for (int i = from; i < to; ++i)
        if (!EdgeHome(c, i)) return false;
    return true;
}

// Home includes the orientation, so a D edge that sits in its place flipped does not count.
bool Cross(const CubieCube& c) { return EdgesHome(c, DR, DB + 1); }
bool FirstTwoLayers(const CubieCube& c) { return Cross(c) && CornersHome(c, DFR, DRB + 1) && EdgesHome(c, FR, BR + 1); }
// Looks at the orientation of whatever edges are in the U places, not at which edges they are. The
// goals combine it with FirstTwoLayers, which leaves no other edges than the last layer's for
// these places.
bool LastLayerEdgesOriented(const CubieCube& c) {
    for (int i = UR; i <= UB; ++i)
        if (c.eo[i] != 0) return false;
    return true;
}
bool LastLayerCornersOriented(const CubieCube& c) {
    for (int i = URF; i <= UBR; ++i)
        if (c.co[i] != 0) return false;
    return true;
}
// Ignores the twist in co: in the beginner's method the corners are placed at stage 5 and turned
// at stage 6.
bool LastLayerCornersPlaced(const CubieCube& c) {
    for (int i = URF; i <= UBR; ++i)
        if (c.cp[i] != i) return false;
    return true;
}

// Adds the outward directions of the faces that meet at a place, which gives the piece's position:
// three directions for a corner, two for an edge.
Vec3 PlacePosition(std::span<const int> faces) {
    Vec3 p{0, 0, 0};
    for (int f : faces) {
        const Vec3 o = FaceOutward(f);
        p = {p.x + o.x, p.y + o.y, p.z + o.z};
    }
    return p;
}

// One address per face, in the order of the table entry, so the first sticker is on the face
// listed first. AddressAt's result is dereferenced unchecked, so the faces must be ones that meet
// in a piece.
template <std::size_t N>
std::vector<StickerAddress> Stickers(const std::array<int, N>& faces) {
    std::vector<StickerAddress> out;
    const Vec3 p = PlacePosition(faces);
    for (int f : faces) out.push_back(*AddressAt({p, FaceOutward(f)}));
    return out;
}

}  // namespace

// The spans point at constants with static storage, so they stay valid for the whole run.
std::span<const StageInfo> StagesOf(Method method) {
    if (method == Method::Beginner) return kBeginnerStages;
    return kCfopStages;
}

// Each case repeats the goals before it, so a later stage that disturbs earlier work is not
// reported as reached. A stage number past the list is judged as the last stage, the solved cube.
bool StageGoalReached(Method method, int stage, const CubieCube& c) {
    if (method == Method::Beginner) {
        switch (stage) {
            case 0: return Cross(c);
            case 1: return Cross(c) && CornersHome(c, DFR, DRB + 1);
            case 2: return FirstTwoLayers(c);
            case 3: return FirstTwoLayers(c) && LastLayerEdgesOriented(c);
            // EdgesHome covers place and flip, so the orientation test of stage 3 is not needed
            // again here.
            case 4: return FirstTwoLayers(c) && EdgesHome(c, UR, UB + 1);
            case 5: return FirstTwoLayers(c) && EdgesHome(c, UR, UB + 1) && LastLayerCornersPlaced(c);
            default: return c == CubieCube{};
        }
    }
    switch (stage) {
        case 0: return Cross(c);
        case 1: return FirstTwoLayers(c);
        case 2: return FirstTwoLayers(c) && LastLayerEdgesOriented(c) && LastLayerCornersOriented(c);
        default: return c == CubieCube{};
    }
}

PiecePlaces StagePlaces(Method method, int stage) {
    const PiecePlaces cross{{}, {DR, DF, DL, DB}};
    const PiecePlaces corners{{DFR, DLF, DBL, DRB}, {}};
    const PiecePlaces middle{{}, {FR, FL, BL, BR}};
    const PiecePlaces topEdges{{}, {UR, UF, UL, UB}};
    const PiecePlaces topCorners{{URF, UFL, ULB, UBR}, {}};
    if (method == Method::Beginner) {
        switch (stage) {
            case 0: return cross;
            case 1: return corners;
            case 2: return middle;
            // Both stages work on the same four edges: stage 3 flips them and stage 4 moves them
            // to their places.
            case 3: case 4: return topEdges;
            default: return topCorners;
        }
    }
    switch (stage) {
        case 0: return cross;
        // A pair is a D corner and the middle edge above it, so this stage takes the corners and
        // the middle edges together.
        case 1: return {corners.corners, middle.edges};
        default: return {topCorners.corners, topEdges.edges};
    }
}

// The place indexes the table unchecked: corners 0 to 7, edges 0 to 11.
std::vector<StickerAddress> CornerStickers(int place) { return Stickers(kCornerFaces[static_cast<std::size_t>(place)]); }
std::vector<StickerAddress> EdgeStickers(int place) { return Stickers(kEdgeFaces[static_cast<std::size_t>(place)]); }
std::array<int, 3> CornerFaces(int place) { return kCornerFaces[static_cast<std::size_t>(place)]; }
std::array<int, 2> EdgeFaces(int place) { return kEdgeFaces[static_cast<std::size_t>(place)]; }

// Corner stickers first, then edge stickers, each piece's own together. The F2L stage gives 4 × 3
// + 4 × 2 = 20 addresses.
std::vector<StickerAddress> StageStickers(Method method, int stage) {
    const PiecePlaces p = StagePlaces(method, stage);
    std::vector<StickerAddress> out;
    for (int c : p.corners)
        for (const auto& s : CornerStickers(c)) out.push_back(s);
    for (int e : p.edges)
        for (const auto& s : EdgeStickers(e)) out.push_back(s);
    return out;
}

}  // namespace methods
