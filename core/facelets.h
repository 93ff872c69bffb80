// The 54-letter facelet string of the cubing world (U, R, F, D, L, B faces) in and out; the one place that
// knows how our net lies on it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/cube.h"

inline constexpr std::size_t kFaceletCount = 54;
// The faces in the string's order, and the letter that names each.
inline constexpr std::array<char, 6> FaceletFaceLetters{'U', 'R', 'F', 'D', 'L', 'B'};
// [face in string order] our net's face: U is face 5, R 4, F 3, D 2, L 1, B 6.
inline constexpr std::array<int, 6> NetFaceOfFaceletFace{5, 4, 3, 2, 1, 6};

// Where the string's sticker `index` (0..53: face in string order, then row by row as seen from outside)
// lies in CubeFaces: face, column, row.
struct FaceletPlace {
    int face, column, row;
};
FaceletPlace FaceletPlaceOf(std::size_t index);

struct FaceletsOut {
    std::string facelets;  // 54 capital letters; empty with an error
    std::string error;     // why the state has no facelet string, in German
    bool ok() const { return error.empty(); }
};

// The letters name the face whose centre has that colour, so a turned whole cube reads as the same
// state seen from the front. Refused: a sticker left empty, centres not six distinct colours.
FaceletsOut FaceletsOf(const CubeFaces& cube);

struct FaceletsIn {
    CubeFaces cube{};   // in the solved cube's colours: U red (5), R blue (4), F yellow (3), …
    std::string error;  // "Zeichen 7: …" with the position counted in characters from 1
    bool ok() const { return error.empty(); }
};

// Upper or lower case letters; spaces, tabs and line breaks are skipped. Anything else is refused with its
// position and the character, and so is a count other than 54 or a centre that names another face.
FaceletsIn CubeFromFacelets(std::string_view text);
