// CFOP: the cross and the four F2L pairs by search, then one OLL and one PLL algorithm recognised from the pattern.
#include <string>

#include "core/methods/last_layer.h"
#include "core/methods/piece_search.h"
#include "core/methods/plan.h"
#include "core/methods/words.h"

namespace methods {

namespace {

// Zero would read "0 Züge", but the callers ask only for steps that have moves.
std::string Count(std::size_t n) { return n == 1 ? "1 Zug" : std::to_string(n) + " Züge"; }

// Everything except 1 and 2 becomes U', 0 included, so callers must rule out 0 before asking for
// the text.
std::string UTurnText(int quarters) { return quarters == 1 ? "U" : quarters == 2 ? "U2" : "U'"; }

}  // namespace

// Works on a copy, c, that carries the cube from stage to stage: each search or recognition reads
// the state the earlier steps left, so every step has to be applied before the next is looked for.
// Only the F2L search takes the stop token.
Plan PlanCfop(const solver::CubieCube& start, const FaceColours& colours, const std::stop_token& stop) {
    const Words words(colours);
    Plan plan{Method::Cfop, {}};
    CubieCube c = start;

    PlanStage cross{0, {}};
    {
        PlanStep step{SolveCross(c), {}};
        step.why = step.moves.empty() ? "Das Kreuz steht schon."
                                      : "Das kürzeste Kreuz (" + Count(step.moves.size()) + ", gesucht): " + MovesText(step.moves);
        // F2LPairs returns nothing unless the cross stands, so these moves must be on c first.
        Apply(c, step.moves);
        cross.steps.push_back(std::move(step));
    }
    plan.stages.push_back(std::move(cross));

    PlanStage f2l{1, {}};
    // All pairs are planned at once from c, each starting where the one before it ends, so their
    // moves have to be applied in the order given.
    for (PlacedPiece& p : F2LPairs(c, stop)) {
        // Corners and middle edges are numbered in the same slot order, so the offset carries
        // over: DLF is DFR + 1, and its edge is FR + 1, which is FL.
        const int edge = solver::FR + (p.place - solver::DFR);
        PlanStep step{std::move(p.moves), {}};
        step.why = step.moves.empty()
                       ? "Das Paar " + words.Corner(p.place) + " und " + words.Edge(edge) + " steht schon."
                       : "Das Paar " + words.Corner(p.place) + " und " + words.Edge(edge) + " (" + Count(step.moves.size()) +
                             ", gesucht): " + MovesText(step.moves);
        Apply(c, step.moves);
        f2l.steps.push_back(std::move(step));
    }
    plan.stages.push_back(std::move(f2l));

    PlanStage oll{2, {}};
    if (const auto o = RecogniseOll(c)) {
        const LastLayerCase& k = OllCases()[static_cast<std::size_t>(o->caseIndex)];
        std::string why = std::string(k.name) + ": " + k.algorithm;
        if (o->before != 0) why = UTurnText(o->before) + ", dann " + why;
        oll.steps.push_back({o->moves, why});
        // The moves already contain the U turn before the algorithm, so it is not applied
        // separately.
        Apply(c, o->moves);
    } else {
        oll.steps.push_back({{}, "Die letzte Schicht liegt schon richtig herum: kein OLL nötig."});
    }
    plan.stages.push_back(std::move(oll));

    PlanStage pll{3, {}};
    if (const auto p = RecognisePll(c)) {
        std::string why;
        // Index -1 stands for a bare U turn and must not reach PllCases().
        if (p->caseIndex < 0) {
            why = "Die Steine stehen schon richtig zueinander: " + UTurnText(p->before) + " dreht die letzte Schicht an ihren Platz.";
        } else {
            const LastLayerCase& k = PllCases()[static_cast<std::size_t>(p->caseIndex)];
            why = std::string(k.name) + ": " + k.algorithm;
            if (p->before != 0) why = UTurnText(p->before) + ", dann " + why;
            if (p->after != 0) why += ", dann " + UTurnText(p->after);
        }
        pll.steps.push_back({p->moves, why});
        Apply(c, p->moves);
    } else {
        pll.steps.push_back({{}, "Die letzte Schicht steht schon: kein PLL nötig."});
    }
    plan.stages.push_back(std::move(pll));
    return plan;
}

}  // namespace methods
