// The event log's lines in chunks, a turn's line one byte, with running totals to find a line by position or row.
#include "core/log_text.h"

#include <algorithm>
#include <iterator>

namespace {

// Decodes UTF-8 by its lead byte: C3 A4 gives (3 << 6) | 0x24 = 0xE4. A byte that starts no
// sequence, or one whose sequence is cut off by the end of the input, becomes U+FFFD and advances
// by one byte, so the loop always ends.
std::u16string Utf16(std::string_view s) {
    std::u16string out;
    // The byte count is enough room: one to three bytes give one unit, and four bytes give at most
    // two.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        std::size_t n = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b >> 5) == 6 && i + 1 < s.size()) {
            c = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            n = 2;
        } else if ((b >> 4) == 14 && i + 2 < s.size()) {
            c = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 | (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            n = 3;
        } else if ((b >> 3) == 30 && i + 3 < s.size()) {
            c = (b & 0x07u) << 18 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12 |
                (static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6 | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            n = 4;
        }
        // Values above the 16-bit range need a surrogate pair: 0x1F600 leaves 0xF600, which splits
        // into 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += n;
    }
    return out;
}

}  // namespace

LogText::LogText() {
    // The coded lines and their row counts must exist before recount() below, which reads them
    // through lengthIn() and rowsIn(). One row each matches what measure() returns while no
    // measure is set.
    for (int c = 0; c < kTurnCodeCount; ++c) coded_.push_back(Utf16(TurnLogLine(TurnOfCode(static_cast<std::uint8_t>(c)))));
    codedRows_.assign(coded_.size(), 1);
    // The text starts as one chunk with one empty line, so chunks_.back() and the searches have
    // something to work on from the start.
    chunks_.emplace_back();
    chunks_.back().codes.reserve(kChunk);
    chunks_.back().codes.push_back(kTextLine);
    chunks_.back().texts.emplace_back();
    chunks_.back().textRows.push_back(1);
    recount(chunks_.back());
    reindexFrom(0);
}

// ---- finding lines

LogText::Place LogText::placeOfLine(std::size_t k) const {
    const auto after = std::upper_bound(linesBefore_.begin(), linesBefore_.end() - 1, static_cast<std::int64_t>(k));
    const auto chunk = static_cast<std::size_t>(after - linesBefore_.begin()) - 1;
    return {chunk, k - static_cast<std::size_t>(linesBefore_[chunk])};
}

// Maps a line's index in the chunk to its place in texts and textRows by counting the text marks
// before it. It reads the codes from the chunk's start, so walks over many lines carry a running
// `text` instead.
std::size_t LogText::textIndex(const Chunk& c, std::size_t index) const {
    return static_cast<std::size_t>(std::count(c.codes.begin(), c.codes.begin() + static_cast<std::ptrdiff_t>(index), kTextLine));
}

// `text` must be the number of text lines before `index`; it moves on only when this line is one,
// so a caller can pass the same variable through consecutive lines. The length leaves out the line
// break.
std::int64_t LogText::lengthIn(const Chunk& c, std::size_t index, std::size_t& text) const {
    const std::uint8_t code = c.codes[index];
    return static_cast<std::int64_t>(code == kTextLine ? c.texts[text++].size() : coded_[code].size());
}

// Keeps the same running `text` rule as lengthIn(), applied to textRows.
int LogText::rowsIn(const Chunk& c, std::size_t index, std::size_t& text) const {
    const std::uint8_t code = c.codes[index];
    return code == kTextLine ? c.textRows[text++] : codedRows_[code];
}

std::u16string LogText::lineIn(const Chunk& c, std::size_t index) const {
    const std::uint8_t code = c.codes[index];
    return code == kTextLine ? c.texts[textIndex(c, index)] : coded_[code];
}

std::u16string LogText::line(std::size_t k) const {
    const Place p = placeOfLine(k);
    return lineIn(chunks_[p.chunk], p.index);
}

bool LogText::isCoded(std::size_t k) const {
    const Place p = placeOfLine(k);
    return chunks_[p.chunk].codes[p.index] != kTextLine;
}

