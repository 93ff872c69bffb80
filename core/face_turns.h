// The layers of move notation (six faces, three middle slices) as slice turns of the net.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/turns.h"

// Face 5 is up (U), 4 right (R), 3 front (F), 2 down (D), 1 left (L), 6 back (B).
// M turns the middle layer between L and R as L does, E the one between U and
// D as D does, S the one between F and B as F does.
enum class Layer : std::uint8_t { U, R, F, D, L, B, M, E, S };

inline constexpr int kLayerCount = 9;
inline constexpr int kFaceLayerCount = 6;  // U..B; the slices follow them
inline constexpr std::array<char, kLayerCount> LayerLetters{'U', 'R', 'F', 'D', 'L', 'B', 'M', 'E', 'S'};

struct LayerSlice {
    std::int32_t dimension;
    std::int32_t column;
    std::uint8_t clockwise;  // the TurnSlice direction that turns the layer clockwise
};

// [layer] in the order of Layer: the slice that is the layer, and its clockwise
// direction, seen looking at the layer's face (for M, E, S: at L, D, F).
inline constexpr std::array<LayerSlice, kLayerCount> LayerSlices{{
    {2, 3, 0},  // U
    {1, 3, 0},  // R
    {3, 1, 1},  // F
    {2, 1, 1},  // D
    {1, 1, 1},  // L
    {3, 3, 0},  // B
    {1, 2, 1},  // M
    {2, 2, 1},  // E
    {3, 2, 1},  // S
}};

constexpr LayerSlice SliceOf(Layer layer) { return LayerSlices[static_cast<std::size_t>(layer)]; }

// The layer turned by `quarters` clockwise quarter turns (taken mod 4; 3 is
// one quarter turn the other way) as one TurnSlice call: a half turn is
// distance 2 in the clockwise direction. None for a multiple of 4.
constexpr std::optional<Turn> LayerTurn(Layer layer, int quarters) {
    const int q = ((quarters % 4) + 4) % 4;
    if (q == 0) return std::nullopt;
    const LayerSlice s = SliceOf(layer);
    const auto cw = s.clockwise, ccw = static_cast<std::uint8_t>(1 - s.clockwise);
    return Turn{s.dimension, s.column, q == 3 ? 1 : q, q == 3 ? ccw : cw};
}

// A slice turn read back as a layer and its clockwise quarter turns (1..3);
// none for a turn that changes nothing (distance a multiple of 4, or below 1)
// or whose dimension or column is outside 1..3.
struct LayerMove {
    Layer layer;
    int quarters;
    bool operator==(const LayerMove&) const = default;
};

constexpr std::optional<LayerMove> LayerMoveOf(const Turn& t) {
    if (t.distance < 1 || t.dimension < 1 || t.dimension > 3 || t.column < 1 || t.column > 3) return std::nullopt;
    for (int i = 0; i < kLayerCount; ++i) {
        const LayerSlice s = LayerSlices[static_cast<std::size_t>(i)];
        if (s.dimension != t.dimension || s.column != t.column) continue;
        const int q = t.distance % 4;
        if (q == 0) return std::nullopt;
        return LayerMove{static_cast<Layer>(i), (t.direction & 1u) == s.clockwise ? q : 4 - q};
    }
    return std::nullopt;
}
