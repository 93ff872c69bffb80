// The OLL and PLL algorithms, and recognition tables built by playing each one backwards on a solved cube.
#include "core/methods/last_layer.h"

#include <array>

namespace methods {

namespace {

using namespace solver;

// The usual numbering and algorithms of the 57 orientation cases.
constexpr LastLayerCase kOll[]{
    {"OLL 1", "R U2 R2 F R F' U2 R' F R F'"},
    {"OLL 2", "F R U R' U' F' f R U R' U' f'"},
    {"OLL 3", "f R U R' U' f' U' F R U R' U' F'"},
    {"OLL 4", "f R U R' U' f' U F R U R' U' F'"},
    {"OLL 5", "l' U2 L U L' U l"},
    {"OLL 6", "r U2 R' U' R U' r'"},
    {"OLL 7", "r U R' U R U2 r'"},
    {"OLL 8", "l' U' L U' L' U2 l"},
    {"OLL 9", "R U R' U' R' F R2 U R' U' F'"},
    {"OLL 10", "R U R' U R' F R F' R U2 R'"},
    {"OLL 11", "r U R' U R' F R F' R U2 r'"},
    {"OLL 12", "M' R' U' R U' R' U2 R U' R r'"},
    {"OLL 13", "F U R U' R2 F' R U R U' R'"},
    {"OLL 14", "R' F R U R' F' R F U' F'"},
    {"OLL 15", "l' U' l L' U' L U l' U l"},
    {"OLL 16", "r U r' R U R' U' r U' r'"},
    {"OLL 17", "F R' F' R2 r' U R U' R' U' M'"},
    {"OLL 18", "r U R' U R U2 r2 U' R U' R' U2 r"},
    {"OLL 19", "r' R U R U R' U' M' R' F R F'"},
    {"OLL 20", "r U R' U' M2 U R U' R' U' M'"},
    {"OLL 21 (H)", "R U2 R' U' R U R' U' R U' R'"},
    {"OLL 22 (Pi)", "R U2 R2 U' R2 U' R2 U2 R"},
    {"OLL 23 (Headlights)", "R2 D' R U2 R' D R U2 R"},
    {"OLL 24 (Chameleon)", "r U R' U' r' F R F'"},
    {"OLL 25 (Bowtie)", "F' r U R' U' r' F R"},
    {"OLL 26 (Anti-Sune)", "R U2 R' U' R U' R'"},
    {"OLL 27 (Sune)", "R U R' U R U2 R'"},
    {"OLL 28", "r U R' U' r' R U R U' R'"},
    {"OLL 29", "R U R' U' R U' R' F' U' F R U R'"},
    {"OLL 30", "F R' F R2 U' R' U' R U R' F2"},
    {"OLL 31", "R' U' F U R U' R' F' R"},
    {"OLL 32", "L U F' U' L' U L F L'"},
    {"OLL 33", "R U R' U' R' F R F'"},
    {"OLL 34", "R U R2 U' R' F R U R U' F'"},
    {"OLL 35", "R U2 R2 F R F' R U2 R'"},
    {"OLL 36", "L' U' L U' L' U L U L F' L' F"},
    {"OLL 37", "F R' F' R U R U' R'"},
    {"OLL 38", "R U R' U R U' R' U' R' F R F'"},
    {"OLL 39", "L F' L' U' L U F U' L'"},
    {"OLL 40", "R' F R U R' U' F' U R"},
    {"OLL 41", "R U R' U R U2 R' F R U R' U' F'"},
    {"OLL 42", "R' U' R U' R' U2 R F R U R' U' F'"},
    {"OLL 43", "F' U' L' U L F"},
    {"OLL 44", "F U R U' R' F'"},
    {"OLL 45", "F R U R' U' F'"},
    {"OLL 46", "R' U' R' F R F' U R"},
    {"OLL 47", "R' U' R' F R F' R' F R F' U R"},
    {"OLL 48", "F R U R' U' R U R' U' F'"},
    {"OLL 49", "r U' r2 U r2 U r2 U' r"},
    {"OLL 50", "r' U r2 U' r2 U' r2 U r'"},
    {"OLL 51", "F U R U' R' U R U' R' F'"},
    {"OLL 52", "R U R' U R U' B U' B' R'"},
    {"OLL 53", "l' U2 L U L' U' L U L' U l"},
    {"OLL 54", "r U2 R' U' R U R' U' R U' r'"},
    {"OLL 55", "R' F R U R U' R2 F' R2 U' R' U R U R'"},
    {"OLL 56", "r' U' r U' R' U R U' R' U R r' U r"},
    {"OLL 57", "R U R' U' M' U R U' r'"},
};
// The tables are sized 57 on their own and T() reads kOll by that size, so a lost or added row has
// to stop the build. A row's position is also its case index.
static_assert(std::size(kOll) == 57);

// The 21 permutation cases by their usual names.
constexpr LastLayerCase kPll[]{
    {"Aa-Perm", "x R' U R' D2 R U' R' D2 R2 x'"},
    {"Ab-Perm", "x R2 D2 R U R' D2 R U' R x'"},
    {"E-Perm", "x' R U' R' D R U R' D' R U R' D R U' R' D' x"},
    {"F-Perm", "R' U' F' R U R' U' R' F R2 U' R' U' R U R' U R"},
    {"Ga-Perm", "R2 U R' U R' U' R U' R2 U' D R' U R D'"},
    {"Gb-Perm", "R' U' R U D' R2 U R' U R U' R U' R2 D"},
    {"Gc-Perm", "R2 U' R U' R U R' U R2 U D' R U' R' D"},
    {"Gd-Perm", "R U R' U' D R2 U' R U' R' U R' U R2 D'"},
    {"H-Perm", "M2 U M2 U2 M2 U M2"},
    {"Ja-Perm", "R' U L' U2 R U' R' U2 R L"},
    {"Jb-Perm", "R U R' F' R U R' U' R' F R2 U' R'"},
    {"Na-Perm", "R U R' U R U R' F' R U R' U' R' F R2 U' R' U2 R U' R'"},
    {"Nb-Perm", "R' U R U' R' F' U' F R U R' F R' F' R U' R"},
    {"Ra-Perm", "R U' R' U' R U R D R' U' R D' R' U2 R'"},
    {"Rb-Perm", "R2 F R U R U' R' F' R U2 R' U2 R"},
    {"T-Perm", "R U R' U' R' F R2 U' R' U' R U R' F'"},
    {"Ua-Perm", "M2 U M U2 M' U M2"},
    {"Ub-Perm", "M2 U' M U2 M' U' M2"},
    {"V-Perm", "R' U R' U' y R' F' R2 U' R' U R' F R F"},
    {"Y-Perm", "F R U' R' U' R U R' F' R U R' U' R' F R F'"},
    {"Z-Perm", "M' U M2 U M2 U M' U2 M2"},
};
static_assert(std::size(kPll) == 21);

// Three twists for each of four corners (81) times two flips for each of four edges (16): 1296
// keys, the largest being 15 * 81 + 80 = 1295.
constexpr int kOllKeys = 81 * 16;
// Four digits of 0 to 3 for the corners and four for the edges. Many keys are no real permutation
// and keep -1, in return for a lookup by plain index.
constexpr int kPllKeys = 256 * 256;

struct Tables {
    std::array<std::vector<LayerMove>, 57> oll;
    std::array<std::vector<LayerMove>, 21> pll;
    // Holds the row in kOll, 0 to 56, or -1 where no algorithm fits.
    std::array<std::int8_t, kOllKeys> ollCase{};
    std::array<std::int16_t, kPllKeys> pllCase{};  // case * 4 + U quarters after, -1 for none
};

// No turn has to be an empty list, not a move of 0 quarters, because MoveIndex counts quarters
// from 1.
std::vector<LayerMove> UTurn(int quarters) {
    if (quarters % 4 == 0) return {};
    return {LayerMove{Layer::U, quarters % 4}};
}

// Built on the first call and only read afterwards; the language makes the initialisation of a
// local static happen once, even when several threads arrive together.
const Tables& T() {
    static const Tables t = [] {
        Tables r;
        // Zero is a valid entry, the first case, so the empty mark must be written before any case
        // is entered.
        r.ollCase.fill(-1);
        r.pllCase.fill(-1);
        for (std::size_t k = 0; k < r.oll.size(); ++k) {
            r.oll[k] = FaceTurnsOf(kOll[k].algorithm);
            // An algorithm solves exactly the pattern its inverse makes from a solved cube, so the
            // table follows from the algorithms and needs no separate list of patterns.
            const CubieCube pattern = Applied({}, Inverted(r.oll[k]));
            std::int8_t& e = r.ollCase[static_cast<std::size_t>(OllKey(pattern))];
            // If two algorithms share a key, the earlier row keeps it.
            if (e < 0) e = static_cast<std::int8_t>(k);
        }
        for (std::size_t k = 0; k < r.pll.size(); ++k) {
            r.pll[k] = FaceTurnsOf(kPll[k].algorithm);
            // A permutation algorithm may leave the layer in order but turned against the rest.
            // PllKey tells those positions apart, so each case is entered once for every closing U
            // turn.
            for (int after = 0; after < 4; ++after) {
                std::vector<LayerMove> whole = r.pll[k];
                AppendMerged(whole, UTurn(after));
                const CubieCube pattern = Applied({}, Inverted(whole));
                std::int16_t& e = r.pllCase[static_cast<std::size_t>(PllKey(pattern))];
                // Row 15 (T-Perm) with two closing quarters is stored as 15 * 4 + 2 = 62;
                // RecognisePll gets them back as 62 / 4 = 15 and 62 % 4 = 2.
                if (e < 0) e = static_cast<std::int16_t>(k * 4 + after);
            }
        }
        return r;
    }();
    return t;
}

}  // namespace

std::span<const LastLayerCase> OllCases() { return kOll; }
std::span<const LastLayerCase> PllCases() { return kPll; }

// Reads the twists as a base 3 number and the flips as a binary one, with URF and UR as the lowest
// digits. Twists 1, 2, 0, 0 from URF upwards give 2 * 3 + 1 = 7; with flips 1, 1, 0, 0 from UR the
// key is 3 * 81 + 7 = 250. Key 0 means everything is oriented.
int OllKey(const CubieCube& c) {
    int twists = 0, flips = 0;
    for (int i = UBR; i >= URF; --i) twists = twists * 3 + c.co[i] % 3;
    for (int i = UB; i >= UR; --i) flips = flips * 2 + c.eo[i];
    return flips * 81 + twists;
}

// Two base 4 numbers, one for corners and one for edges. Corner digits 1, 0, 2, 3 from URF upwards
// give ((3 * 4 + 2) * 4 + 0) * 4 + 1 = 225. The mask keeps every digit below 4, and so the index
// inside the table, even if a D piece stands in the U layer; the key identifies a case only once
// the first two layers are solved and the last is oriented.
int PllKey(const CubieCube& c) {
    int corners = 0, edges = 0;
    for (int i = UBR; i >= URF; --i) corners = corners * 4 + (c.cp[i] & 3);
    for (int i = UB; i >= UR; --i) edges = edges * 4 + (c.ep[i] & 3);
    return edges * 256 + corners;
}

// The table knows each case from one angle only, so the layer is tried in all four positions and
// the shortest match wins.
std::optional<LastLayerStep> RecogniseOll(const CubieCube& c) {
    const Tables& t = T();
    if (OllKey(c) == 0) return std::nullopt;
    std::optional<LastLayerStep> best;
    for (int before = 0; before < 4; ++before) {
        // Turns a copy for the lookup; the caller's cube stays as it is.
        const CubieCube turned = Applied(c, UTurn(before));
        const int k = t.ollCase[static_cast<std::size_t>(OllKey(turned))];
        if (k < 0) continue;
        LastLayerStep step{before, k, 0, UTurn(before)};
        AppendMerged(step.moves, t.oll[static_cast<std::size_t>(k)]);
        if (!best || step.moves.size() < best->moves.size()) best = std::move(step);
    }
    return best;
}

// Checks from the least work upwards: solved, then a single U turn, then the table with each U
// turn before the algorithm.
std::optional<LastLayerStep> RecognisePll(const CubieCube& c) {
    const Tables& t = T();
    if (c == CubieCube{}) return std::nullopt;
    // Compares the whole cube, not just the key. It starts at 1 because 0 quarters would be the
    // solved cube handled above.
    for (int before = 1; before < 4; ++before)
        if (Applied(c, UTurn(before)) == CubieCube{}) return LastLayerStep{before, -1, 0, UTurn(before)};
    std::optional<LastLayerStep> best;
    for (int before = 0; before < 4; ++before) {
        const CubieCube turned = Applied(c, UTurn(before));
        const int e = t.pllCase[static_cast<std::size_t>(PllKey(turned))];
        if (e < 0) continue;
        LastLayerStep step{before, e / 4, e % 4, UTurn(before)};
        AppendMerged(step.moves, t.pll[static_cast<std::size_t>(e / 4)]);
        AppendMerged(step.moves, UTurn(e % 4));
        // Symmetric cases match from several angles. H-Perm, 11 face turns since each M2 counts as
        // two, fits with no extra turns or with U before and U' after, which makes 13; the shorter
        // is kept, and on a tie the smaller turn before.
        if (!best || step.moves.size() < best->moves.size()) best = std::move(step);
    }
    return best;
}

}  // namespace methods