std::int64_t LogText::lineLength(std::size_t k) const {
    const Place p = placeOfLine(k);
    std::size_t text = textIndex(chunks_[p.chunk], p.index);
    return lengthIn(chunks_[p.chunk], p.index, text);
}

int LogText::rowsOf(std::size_t k) const {
    const Place p = placeOfLine(k);
    std::size_t text = textIndex(chunks_[p.chunk], p.index);
    return rowsIn(chunks_[p.chunk], p.index, text);
}

std::int64_t LogText::lineStart(std::size_t k) const {
    if (k >= lineCount()) return size();
    const Place p = placeOfLine(k);
    const Chunk& c = chunks_[p.chunk];
    std::int64_t at = charsBefore_[p.chunk];
    // The chunk's total gives its first position, and each earlier line adds its length and one
    // for its line break: after "ab" and an empty line, the next line starts at 3 + 1 = 4.
    for (std::size_t i = 0, text = 0; i < p.index; ++i) at += lengthIn(c, i, text) + 1;
    return at;
}

std::int64_t LogText::firstRowOf(std::size_t k) const {
    if (k >= lineCount()) return rowCount();
    const Place p = placeOfLine(k);
    const Chunk& c = chunks_[p.chunk];
    std::int64_t row = rowsBefore_[p.chunk];
    // Rows add up without an extra one, as a line break takes a position but no row.
    for (std::size_t i = 0, text = 0; i < p.index; ++i) row += rowsIn(c, i, text);
    return row;
}

std::size_t LogText::lineAt(std::int64_t position) const {
    position = std::clamp<std::int64_t>(position, 0, size());
    const auto after = std::upper_bound(charsBefore_.begin(), charsBefore_.end() - 1, position);
    const auto chunk = static_cast<std::size_t>(after - charsBefore_.begin()) - 1;
    const Chunk& c = chunks_[chunk];
    std::int64_t at = charsBefore_[chunk];
    std::size_t i = 0;
    // The walk stops at the chunk's last line without measuring it, because the chunk search has
    // already settled that the position lies no further on.
    for (std::size_t text = 0; i + 1 < c.codes.size(); ++i) {
        at += lengthIn(c, i, text) + 1;
        if (at > position) break;
    }
    return static_cast<std::size_t>(linesBefore_[chunk]) + i;
}

std::size_t LogText::lineOfRow(std::int64_t row) const {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    row = std::clamp<std::int64_t>(row, 0, std::max<std::int64_t>(0, rowCount() - 1));
    const auto after = std::upper_bound(rowsBefore_.begin(), rowsBefore_.end() - 1, row);
    const auto chunk = static_cast<std::size_t>(after - rowsBefore_.begin()) - 1;
    const Chunk& c = chunks_[chunk];
    std::int64_t at = rowsBefore_[chunk];
    std::size_t i = 0;
    for (std::size_t text = 0; i + 1 < c.codes.size(); ++i) {
        // `at` becomes the first row after line i, so a line of two rows at row 0 answers for rows
        // 0 and 1, and row 2 goes to the next line.
        at += rowsIn(c, i, text);
        if (at > row) break;
    }
    return static_cast<std::size_t>(linesBefore_[chunk]) + i;
}

std::u16string LogText::text(std::int64_t from, std::int64_t to) const {
    from = std::clamp<std::int64_t>(from, 0, size());
    to = std::clamp<std::int64_t>(to, from, size());
    std::u16string out;
    out.reserve(static_cast<std::size_t>(to - from));
    std::size_t k = lineAt(from);
    std::int64_t start = lineStart(k);
    // Only the first start is searched for; later ones follow from the line lengths. For "ab" and
    // "c", the range 1 to 4 yields "b", a line break and "c".
    while (start < to) {
        const std::u16string l = line(k);
        // a and b are the part of the range inside this line, counted from its start. When the
        // range begins on the line break, a equals b and no letters are added.
        const std::int64_t a = std::max<std::int64_t>(from - start, 0);
        const std::int64_t b = std::min<std::int64_t>(to - start, static_cast<std::int64_t>(l.size()));
        if (a < b) out.append(l, static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
        // The break sits at start + length and is copied only if that position lies in the
        // half-open range from..to.
        if (to > start + static_cast<std::int64_t>(l.size()) && from <= start + static_cast<std::int64_t>(l.size())) out += u'\n';
        start += static_cast<std::int64_t>(l.size()) + 1;
        ++k;
    }
    return out;
}

// ---- totals

int LogText::measure(std::u16string_view line) const { return measure_ ? std::clamp(measure_(line), 1, 65535) : 1; }

// Two counters are needed because lengthIn() and rowsIn() each advance the one they are given; a
// shared one would skip texts. Each line adds one to chars for its line break.
void LogText::recount(Chunk& c) const {
    c.chars = 0;
    c.rows = 0;
    std::size_t text = 0, rows = 0;
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
        c.chars += lengthIn(c, i, text) + 1;
        c.rows += rowsIn(c, i, rows);
    }
}

