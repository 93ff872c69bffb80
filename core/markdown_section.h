// One section of a Markdown text, found by its heading.
#pragma once

#include <optional>
#include <string>

// The section whose heading line reads `heading` (hashes, space, title, as
// "## Benutzerhandbuch"), with its heading, up to the next heading of the same
// or a higher level. A "#" line inside a fenced code block is no heading.
// Nothing when no such heading stands outside a code block.
std::optional<std::string> MarkdownSection(const std::string& text, const std::string& heading);
