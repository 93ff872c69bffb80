// The pasted state's log line and the inverse of a solution.
#include "core/state_exchange.h"

#include "core/facelets.h"

namespace {

constexpr std::size_t kLoggedMovesText = 200;  // characters of a sequence the log line shows

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The text with every run of white space one space, none at the ends; a text longer than `limit`
// characters is cut after its last whole word that fits (never inside a move or a UTF-8 character).
std::string Simplified(std::string_view text, std::size_t limit, bool& cut) {
    std::string out;
    cut = false;
    bool space = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (out.size() + (space ? 1 : 0) >= limit) {
            cut = true;
            break;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    if (!cut || space) return out;  // a cut at a space ends between two words
    if (const std::size_t last = out.rfind(' '); last != std::string::npos) {
        out.erase(last);
    } else {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
    }
    return out;
}

}  // namespace

std::string PastedStateLogLine(const StateFromText& state, std::string_view text) {
    std::string line = "Zustand eingefügt: ";
    if (state.kind == StateFromText::Kind::Facelets) {
        // A facelet string read back always has one, in capitals without spaces.
        const FaceletsOut out = FaceletsOf(state.cube);
        bool cut = false;
        return line + (out.ok() ? out.facelets : Simplified(text, kLoggedMovesText, cut));
    }
    bool cut = false;
    line += Simplified(text, kLoggedMovesText, cut);
    if (cut) line += " …";
    line += " (" + std::to_string(state.moves) + (state.moves == 1 ? " Zug)" : " Züge)");
    return line;
}

std::vector<LayerMove> InverseMoves(const std::vector<LayerMove>& solution) {
    std::vector<LayerMove> moves;
    moves.reserve(solution.size());
    for (auto it = solution.rbegin(); it != solution.rend(); ++it) moves.push_back({it->layer, (4 - it->quarters % 4) % 4});
    return moves;
}