// Entry k holds the sum of all chunks before k, and the extra last entry holds the whole: chunks
// of 3 and 5 lines give 0, 3, 8. The entries up to `chunk` must already be right, as the sums
// continue from there, and each chunk's chars and rows must be current.
void LogText::reindexFrom(std::size_t chunk) {
    linesBefore_.resize(chunks_.size() + 1);
    charsBefore_.resize(chunks_.size() + 1);
    rowsBefore_.resize(chunks_.size() + 1);
    if (chunk == 0) linesBefore_[0] = charsBefore_[0] = rowsBefore_[0] = 0;
    for (std::size_t k = chunk; k < chunks_.size(); ++k) {
        linesBefore_[k + 1] = linesBefore_[k] + static_cast<std::int64_t>(chunks_[k].codes.size());
        charsBefore_[k + 1] = charsBefore_[k] + chunks_[k].chars;
        rowsBefore_[k + 1] = rowsBefore_[k] + chunks_[k].rows;
    }
}

void LogText::setMeasure(Measure measure) {
    measure_ = std::move(measure);
    // The old row counts are kept for comparison, since the next loop overwrites them in place.
    const std::vector<std::uint16_t> before = codedRows_;
    for (std::size_t c = 0; c < coded_.size(); ++c) codedRows_[c] = static_cast<std::uint16_t>(this->measure(coded_[c]));
    // While the turns' lines keep their rows, only the lines of text are counted again: a
    // million coded lines are not read for a new width.
    const bool codedSame = before == codedRows_;
    for (Chunk& chunk : chunks_) {
        for (std::size_t t = 0; t < chunk.texts.size(); ++t) {
            const auto rows = static_cast<std::uint16_t>(this->measure(chunk.texts[t]));
            // Only the difference is applied: a text going from 2 rows to 3 adds 1 to the chunk.
            // The old count must be read before textRows is overwritten.
            chunk.rows += static_cast<std::int64_t>(rows) - chunk.textRows[t];
            chunk.textRows[t] = rows;
        }
        // A changed coded line affects an unknown number of lines in the chunk, so its rows are
        // summed afresh, which replaces the differences applied above.
        if (!codedSame) recount(chunk);
    }
    reindexFrom(0);
}

// ---- appending

LogText::Chunk& LogText::lastChunkWithRoom() {
    // The returned reference lasts only until chunks_ changes, so callers fetch it anew for each
    // piece they add.
    if (chunks_.back().codes.size() >= kChunk) {
        chunks_.emplace_back();
        // Reserved whole, so a chunk holds no room it does not use.
        chunks_.back().codes.reserve(kChunk);
        // The new chunk needs a closing entry in each table. Starting at the chunk before it works
        // because that chunk's opening totals are already right; the new chunk adds nothing until
        // the caller fills it.
        reindexFrom(chunks_.size() - 2);
    }
    return chunks_.back();
}

void LogText::appendCoded(std::uint8_t code) {
    Chunk& c = lastChunkWithRoom();
    c.codes.push_back(code);
    const std::int64_t chars = static_cast<std::int64_t>(coded_[code].size()) + 1;
    c.chars += chars;
    c.rows += codedRows_[code];
    // Only the last chunk grows, so only the closing totals move and no reindexing is needed. The
    // chunk's own sums must change by the same amounts, because a later reindexFrom() rebuilds the
    // totals from them.
    charsBefore_.back() += chars;
    rowsBefore_.back() += codedRows_[code];
    linesBefore_.back() += 1;
}

