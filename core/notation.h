// Move notation in and out: reading a sequence ("R U R' U'", "[R, U]", "(M' U)4"), its inverse, the history text, the keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cube.h"
#include "core/face_turns.h"
#include "core/turns.h"

// A layer move turns one layer (R, M, …); a wide move a face and the middle
// layer beside it (Rw = r); a rotation the whole cube (x, y, z).
enum class MoveKind : std::uint8_t { Layer, Wide, Rotation };

// One move of notation. For a wide move `layer` is its face (U..B); for a
// rotation the face it follows: R for x, U for y, F for z.
struct Move {
    MoveKind kind;
    Layer layer;
    std::uint8_t quarters;  // clockwise quarter turns, 1..3 (3 is the ' move)
    bool operator==(const Move&) const = default;
};

// The slice turns a move consists of: one for a layer move, two for a wide
// move, three for a rotation.
struct MoveTurns {
    std::array<Turn, 3> turn{};
    int count = 0;
    const Turn* begin() const { return turn.data(); }
    const Turn* end() const { return turn.data() + count; }
};

MoveTurns TurnsOf(const Move& move);
// The move undone: the same layers, the other way.
Move InverseOf(const Move& move);
// "R", "U2", "M'", "Rw", "x'".
std::string MoveText(const Move& move);

// A stretch of the input: `begin` counts code points from 0 (the error texts
// count from 1); the same stretch in bytes of the UTF-8 input, and in UTF-16
// units as a QString counts them (a character outside the BMP is two).
struct TextSpan {
    std::uint32_t begin = 0, length = 0;
    std::uint32_t byteBegin = 0, byteLength = 0;
    std::uint32_t utf16Begin = 0, utf16Length = 0;
    bool operator==(const TextSpan&) const = default;
};

struct PlacedMove {
    Move move;
    TextSpan span;            // a move repeated by a group or inverted by a commutator keeps its written span
    std::uint32_t firstTurn;  // its slice turns in ParsedMoves::turns
    std::uint8_t turnCount;
};

// `position` is the 1-based code point the message names (span.begin + 1),
// `span` the token it names; `message` the whole text for the user, "Zeichen 7: …".
struct NotationError {
    std::size_t position = 0;
    TextSpan span;
    std::string message;
};

// The largest number of moves a sequence may have once groups and brackets
// are written out, and the deepest nesting of brackets.
inline constexpr std::size_t kMaxSequenceMoves = 1'000'000;
inline constexpr int kMaxNesting = 100;

// The longest input read, in characters: a text of 20 MB took seconds and a gigabyte to refuse.
inline constexpr std::size_t kMaxInputCharacters = 4'000'000;
// The error of an input longer than that ("Die Eingabe ist zu lang …"), else none.
std::optional<NotationError> InputTooLong(std::string_view input);
NotationError InputTooLongError(std::size_t characters);

struct ParsedMoves {
    std::vector<PlacedMove> moves;  // the flat sequence, groups and brackets written out
    std::vector<Turn> turns;        // every move's slice turns, in order
    std::optional<NotationError> error;  // when set, moves and turns are empty

    bool ok() const { return !error.has_value(); }
    std::span<const Turn> turnsOf(std::size_t move) const {
        return {turns.data() + moves[move].firstTurn, moves[move].turnCount};
    }
};

// Reads a whole input (UTF-8). Either every move or an error, never part.
ParsedMoves ParseMoves(std::string_view input);

struct InvertedText {
    std::string text;
    std::optional<NotationError> error;
    bool ok() const { return !error.has_value(); }
};

// The inverse of an input as notation, keeping its groups and brackets:
// "R U2 F'" → "F U2 R'", "(R U)3" → "(U' R')3", "(R U)2'" → "(R U)2",
// "[A, B]" → "[B, A]", "[A: B]" → "[A: B']". Comments are dropped. An input
// that does not parse gives its error.
InvertedText InvertNotation(std::string_view input);

// The nearest notation for a slice turn: a face or middle layer (M, E, S),
// its distance taken mod 4, the other direction as '. "" for a turn that
// changes nothing (distance a multiple of 4 or below 1, or no slice of the cube).
std::string NotationOf(const Turn& turn);
// Appends the turn's notation to a history line, a space before it unless
// the line is empty; a turn that changes nothing adds nothing.
void AppendNotation(std::string& line, const Turn& turn);
// "R U2 M' …" for the turns in order.
std::string HistoryLine(std::span<const Turn> turns);

// The move of a letter key: R L U D F B M E S clockwise, X Y Z the rotations
// x y z; with Shift the other way. `key` is the letter in either case (a Qt
// key code for a letter is its capital's ASCII code). None for any other key.
std::optional<Move> MoveForKey(int key, bool shift);

// Every turn through TurnSlice, in order: for tests and tools; the program turns through its document.
void ApplyTurns(CubeFaces& cube, std::span<const Turn> turns);
