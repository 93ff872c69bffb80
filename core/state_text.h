// A cube state from text, as it is pasted, dropped or given on the command line: a facelet string, or
// a move sequence applied to the solved cube.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/cube.h"

struct StateFromText {
    enum class Kind { Facelets, Moves };
    Kind kind = Kind::Facelets;
    CubeFaces cube{};
    std::size_t moves = 0;   // the sequence's moves, groups written out (Moves only)
    std::string error;       // German, naming the position; the cube is then meaningless
    bool ok() const { return error.empty(); }
};

// A text that reads as a facelet string is one; else it is read as a move sequence. When neither
// reads, a text with a run of nine letters or more (no move is written that long) gets the facelet
// string's error, any other the notation's.
StateFromText ReadStateText(std::string_view text);
