// The waiting lines of the event log, one byte for a turn's line.
#include "core/log_backlog.h"

#include <algorithm>
#include <array>

namespace {

// Every coded turn's line, written once.
const std::array<std::string, kTurnCodeCount>& CodedLines() {
    // The function-local static is filled on the first call, and the slot number is the turn code
    // itself, so write() can look a coded line up without formatting it again.
    static const std::array<std::string, kTurnCodeCount> lines = [] {
        std::array<std::string, kTurnCodeCount> all;
        for (int c = 0; c < kTurnCodeCount; ++c) all[static_cast<std::size_t>(c)] = TurnLogLine(TurnOfCode(static_cast<std::uint8_t>(c)));
        return all;
    }();
    return lines;
}

}  // namespace

void LogBacklog::append(const DocumentChange& change) {
    // The leading lines go in before the turns, since the order of codes_ is the order in which
    // lines are written out.
    for (const std::string& line : change.leadingLogLines) appendLine(line);
    if (change.turnLogLines) appendTurnLines(change.turns);
}

void LogBacklog::appendLine(std::string line) {
    codes_.push_back(kTextLine);
    texts_.push_back(std::move(line));
}

void LogBacklog::appendTurnLines(const TurnRange& turns) {
    // The bulk copy is only right when codes() gives one code for each turn; otherwise the loop
    // below decides turn by turn.
    if (const auto codes = turns.codes(); codes.size() == turns.size()) {
        codes_.insert(codes_.end(), codes.begin(), codes.end());
        return;
    }
    for (const Turn t : turns) {
        if (HasTurnCode(t))
            codes_.push_back(TurnCode(t));
        else
            appendLine(TurnLogLine(t));
    }
}

// texts_ has no index of its own, so firstText must equal the number of kTextLine marks before
// `from`. With codes 5, 0xFF, 7, 0xFF and from = 2, firstText is 1.
void LogBacklog::write(std::string& out, std::size_t from, std::size_t to, std::size_t firstText) const {
    const auto& coded = CodedLines();
    std::size_t text = firstText;
    for (std::size_t k = from; k < to; ++k) {
        const std::uint8_t c = codes_[k];
        out += c == kTextLine ? texts_[text++] : coded[c];
        out += '\n';
    }
}

std::string LogBacklog::takeFront(std::size_t count) {
    count = std::min(count, codes_.size());
    std::string out;
    out.reserve(count * 58);
    write(out, 0, count, 0);
    // The marks are counted while the codes are still there; the same number of texts must leave,
    // or later marks would pair with the wrong text.
    const auto texts = static_cast<std::size_t>(std::count(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(count), kTextLine));
    codes_.erase(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(count));
    texts_.erase(texts_.begin(), texts_.begin() + static_cast<std::ptrdiff_t>(texts));
    return out;
}

std::string LogBacklog::takeBack(std::size_t count) {
    count = std::min(count, codes_.size());
    const std::size_t from = codes_.size() - count;
    const auto texts = static_cast<std::size_t>(std::count(codes_.begin() + static_cast<std::ptrdiff_t>(from), codes_.end(), kTextLine));
    std::string out;
    out.reserve(count * 58);
    // The texts of the last lines are the last ones of texts_: with 5 texts held and 2 marks in
    // the taken range, writing starts at text 3.
    write(out, from, codes_.size(), texts_.size() - texts);
    codes_.resize(from);
    texts_.resize(texts_.size() - texts);
    return out;
}

std::size_t LogBacklog::bytes() const {
    std::size_t n = codes_.size() + texts_.size() * sizeof(std::string);
    // A capacity up to 15 is taken to lie inside the string object, which sizeof has already
    // counted; a longer one adds its buffer and terminator.
    for (const std::string& t : texts_) n += t.capacity() > 15 ? t.capacity() + 1 : 0;
    return n;
}