void LogText::appendCodes(std::span<const std::uint8_t> codes) {
    while (!codes.empty()) {
        Chunk& c = lastChunkWithRoom();
        // At least one place is free after lastChunkWithRoom(), so every pass makes progress. If 2
        // places are left for 5 codes, this pass takes 2 and the next one opens a new chunk.
        const std::size_t n = std::min(codes.size(), kChunk - c.codes.size());
        std::int64_t chars = 0, rows = 0;
        for (std::size_t i = 0; i < n; ++i) {
            chars += static_cast<std::int64_t>(coded_[codes[i]].size()) + 1;
            rows += codedRows_[codes[i]];
        }
        c.codes.insert(c.codes.end(), codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(n));
        c.chars += chars;
        c.rows += rows;
        charsBefore_.back() += chars;
        rowsBefore_.back() += rows;
        linesBefore_.back() += static_cast<std::int64_t>(n);
        codes = codes.subspan(n);
    }
}

void LogText::appendLine(std::u16string_view line) {
    Chunk& c = lastChunkWithRoom();
    const int rows = measure(line);
    // The mark, the text and its row count go in together: the n-th mark in codes belongs to the
    // n-th entry of both texts and textRows.
    c.codes.push_back(kTextLine);
    c.texts.emplace_back(line);
    c.textRows.push_back(static_cast<std::uint16_t>(rows));
    const std::int64_t chars = static_cast<std::int64_t>(line.size()) + 1;
    c.chars += chars;
    c.rows += rows;
    charsBefore_.back() += chars;
    rowsBefore_.back() += rows;
    linesBefore_.back() += 1;
}

void LogText::appendLineUtf8(std::string_view line) { appendLine(Utf16(line)); }

void LogText::appendTurnLines(const TurnRange& turns) {
    // Codes are copied in bulk only when they cover the whole range; in a mixed range, turns
    // without a code are stored as text at their place in the order.
    if (const auto codes = turns.codes(); codes.size() == turns.size()) {
        appendCodes(codes);
        return;
    }
    for (const Turn t : turns) {
        if (HasTurnCode(t))
            appendCoded(TurnCode(t));
        else
            appendLineUtf8(TurnLogLine(t));
    }
}

void LogText::append(const DocumentChange& change) {
    for (const std::string& line : change.leadingLogLines) appendLineUtf8(line);
    if (change.turnLogLines) appendTurnLines(change.turns);
}

// ---- editing

