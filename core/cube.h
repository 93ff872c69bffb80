// The cube's sticker state, its colour palette and the two whole-cube states.
#pragma once

#include <array>
#include <cstdint>

// One face's nine stickers, addressed (column 1..3, row 1..3).
struct FaceStickers {
    std::array<std::array<std::int32_t, 3>, 3> cells{};

    std::int32_t& operator()(int column, int row) { return cells[column - 1][row - 1]; }
    std::int32_t operator()(int column, int row) const { return cells[column - 1][row - 1]; }
    bool operator==(const FaceStickers&) const = default;
};

// All 54 stickers, addressed (face 1..6, column 1..3, row 1..3). Face 6 is
// stored mirrored left to right against how the net shows it.
struct CubeFaces {
    std::array<FaceStickers, 6> faces{};

    FaceStickers& operator[](int face) { return faces[face - 1]; }
    const FaceStickers& operator[](int face) const { return faces[face - 1]; }
    std::int32_t& operator()(int face, int column, int row) { return faces[face - 1](column, row); }
    std::int32_t operator()(int face, int column, int row) const { return faces[face - 1](column, row); }
    bool operator==(const CubeFaces&) const = default;
};

struct Rgb {
    std::uint8_t red, green, blue;
    constexpr bool operator==(const Rgb&) const = default;
};

// Indexed by colour index: 0 is an empty sticker, 1..6 the colour of face 1..6.
inline constexpr std::array<Rgb, 7> FaceColors{{
    {128, 0, 128},    // purple: empty
    {0, 128, 0},      // green
    {128, 128, 128},  // grey
    {255, 255, 0},    // yellow
    {0, 0, 255},      // blue
    {255, 0, 0},      // red
    {255, 255, 255},  // white
}};

inline constexpr int kMaxColourIndex = 6;

// Indexed like FaceColors: each colour's German name as it stands in a sentence.
inline constexpr std::array<const char*, 7> ColourNames{"leer", "grün", "grau", "gelb", "blau", "rot", "weiß"};

// The name of any stored value; one outside 0..6 is named like an empty sticker.
constexpr const char* ColourNameOf(std::int32_t index) {
    return (index >= 0 && index <= kMaxColourIndex) ? ColourNames[static_cast<std::size_t>(index)] : ColourNames[0];
}

// A colour for any stored value; values outside 0..6 never arrive, but must not
// index past the palette if one did.
constexpr Rgb ColourOf(std::int32_t index) {
    return (index >= 0 && index <= kMaxColourIndex) ? FaceColors[static_cast<std::size_t>(index)] : FaceColors[0];
}

// Every sticker of face f := f.
void FillStandardCube(CubeFaces& cube);
// Every sticker := 0.
void FillEmptyCube(CubeFaces& cube);

// Quarter turn in place: direction 0 counter-clockwise, 1 clockwise (column
// from the left, row from the top).
void RotateFaceGrid(int direction, FaceStickers& f);
// Mode 0 reverses the columns, mode 1 the rows.
void MirrorFaceGrid(int mode, FaceStickers& f);
