// Cutting the user's guide out of the README by its heading.
#include "core/markdown_section.h"

#include <cstddef>

namespace {

// The level of a heading line (its leading hashes followed by a space), 0 for another line.
std::size_t HeadingLevel(const std::string& line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == '#') ++n;
    // Six hashes is the deepest heading, so "####### x" gives 0. The size test also rejects a line
    // of hashes alone and keeps line[n] in range.
    if (n == 0 || n > 6 || n >= line.size() || line[n] != ' ') return 0;
    return n;
}

bool IsFence(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    // Up to three leading spaces are allowed; from four on the line is no fence.
    return start != std::string::npos && start < 4 &&
           (line.compare(start, 3, "```") == 0 || line.compare(start, 3, "~~~") == 0);
}

std::string WithoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::optional<std::string> MarkdownSection(const std::string& text, const std::string& heading) {
    const std::size_t level = HeadingLevel(heading);
    if (level == 0) return std::nullopt;
    std::string out;
    bool inside = false;
    bool fenced = false;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = WithoutCarriageReturn(text.substr(from, end - from));
        if (IsFence(line)) {
            fenced = !fenced;
        } else if (!fenced) {
            const std::size_t l = HeadingLevel(line);
            // Tested before `inside` is set, so the wanted heading can't end its own section. At
            // level 2, "# x" or "## x" stops the copy, while "### x" is copied with the rest.
            if (inside && l != 0 && l <= level) break;
            if (!inside && line == heading) inside = true;
        }
        // Fence lines are copied too, and the last line gets a '\n' even when the text ends
        // without one.
        if (inside) out.append(line).push_back('\n');
        from = end + 1;
    }
    if (!inside) return std::nullopt;
    return out;
}
