// A state from text: a facelet string or a move sequence.
#include "core/state_text.h"

#include "core/facelets.h"
#include "core/notation.h"

namespace {

// Counts ASCII letters of either case in a row; any other character, such as a space, digit or
// apostrophe, sets the count back to 0, so "R U R'" never gets past 1.
bool HasLongLetterRun(std::string_view text) {
    int run = 0;
    for (const char c : text) {
        run = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? run + 1 : 0;
        if (run >= 9) return true;
    }
    return false;
}

}  // namespace

StateFromText ReadStateText(std::string_view text) {
    StateFromText out;
    // Kept even when it fails, since its error may be the one reported at the end.
    FaceletsIn facelets = CubeFromFacelets(text);
    if (facelets.ok()) {
        out.cube = facelets.cube;
        return out;
    }
    out.kind = StateFromText::Kind::Moves;
    const ParsedMoves parsed = ParseMoves(text);
    // A text that parses but holds no moves is no state either and goes on to the errors below.
    if (parsed.ok() && !parsed.moves.empty()) {
        FillStandardCube(out.cube);
        ApplyTurns(out.cube, parsed.turns);
        out.moves = parsed.moves.size();
        return out;
    }
    if (HasLongLetterRun(text)) {
        out.kind = StateFromText::Kind::Facelets;
        out.error = facelets.error;
    } else if (parsed.ok()) {
        out.error = "Der Text enthält weder eine Zeichenfolge aus 54 Buchstaben noch einen Zug.";
    } else {
        out.error = parsed.error->message;
    }
    return out;
}
