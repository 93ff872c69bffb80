// The event log's text, kept compactly: a turn's line as its one-byte code, written out
// only where it is read; a line of any other text, or one the user edited, as its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/turn_list.h"

// The text is its lines joined by '\n', in UTF-16 units as the screen reads them; it
// always has at least one (maybe empty) line. Each line also takes a number of rows on
// screen, which the reader's measure gives (one each until a measure is set).
class LogText {
public:
    using Measure = std::function<int(std::u16string_view)>;

    LogText();

    std::size_t lineCount() const { return static_cast<std::size_t>(linesBefore_.back()); }
    // Named as a text document names its lines, so that counting them reads the same.
    std::size_t blockCount() const { return lineCount(); }
    std::int64_t size() const { return charsBefore_.back() - 1; }
    std::int64_t rowCount() const { return rowsBefore_.back(); }

    // New lines after the last one.
    void append(const DocumentChange& change);
    void appendLine(std::u16string_view line);
    void appendLineUtf8(std::string_view line);
    void appendTurnLines(const TurnRange& turns);

    std::u16string line(std::size_t k) const;
    std::int64_t lineLength(std::size_t k) const;
    std::int64_t lineStart(std::size_t k) const;  // the position of its first character
    std::size_t lineAt(std::int64_t position) const;
    int rowsOf(std::size_t k) const;
    std::int64_t firstRowOf(std::size_t k) const;
    std::size_t lineOfRow(std::int64_t row) const;
    // Whether line k is still kept as its turn's code.
    bool isCoded(std::size_t k) const;

    // The characters [from, to), line breaks as '\n'.
    std::u16string text(std::int64_t from, std::int64_t to) const;
    std::u16string toPlainText() const { return text(0, size()); }
    // The characters [from, to) replaced by `with`: only the lines it touches become text.
    void replace(std::int64_t from, std::int64_t to, std::u16string_view with);
    void setPlainText(std::u16string_view text) { replace(0, size(), text); }

    // Rows of a line as `measure` gives them, for every line from now on.
    void setMeasure(Measure measure);

    // The heap it holds, roughly.
    std::size_t bytes() const;

private:
    static constexpr std::uint8_t kTextLine = 0xFF;
    // Lines in chunks of at most this many, so an edit moves only its own chunk's lines.
    static constexpr std::size_t kChunk = 2048;
    struct Chunk {
        std::vector<std::uint8_t> codes;  // one a line: its turn's code, or kTextLine
        std::vector<std::u16string> texts;  // the lines coded kTextLine, in order
        std::vector<std::uint16_t> textRows;
        std::int64_t chars = 0;  // its lines' characters, each with a line break after it
        std::int64_t rows = 0;
    };
    struct Place {
        std::size_t chunk, index;
    };

    Place placeOfLine(std::size_t k) const;
    std::size_t textIndex(const Chunk& c, std::size_t index) const;
    std::int64_t lengthIn(const Chunk& c, std::size_t index, std::size_t& text) const;
    int rowsIn(const Chunk& c, std::size_t index, std::size_t& text) const;
    std::u16string lineIn(const Chunk& c, std::size_t index) const;
    int measure(std::u16string_view line) const;
    void recount(Chunk& c) const;
    void reindexFrom(std::size_t chunk);
    Chunk& lastChunkWithRoom();
    void appendCoded(std::uint8_t code);
    void appendCodes(std::span<const std::uint8_t> codes);

    std::vector<Chunk> chunks_;
    // Per chunk, what the chunks before it hold; one more entry for the whole text.
    std::vector<std::int64_t> linesBefore_, charsBefore_, rowsBefore_;
    std::vector<std::u16string> coded_;  // each code's line
    std::vector<std::uint16_t> codedRows_;
    Measure measure_;
};