void LogText::replace(std::int64_t from, std::int64_t to, std::u16string_view with) {
    // `to` is clamped to no less than `from`, so a reversed range becomes an insertion at `from`.
    from = std::clamp<std::int64_t>(from, 0, size());
    to = std::clamp<std::int64_t>(to, from, size());
    // Whole lines are replaced, so the kept ends of the first and last line are joined to the new
    // text. In "ab", "cd", replacing 1 to 4 with "x", a break and "y" gives "ax" and "yd";
    // replacing 2 to 3 with nothing joins them to "abcd".
    const std::size_t first = lineAt(from), last = lineAt(to);
    // Head and tail are copied out now, while the lines and the totals behind lineStart() are
    // still unchanged.
    const std::u16string head = line(first).substr(0, static_cast<std::size_t>(from - lineStart(first)));
    const std::u16string tail = line(last).substr(static_cast<std::size_t>(to - lineStart(last)));
    // The new lines that stand where lines first..last stood.
    std::vector<std::u16string> lines{head};
    // Each line break opens another line, so there is always at least one line to put back, even
    // when `with` is empty.
    for (const char16_t ch : with) {
        if (ch == u'\n')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    lines.back() += tail;

    // Lines first..last out, chunk by chunk.
    Place p = placeOfLine(first);
    std::size_t count = last - first + 1;
    const std::size_t firstChunk = p.chunk;
    std::size_t chunk = p.chunk, index = p.index;
    // The removal may begin inside the first chunk but begins at index 0 in the later ones.
    // Afterwards `chunk` is one past the last chunk touched.
    while (count > 0) {
        Chunk& c = chunks_[chunk];
        const std::size_t n = std::min(count, c.codes.size() - index);
        // Both text bounds are counted before the codes go, because textIndex() reads the marks
        // about to be erased.
        const std::size_t t0 = textIndex(c, index), t1 = textIndex(c, index + n);
        c.codes.erase(c.codes.begin() + static_cast<std::ptrdiff_t>(index), c.codes.begin() + static_cast<std::ptrdiff_t>(index + n));
        c.texts.erase(c.texts.begin() + static_cast<std::ptrdiff_t>(t0), c.texts.begin() + static_cast<std::ptrdiff_t>(t1));
        c.textRows.erase(c.textRows.begin() + static_cast<std::ptrdiff_t>(t0), c.textRows.begin() + static_cast<std::ptrdiff_t>(t1));
        count -= n;
        ++chunk;
        index = 0;
    }
    // The new lines go where the first one stood, in its chunk.
    Chunk& c = chunks_[firstChunk];
    // The codes before p.index were not touched, so counting their marks still gives the right
    // place among the texts.
    const std::size_t at = p.index, t = textIndex(c, at);
    std::vector<std::uint16_t> rows;
    // The lines are measured before they are moved into the chunk, which leaves the strings in
    // `lines` unspecified.
    for (const std::u16string& l : lines) rows.push_back(static_cast<std::uint16_t>(measure(l)));
    // Every rebuilt line is stored as text, even one that was coded before the edit.
    c.codes.insert(c.codes.begin() + static_cast<std::ptrdiff_t>(at), lines.size(), kTextLine);
    c.texts.insert(c.texts.begin() + static_cast<std::ptrdiff_t>(t), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    c.textRows.insert(c.textRows.begin() + static_cast<std::ptrdiff_t>(t), rows.begin(), rows.end());
    // Chunks emptied by the removal go; one grown past twice its size is split.
    for (std::size_t k = chunk; k-- > firstChunk + 1;)
        if (chunks_[k].codes.empty()) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(k));
    // The first chunk is never erased, as it has just received the new lines. The min keeps the
    // range inside chunks_ after erasures.
    for (std::size_t k = firstChunk; k < std::min(chunk, chunks_.size()); ++k) recount(chunks_[k]);
    std::size_t k = firstChunk;
    // Each pass leaves kChunk lines behind and looks at the remainder next: 5 * kChunk lines end
    // as three chunks of kChunk and one of 2 * kChunk.
    while (chunks_[k].codes.size() > 2 * kChunk) {
        Chunk& big = chunks_[k];
        Chunk rest;
        // The text split is counted before the codes are cut, so that marks and texts part at the
        // same line.
        const std::size_t split = kChunk, tsplit = textIndex(big, split);
        rest.codes.assign(big.codes.begin() + static_cast<std::ptrdiff_t>(split), big.codes.end());
        rest.texts.assign(std::make_move_iterator(big.texts.begin() + static_cast<std::ptrdiff_t>(tsplit)), std::make_move_iterator(big.texts.end()));
        rest.textRows.assign(big.textRows.begin() + static_cast<std::ptrdiff_t>(tsplit), big.textRows.end());
        big.codes.resize(split);
        big.codes.shrink_to_fit();
        big.texts.resize(tsplit);
        big.textRows.resize(tsplit);
        recount(big);
        recount(rest);
        // Inserting can move the chunks in memory, so `big` must not be used after this.
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(k) + 1, std::move(rest));
        ++k;
    }
    // Chunks before the first edited one kept their sums, so their totals stand.
    reindexFrom(firstChunk);
}

std::size_t LogText::bytes() const {
    // The three total tables are resized together, so the capacity of one is taken for all.
    std::size_t n = chunks_.capacity() * sizeof(Chunk) + 3 * linesBefore_.capacity() * sizeof(std::int64_t);
    for (const Chunk& c : chunks_) {
        n += c.codes.capacity() + c.texts.capacity() * sizeof(std::u16string) + c.textRows.capacity() * sizeof(std::uint16_t);
        // A capacity up to 7 units is taken to lie inside the string object, already counted
        // through texts.
        for (const std::u16string& t : c.texts) n += t.capacity() > 7 ? (t.capacity() + 1) * sizeof(char16_t) : 0;
    }
    return n;
}
