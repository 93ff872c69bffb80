// Turns kept one byte each, or whole once one turn has no code.
#include "core/turn_list.h"

void TurnList::append(std::span<const Turn> turns) {
    if (wide_.empty()) {
        std::size_t k = 0;
        const std::size_t start = codes_.size();
        codes_.resize(start + turns.size());
        for (; k < turns.size() && HasTurnCode(turns[k]); ++k) codes_[start + k] = TurnCode(turns[k]);
        if (k == turns.size()) return;
        codes_.resize(start + k);
        // No code for this one: from now on every turn is kept whole.
        wide_.reserve(codes_.size() + turns.size() - k);
        for (const std::uint8_t c : codes_) wide_.push_back(TurnOfCode(c));
        codes_ = {};
        turns = turns.subspan(k);
    }
    wide_.insert(wide_.end(), turns.begin(), turns.end());
}
