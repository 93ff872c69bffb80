// "Schicht für Schicht": the beginner's seven stages, each by the few short algorithms a beginner learns.
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "core/methods/piece_search.h"
#include "core/methods/plan.h"
#include "core/methods/words.h"

namespace methods {

namespace {

using namespace solver;

constexpr int kU = 5, kR = 4, kF = 3, kD = 2, kL = 1, kB = 6;

// Searches kFaceOfLayer backwards; a face found in no entry falls through to Layer::U.
Layer LayerOfFace(int face) {
    for (int i = 0; i < 6; ++i)
        if (kFaceOfLayer[static_cast<std::size_t>(i)] == face) return static_cast<Layer>(i);
    return Layer::U;
}

// Seen from above, with face 3 towards the user: the side face to the right and to the left of a side face.
int RightOf(int face) { return face == kF ? kR : face == kR ? kB : face == kB ? kL : kF; }
// Runs round the ring of RightOf the other way, so LeftOf(RightOf(f)) is f again for each side
// face.
int LeftOf(int face) { return face == kF ? kL : face == kL ? kB : face == kB ? kR : kF; }

// An algorithm written for face 3 in front, played with `front` in front (a side face).
std::vector<LayerMove> Played(std::string_view algorithm, int front) {
    std::vector<LayerMove> out;
    for (LayerMove m : FaceTurnsOf(algorithm)) {
        const int f = kFaceOfLayer[static_cast<std::size_t>(m.layer)];
        // Starting from f leaves U and D turns as written; only side faces go round. With R in
        // front, F becomes R, R becomes B, B becomes L and L becomes F.
        int g = f;
        if (f == kF) g = front;
        else if (f == kR) g = RightOf(front);
        else if (f == kL) g = LeftOf(front);
        else if (f == kB) g = RightOf(RightOf(front));
        out.push_back({LayerOfFace(g), m.quarters});
    }
    return out;
}

// Takes negative quarters too: -1 % 4 is -1 in C++, and adding 4 gives 3. No turn gives an empty
// list, so callers can append the result without adding a move of zero quarters.
std::vector<LayerMove> UTurn(int quarters) {
    quarters = ((quarters % 4) + 4) % 4;
    if (quarters == 0) return {};
    return {LayerMove{Layer::U, quarters}};
}
// Has no text for zero quarters, which would read "U'", so it must be called only for a real turn.
std::string UText(int quarters) {
    quarters = ((quarters % 4) + 4) % 4;
    return quarters == 1 ? "U" : quarters == 2 ? "U2" : "U'";
}

bool CornerHome(const CubieCube& c, int i) { return c.cp[i] == i && c.co[i] == 0; }
bool EdgeHome(const CubieCube& c, int i) { return c.ep[i] == i && c.eo[i] == 0; }
int PlaceOfCorner(const CubieCube& c, int piece) {
    for (int i = 0; i < kCornerCount; ++i)
        if (c.cp[i] == piece) return i;
    return 0;
}
int PlaceOfEdge(const CubieCube& c, int piece) {
    for (int i = 0; i < kEdgeCount; ++i)
        if (c.ep[i] == piece) return i;
    return 0;
}

// Whether the pieces placed so far (cross, then the given D corners and middle edges) are still home.
bool Kept(const CubieCube& c, unsigned corners, unsigned edges) {
    // The cross is checked whatever the masks say. In the masks bit i stands for place i: 0xf0 is
    // the corners 4 to 7, 0xf00 the edges 8 to 11.
    for (int i = DR; i <= DB; ++i)
        if (!EdgeHome(c, i)) return false;
    for (int i = 0; i < 8; ++i)
        if ((corners >> i & 1u) && !CornerHome(c, i)) return false;
    for (int i = 0; i < 12; ++i)
        if ((edges >> i & 1u) && !EdgeHome(c, i)) return false;
    return true;
}

// What working one piece, or a whole order of pieces, came to. `after` must be the start state
// with all of `steps` played, and `moves` the sum of their lengths, because BestOrder goes on from
// the one and compares the other.
struct Worked {
    std::vector<PlanStep> steps;
    CubieCube after;
    std::size_t moves = 0;
};

// The state and the count are brought up to date first, since `moves` is given away to the step in
// the last line.
void Add(Worked& w, std::vector<LayerMove> moves, std::string why) {
    Apply(w.after, moves);
    w.moves += moves.size();
    w.steps.push_back({std::move(moves), std::move(why)});
}

// ---- stage 1
std::vector<PlanStep> Cross(CubieCube& c, const Words& words) {
    std::vector<PlanStep> out;
    // The placements are worked out once, before c changes; playing them in order then leaves c
    // with the cross done for the next stage.
    for (PlacedPiece& p : CrossEdgeByEdge(c)) {
        const std::string name = "Die Kante " + words.Edge(p.place);
        std::string why = p.moves.empty() ? name + " steht schon an ihrem Platz."
                                          : name + " kommt an ihren Platz, ohne die schon gesetzten zu stören: " + MovesText(p.moves);
        Apply(c, p.moves);
        out.push_back({std::move(p.moves), std::move(why)});
    }
    return out;
}

// ---- stage 2: the slot below U place `above` has the trigger face to the right
// of the face `left` as seen from that face.
struct CornerSlot {
    int right, left;  // faces
};
// Takes a D place, 4 to 7. Subtracting 4 gives the U place above it, so 5 asks for the faces of
// place 1.
CornerSlot SlotOfCorner(int dPlace) {
    const auto f = CornerFaces(dPlace - 4);  // the U place above: U, then the right face, then the left one
    return {f[1], f[2]};
}

// Six of these in a row bring the cube back to where it was, which is why the loops that repeat it
// stop at six.
std::string Trigger(const CornerSlot& s) {
    const char r = LayerLetters[static_cast<std::size_t>(LayerOfFace(s.right))];
    return std::string{r} + " U " + r + "' U'";
}

// Works in a copy of `start`, so BestOrder can try other orders from the same state. A corner
// twisted in its own slot is finished by triggers alone; one in another D slot is first brought
// up, and then treated like one found in the U layer.
Worked PlaceCorner(const CubieCube& start, int piece, unsigned done, const Words& words) {
    Worked w{{}, start, 0};
    const std::string name = "Die Ecke " + words.Corner(piece);
    const CornerSlot home = SlotOfCorner(piece);
    int at = PlaceOfCorner(w.after, piece);
    if (at == piece) {
        std::vector<LayerMove> moves;
        const auto trigger = FaceTurnsOf(Trigger(home));
        CubieCube c = w.after;
        // The trigger is tried on the copy `c` while its moves are gathered; Add then plays the
        // whole list on w.after once. A twisted corner comes back to its slot every second time,
        // so two or four rounds are enough.
        for (int k = 0; k < 6 && !CornerHome(c, piece); ++k) {
            Apply(c, trigger);
            moves.insert(moves.end(), trigger.begin(), trigger.end());
        }
        Add(w, moves, name + " sitzt an ihrem Platz, aber verdreht: " + Trigger(home) + " bis sie sitzt.");
        return w;
    }
    if (at >= DFR) {
        const CornerSlot there = SlotOfCorner(at);
        // The slot holds a piece that doesn't belong there, so emptying it costs no finished
        // corner. The place has to be looked up again afterwards, as the turn below is counted
        // from it.
        Add(w, FaceTurnsOf(Trigger(there)), name + " steckt unten an einem fremden Platz: " + Trigger(there) + " holt sie nach oben.");
        at = PlaceOfCorner(w.after, piece);
    }
    // U turns the U places round URF -> UFL -> ULB -> UBR.
    const int turn = (piece - 4 - at + 4) % 4;
    // For piece 5, whose U place is 1, found at place 2, the turn is (5 - 4 - 2 + 4) % 4 = 3, that
    // is U', which takes place 2 back to 1.
    const CubieCube above = Applied(w.after, UTurn(turn));
    const int upFace = above.co[piece - 4] == 0 ? kU : above.co[piece - 4] == 1 ? home.right : home.left;
    const char r = LayerLetters[static_cast<std::size_t>(LayerOfFace(home.right))];
    const char l = LayerLetters[static_cast<std::size_t>(LayerOfFace(home.left))];
    // One insert for each way the corner can be turned above its slot. For the slot between R and
    // F they read R U R', F' U' F and R U2 R' U' R U R'.
    const std::string inserts[]{std::string{r} + " U " + r + "'", std::string{l} + "' U' " + l,
                                std::string{r} + " U2 " + r + "' U' " + r + " U " + r + "'"};
    for (const std::string& insert : inserts) {
        CubieCube c = above;
        Apply(c, FaceTurnsOf(insert));
        // The right insert is found by trying, not from upFace, which serves only the explanation.
        // It must bring the corner home and also leave the cross and the corners in `done` alone.
        if (!CornerHome(c, piece) || !Kept(c, done, 0)) continue;
        std::string why = name + (turn != 0 ? " kommt mit " + UText(turn) + " über ihren Platz; " : " steht über ihrem Platz, ") +
                          words.Colour(kD) + " zeigt " + Words::Towards(upFace) + ": " + insert;
        std::vector<LayerMove> moves = UTurn(turn);
        AppendMerged(moves, FaceTurnsOf(insert));
        Add(w, moves, why);
        return w;
    }
    // Never needed, but always right: the trigger until it sits.
    std::vector<LayerMove> moves = UTurn(turn);
    const auto trigger = FaceTurnsOf(Trigger(home));
    CubieCube c = above;
    for (int k = 0; k < 6 && !CornerHome(c, piece); ++k) Apply(c, trigger), moves.insert(moves.end(), trigger.begin(), trigger.end());
    Add(w, moves, name + " steht über ihrem Platz: " + Trigger(home) + " bis sie sitzt.");
    return w;
}

// The order of the remaining pieces with the fewest moves in all; `place` works one piece from a state.
template <class PlaceOne>
std::optional<Worked> BestOrder(const CubieCube& c, std::vector<int> left, PlaceOne place) {
    // With no piece left the state stays as it is at no cost. This is an empty result, not a
    // missing one: nullopt means that an order failed.
    if (left.empty()) return Worked{{}, c, 0};
    std::optional<Worked> best;
    for (std::size_t k = 0; k < left.size(); ++k) {
        // Each remaining piece is tried as the next one and the rest is solved by recursion from
        // the state it leaves. Four pieces make 24 orders and 64 calls of `place`, so trying them
        // all stays cheap. `left` still contains the piece being placed.
        std::optional<Worked> first = place(c, left[k], left);
        if (!first) continue;
        std::vector<int> rest = left;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
        std::optional<Worked> after = BestOrder(first->after, rest, place);
        if (!after) continue;
        // Only a strictly shorter order replaces the best one, so among equals the first found
        // stays and the plan is the same on each run.
        if (best && first->moves + after->moves >= best->moves) continue;
        Worked w{std::move(first->steps), after->after, first->moves + after->moves};
        for (auto& s : after->steps) w.steps.push_back(std::move(s));
        best = std::move(w);
    }
    return best;
}

std::vector<PlanStep> FirstLayerCorners(CubieCube& c, const Words& words) {
    std::vector<int> left;
    for (int i = DFR; i <= DRB; ++i)
        if (!CornerHome(c, i)) left.push_back(i);
    const auto result = BestOrder(c, left, [&](const CubieCube& x, int piece, const std::vector<int>& open) {
        unsigned done = 0xf0u;
        // All corners still open, with the one being placed, are taken out of the mask. With 4 and
        // 6 open, 0xf0 becomes 0xa0, so only 5 and 7 must stay home.
        for (int i : open) done &= ~(1u << i);
        return std::optional<Worked>(PlaceCorner(x, piece, done, words));
    });
    // There is a result to read here because the lambda above returns a value for each piece, so
    // no order is given up.
    c = result->after;
    return result->steps;
}

// ---- stage 3
// The U place over each side face: UR over R, UF over F, UL over L, UB over B.
int UEdgeOver(int face) { return face == kR ? UR : face == kF ? UF : face == kL ? UL : UB; }

// Takes the edge above `front` down into the slot on its right. For F this reads U R U' R' U' F' U
// F.
std::string RightInsert(int front) {
    const char v = LayerLetters[static_cast<std::size_t>(LayerOfFace(front))];
    const char w = LayerLetters[static_cast<std::size_t>(LayerOfFace(RightOf(front)))];
    return std::string("U ") + w + " U' " + w + "' U' " + v + "' U " + v;
}
// The mirror image of RightInsert, for the slot on the left. For F it reads U' L' U L U F U' F'.
std::string LeftInsert(int front) {
    const char v = LayerLetters[static_cast<std::size_t>(LayerOfFace(front))];
    const char w = LayerLetters[static_cast<std::size_t>(LayerOfFace(LeftOf(front)))];
    return std::string("U' ") + w + "' U " + w + " U " + v + " U' " + v + "'";
}

Worked PlaceMiddleEdge(const CubieCube& start, int piece, const Words& words) {
    Worked w{{}, start, 0};
    const std::string name = "Die Kante " + words.Edge(piece);
    int at = PlaceOfEdge(w.after, piece);
    // Needs the cross home: the D edge places are then taken, so a place below FR can only be one
    // in the U layer.
    if (at >= FR) {
        // Stuck in the middle layer: kicked out by the right-hand insert at its place (front face: the one to
        // whose right the other lies).
        const auto f = EdgeFaces(at);
        // Works whichever face EdgeFaces names first. For the faces F and L, RightOf(F) is R, so L
        // is the front, and F lies to its right.
        const int front = RightOf(f[0]) == f[1] ? f[0] : f[1];
        Add(w, FaceTurnsOf(RightInsert(front)),
            name + (at == piece ? " sitzt an ihrem Platz, aber gekippt: " : " steckt an einem fremden Platz der mittleren Schicht: ") +
                RightInsert(front) + " holt sie nach oben.");
        // The insert has moved the edge up, so the U turn below must count from its new place.
        at = PlaceOfEdge(w.after, piece);
    }
    const auto f = EdgeFaces(piece);
    // The side sticker shows the colour of the face the edge must stand over; the other goes down beside it.
    const int side = w.after.eo[at] == 0 ? f[1] : f[0];
    const int other = side == f[0] ? f[1] : f[0];
    // U turns the U edge places round UR -> UF -> UL -> UB.
    const int turn = (UEdgeOver(side) - at + 4) % 4;
    const bool right = RightOf(side) == other;
    // For side F the edge has to stand at UF, place 1. From UB, place 3, that takes (1 - 3 + 4) %
    // 4 = 2 quarters. The insert opens with a U turn of its own, so the turn is joined to it with
    // AppendMerged.
    const std::string insert = right ? RightInsert(side) : LeftInsert(side);
    std::vector<LayerMove> moves = UTurn(turn);
    AppendMerged(moves, FaceTurnsOf(insert));
    const std::string why = name +
                            (turn != 0 ? " kommt mit " + UText(turn) + " über " + words.Centre(side, Words::Case::Accusative)
                                       : " steht über " + words.Centre(side, Words::Case::Dative)) +
                            " und gehört " + (right ? "rechts" : "links") + " hinunter zur " + words.ColourAdjective(other) +
                            ": " + insert;
    Add(w, moves, why);
    return w;
}

std::vector<PlanStep> MiddleEdges(CubieCube& c, const Words& words) {
    std::vector<int> left;
    for (int i = FR; i <= BR; ++i)
        if (!EdgeHome(c, i)) left.push_back(i);
    const auto result = BestOrder(c, left, [&](const CubieCube& x, int piece, const std::vector<int>& open) {
        unsigned done = 0xf00u;
        for (int i : open) done &= ~(1u << i);
        Worked w = PlaceMiddleEdge(x, piece, words);
        // Besides the finished edges, all four D corners and the edge just placed must be home.
        // With 8 and 10 open, `done` is 0xa00, and placing 8 asks for 0xb00. If it fails,
        // BestOrder drops this order.
        if (!Kept(w.after, 0xf0u, done | 1u << piece)) return std::optional<Worked>();
        return std::optional<Worked>(std::move(w));
    });
    c = result->after;
    return result->steps;
}

// ---- stages 4 to 6: short searches over "U turn, then algorithm" steps.
struct Option {
    // In quarters, 0 to 3, played before the algorithm; `algorithm` is an index into the list
    // given to Shortest.
    int turn;
    int algorithm;
};

// The fewest moves, in at most `depth` steps of (U turn, algorithm) and a last U turn if `finalTurn`, that reach the goal.
std::optional<std::vector<Option>> Shortest(const CubieCube& c, const std::vector<std::vector<LayerMove>>& algorithms,
                                            int depth, const std::function<bool(const CubieCube&)>& goal, int turns = 4) {
    std::optional<std::vector<Option>> best;
    std::size_t bestMoves = 0;
    std::vector<Option> path;
    std::function<void(const CubieCube&, std::size_t)> go = [&](const CubieCube& x, std::size_t moves) {
        // Moves only add up along a path, so one that already costs as much as the best can't beat
        // it.
        if (best && moves >= bestMoves) return;
        // Stands before the depth test so that a goal reached with the very last step still
        // counts.
        if (goal(x)) {
            best = path, bestMoves = moves;
            return;
        }
        if (static_cast<int>(path.size()) == depth) return;
        for (int t = 0; t < turns; ++t)
            for (int a = 0; a < static_cast<int>(algorithms.size()); ++a) {
                CubieCube y = Applied(x, UTurn(t));
                Apply(y, algorithms[static_cast<std::size_t>(a)]);
                path.push_back({t, a});
                // The U turn counts as one move however far it goes, and as none for t = 0.
                go(y, moves + (t != 0) + algorithms[static_cast<std::size_t>(a)].size());
                path.pop_back();
            }
    };
    const int most = depth;
    // `go` reads `depth` by reference, so this loop raises its limit step by step and stops at the
    // first one that gives a path. Fewest steps therefore come first, and fewest moves decide only
    // among paths of that many steps. No path holds a step that does nothing, since without it the
    // goal would have been found one depth earlier. A start that is already at the goal gives an
    // empty path.
    for (int d = 0; d <= most && !best; ++d) {
        depth = d;
        go(c, 0);
    }
    return best;
}

std::string EdgePattern(const CubieCube& c, const Words& words) {
    int up = 0;
    for (int i = UR; i <= UB; ++i) up += c.eo[i] == 0;
    const std::string colour = words.Colour(kU);
    if (up == 0) return "Keine obere Kante zeigt " + colour + " nach oben (ein Punkt)";
    // With the lower edges in order the number of edges facing up is even, and the finished cross
    // isn't described here, so exactly two are left. Comparing UR with UL tells them apart:
    // opposite pairs give equal values, neighbours different ones.
    if (c.eo[UR] == c.eo[UL]) return "Zwei gegenüberliegende obere Kanten zeigen " + colour + " nach oben (ein Strich)";
    return "Zwei benachbarte obere Kanten zeigen " + colour + " nach oben (ein Winkel)";
}

std::vector<PlanStep> LastLayerCross(CubieCube& c, const Words& words) {
    const char* const names[]{"F R U R' U' F'", "F U R U' R' F'"};
    const std::vector<std::vector<LayerMove>> algorithms{FaceTurnsOf(names[0]), FaceTurnsOf(names[1])};
    const auto goal = [](const CubieCube& x) {
        for (int i = UR; i <= UB; ++i)
            if (x.eo[i] != 0) return false;
        return true;
    };
    std::vector<PlanStep> out;
    const auto path = Shortest(c, algorithms, 3, goal);
    // An empty path means that the goal held from the start. The stage still gets one step,
    // without moves, to carry the text.
    if (!path || path->empty()) return {{{}, "Oben steht das Kreuz schon."}};
    for (const Option& o : *path) {
        // The pattern must be read before the moves are applied below, as the text describes what
        // the user sees before the step.
        std::string why = EdgePattern(c, words) + ": " + (o.turn ? UText(o.turn) + ", dann " : "") + names[o.algorithm];
        std::vector<LayerMove> moves = UTurn(o.turn);
        AppendMerged(moves, algorithms[static_cast<std::size_t>(o.algorithm)]);
        Apply(c, moves);
        out.push_back({std::move(moves), std::move(why)});
    }
    return out;
}

int EdgesAtTheirCentres(const CubieCube& c) {
    int n = 0;
    for (int i = UR; i <= UB; ++i) n += c.ep[i] == i;
    return n;
}

std::vector<PlanStep> LastLayerEdges(CubieCube& c) {
    const char* const names[]{"Sune: R U R' U R U2 R'", "Anti-Sune: R U2 R' U' R U' R'"};
    // The empty third algorithm lets a bare U turn be a step of its own, for edges that are in the
    // right order but turned away from their centres.
    const std::vector<std::vector<LayerMove>> algorithms{FaceTurnsOf("R U R' U R U2 R'"), FaceTurnsOf("R U2 R' U' R U' R'"),
                                                         {}};
    const auto goal = [](const CubieCube& x) {
        for (int i = UR; i <= UB; ++i)
            if (!EdgeHome(x, i)) return false;
        return true;
    };
    std::vector<PlanStep> out;
    const auto path = Shortest(c, algorithms, 3, goal);
    if (!path || path->empty()) return {{{}, "Die oberen Kanten passen schon zu ihren Mitten."}};
    for (const Option& o : *path) {
        std::vector<LayerMove> moves = UTurn(o.turn);
        AppendMerged(moves, algorithms[static_cast<std::size_t>(o.algorithm)]);
        std::string why;
        // The turn is not 0 here: an empty algorithm without a turn would do nothing, and Shortest
        // returns no such step.
        if (o.algorithm == 2) {
            why = UText(o.turn) + ": die oberen Kanten kommen über ihre Mitten.";
        } else {
            // Counted after the U turn but before the algorithm, because that is the moment the
            // text speaks of.
            const int fit = EdgesAtTheirCentres(Applied(c, UTurn(o.turn)));
            // After "U2: " the clause goes on small; without a turn it begins the sentence.
            std::string fits = fit == 0 ? "keine Kante passt" : fit == 1 ? "eine Kante passt" : std::to_string(fit) + " Kanten passen";
            // Without a turn "keine" becomes "Keine". A count such as "2 Kanten" starts with a
            // digit and fails the range test, so it stays as it is.
            if (!o.turn && fits[0] >= 'a' && fits[0] <= 'z') fits[0] = static_cast<char>(fits[0] - 'a' + 'A');
            why = (o.turn ? UText(o.turn) + ": " : std::string()) + fits + (fit > 1 ? " zu ihren Mitten; " : " zu ihrer Mitte; ") +
                  names[o.algorithm] +
                  " lässt die Kanten weiterwandern.";
        }
        Apply(c, moves);
        out.push_back({std::move(moves), std::move(why)});
    }
    return out;
}

// Looks at the place only and lets a twisted corner pass; turning it is left to
// LastLayerCornerTwists.
bool CornerPlaced(const CubieCube& c, int i) { return c.cp[i] == i; }

std::vector<PlanStep> LastLayerCornerPlaces(CubieCube& c, const Words& words) {
    // The three-corner cycle keeps the corner at the front right of the front face.
    std::vector<std::vector<LayerMove>> algorithms;
    std::vector<std::string> texts;
    std::vector<int> kept;
    for (int front : {kF, kR, kB, kL}) {
        const std::string a = "U R U' L' U R' U' L", b = "L' U R U' L U R' U'";
        for (const std::string& s : {a, b}) {
            // The two strings undo each other, so each front gives both directions of its cycle.
            // `algorithms`, `texts` and `kept` are filled side by side and must keep the same
            // index.
            algorithms.push_back(Played(s, front));
            texts.push_back(MovesText(algorithms.back()));
            // Played on a solved cube, the algorithm shows by itself which U corner it leaves in
            // place, so this needs no table for the four fronts.
            const CubieCube effect = Applied({}, algorithms.back());
            int stays = URF;
            for (int i = URF; i <= UBR; ++i)
                if (effect.cp[i] == i) stays = i;
            kept.push_back(stays);
        }
    }
    const auto goal = [](const CubieCube& x) {
        for (int i = URF; i <= UBR; ++i)
            if (!CornerPlaced(x, i)) return false;
        return true;
    };
    std::vector<PlanStep> out;
    // Only one turn value, 0, is allowed, because a U turn would take the edges off their centres
    // again. With the edges home the corners can stand in 12 ways: one is right, eight are a
    // three-corner cycle that a single algorithm solves, and three are double swaps that take two.
    // So depth 2 is enough.
    const auto path = Shortest(c, algorithms, 2, goal, 1);
    if (!path || path->empty()) return {{{}, "Die oberen Ecken stehen schon an ihren Plätzen."}};
    for (const Option& o : *path) {
        const int k = kept[static_cast<std::size_t>(o.algorithm)];
        // Asked before the moves are applied. In a double swap no corner is placed, so the kept
        // one isn't either, and the other text is used.
        std::string why = CornerPlaced(c, k)
                              ? "Die Ecke " + words.Corner(k) + " steht an ihrem Platz; die drei anderen wandern im Kreis: " +
                                    texts[static_cast<std::size_t>(o.algorithm)]
                              : "Keine Ecke steht an ihrem Platz: " + texts[static_cast<std::size_t>(o.algorithm)] +
                                    " bringt eine dorthin.";
        const auto& moves = algorithms[static_cast<std::size_t>(o.algorithm)];
        Apply(c, moves);
        // `moves` refers to an entry of `algorithms`, which a later step may need again, so it is
        // copied and not moved.
        out.push_back({moves, std::move(why)});
    }
    return out;
}

std::vector<PlanStep> LastLayerCornerTwists(CubieCube& c) {
    std::vector<PlanStep> out;
    // Each is the inverse of the other, so they twist the corner at the front right in opposite
    // directions. Both leave the rest of the U layer alone but disturb the lower layers.
    const auto down = FaceTurnsOf("R' D' R D R' D' R D"), back = FaceTurnsOf("D' R' D R D' R' D R");
    // Each round settles one corner, and there are four. The lower layers must not be repaired in
    // between: three turns of one kind, or one of each, cancel out below, and the twists of a cube
    // that can be solved add up to just that.
    for (int round = 0; round < 4; ++round) {
        int turn = -1;
        for (int t = 0; t < 4 && turn < 0; ++t)
            if (Applied(c, UTurn(t)).co[URF] != 0) turn = t;
        if (turn < 0) break;
        std::vector<LayerMove> moves = UTurn(turn);
        const CubieCube at = Applied(c, moves);
        // Tried on a copy: if `down` doesn't right the corner, it needs the opposite twist, which
        // is `back`.
        const bool useDown = Applied(at, down).co[URF] == 0;
        AppendMerged(moves, useDown ? down : back);
        std::string why = turn ? UText(turn) + ": die nächste verdrehte Ecke kommt nach vorn rechts oben; " : "Die Ecke vorn rechts oben ist verdreht; ";
        why += useDown ? "zweimal R' D' R D dreht sie richtig" : "zweimal D' R' D R dreht sie richtig";
        why += " (die unteren Schichten kommen mit der letzten Ecke wieder in Ordnung).";
        Apply(c, moves);
        out.push_back({std::move(moves), std::move(why)});
    }
    // The U turns of the rounds add up and may leave the last layer off its place. Starting at 1
    // means that a cube already solved gets no extra step.
    for (int t = 1; t < 4; ++t)
        if (Applied(c, UTurn(t)) == CubieCube{}) {
            Apply(c, UTurn(t));
            out.push_back({UTurn(t), UText(t) + ": die letzte Schicht kommt an ihren Platz."});
            break;
        }
    if (out.empty()) out.push_back({{}, "Die oberen Ecken sind schon richtig gedreht."});
    return out;
}

}  // namespace

// Each stage function takes `c` by reference and leaves it as its own moves make it, so the calls
// must stay in this order: each one relies on what the earlier ones have put in place.
Plan PlanBeginner(const CubieCube& start, const FaceColours& colours) {
    const Words words(colours);
    Plan plan{Method::Beginner, {}};
    CubieCube c = start;
    const auto stage = [&](int index, std::vector<PlanStep> steps) {
        // The corner and middle edge stages return no steps when their pieces are all home. The
        // filler step gives each stage at least one text to show.
        if (steps.empty()) steps.push_back({{}, "Nichts zu tun: das steht schon."});
        plan.stages.push_back({index, std::move(steps)});
    };
    stage(0, Cross(c, words));
    stage(1, FirstLayerCorners(c, words));
    stage(2, MiddleEdges(c, words));
    stage(3, LastLayerCross(c, words));
    stage(4, LastLayerEdges(c));
    stage(5, LastLayerCornerPlaces(c, words));
    stage(6, LastLayerCornerTwists(c));
    return plan;
}

}  // namespace methods
