// Turns kept compactly (one byte each) and a read-only view of them, forwards or taken back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/turns.h"

// Every turn a caller passes (dimension and column 1..3, distance 0..4, direction 0 or 1) has a
// one-byte code; any other turn has none.
inline constexpr int kTurnCodeCount = 90;
inline constexpr bool HasTurnCode(const Turn& t) {
    return t.dimension >= 1 && t.dimension <= 3 && t.column >= 1 && t.column <= 3 && t.distance >= 0 &&
           t.distance <= 4 && t.direction <= 1;
}
inline constexpr std::uint8_t TurnCode(const Turn& t) {
    return static_cast<std::uint8_t>(((t.dimension - 1) * 3 + (t.column - 1)) * 10 + t.distance * 2 + t.direction);
}
inline constexpr Turn TurnOfCode(std::uint8_t code) {
    return Turn{code / 30 + 1, code / 10 % 3 + 1, code % 10 / 2, static_cast<std::uint8_t>(code % 2)};
}
static_assert(TurnOfCode(TurnCode(Turn{3, 2, 4, 1})) == Turn{3, 2, 4, 1});
static_assert(TurnCode(Turn{3, 3, 4, 1}) == kTurnCodeCount - 1);

// The turn that takes a turn back: the same slice and distance the other way round.
constexpr Turn InverseTurn(const Turn& t) { return Turn{t.dimension, t.column, t.distance, static_cast<std::uint8_t>(1u - (t.direction & 1u))}; }

// The turns a change made: a view into storage that outlives the call it is handed to.
// Taken back (`inverse`), it yields each turn's inverse, the last turn first.
class TurnRange {
public:
    TurnRange() = default;
    TurnRange(std::span<const std::uint8_t> codes, bool inverse) : codes_(codes.data()), count_(codes.size()), inverse_(inverse) {}
    TurnRange(std::span<const Turn> turns, bool inverse) : wide_(turns.data()), count_(turns.size()), inverse_(inverse) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Turn operator[](std::size_t k) const {
        const std::size_t i = inverse_ ? count_ - 1 - k : k;
        const Turn t = wide_ ? wide_[i] : TurnOfCode(codes_[i]);
        return inverse_ ? InverseTurn(t) : t;
    }
    // The one-byte codes in order, where the view has them (forwards, every turn coded); else empty.
    std::span<const std::uint8_t> codes() const { return codes_ && !inverse_ ? std::span(codes_, count_) : std::span<const std::uint8_t>(); }
    Turn front() const { return (*this)[0]; }
    Turn back() const { return (*this)[count_ - 1]; }

    class Iterator {
    public:
        using value_type = Turn;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const TurnRange* range, std::size_t k) : range_(range), k_(k) {}
        Turn operator*() const { return (*range_)[k_]; }
        Iterator& operator++() { return ++k_, *this; }
        Iterator operator++(int) { return Iterator(range_, k_++); }
        bool operator==(const Iterator& other) const { return k_ == other.k_; }

    private:
        const TurnRange* range_ = nullptr;
        std::size_t k_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count_); }

    std::vector<Turn> toVector() const { return std::vector<Turn>(begin(), end()); }

private:
    const std::uint8_t* codes_ = nullptr;
    const Turn* wide_ = nullptr;
    std::size_t count_ = 0;
    bool inverse_ = false;
};

// A list of turns, one byte each while every turn has its code (as every caller's does).
class TurnList {
public:
    TurnList() = default;
    explicit TurnList(std::span<const Turn> turns) { append(turns); }

    void append(std::span<const Turn> turns);
    void push_back(const Turn& t) { append(std::span<const Turn>(&t, 1)); }
    void reserve(std::size_t n) { codes_.reserve(n); }
    std::size_t size() const { return wide_.empty() ? codes_.size() : wide_.size(); }
    bool empty() const { return size() == 0; }
    Turn operator[](std::size_t k) const { return wide_.empty() ? TurnOfCode(codes_[k]) : wide_[k]; }
    TurnRange range(bool inverse = false) const {
        return wide_.empty() ? TurnRange(std::span<const std::uint8_t>(codes_), inverse) : TurnRange(std::span<const Turn>(wide_), inverse);
    }
    void shrinkToFit() {
        codes_.shrink_to_fit();
        wide_.shrink_to_fit();
    }
    // The heap it holds.
    std::size_t bytes() const { return codes_.capacity() + wide_.capacity() * sizeof(Turn); }

private:
    std::vector<std::uint8_t> codes_;
    std::vector<Turn> wide_;  // every turn, once one had no code
};
