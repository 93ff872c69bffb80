// Move notation: what the reader makes of each construct, its inverse, its errors, and what the moves do to a real cube.
#include "core/notation.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cube.h"
#include "core/known_cubes.h"
#include "core/pieces.h"

namespace {

// The moves as one line, or the error text.
std::string Flat(const std::string& input) {
    // A failed read returns its message instead of moves, so a row of kReads that is refused shows
    // the reason in the comparison itself rather than an empty string.
    const ParsedMoves p = ParseMoves(input);
    if (!p.ok()) return p.error->message;
    std::string s;
    // Built from p.moves, not p.turns, so a wide move or a rotation stays one word. MoveText
    // writes one spelling for each move: "r'" comes back as "Rw'", "F2'" as "F2" and "L3'" as "L".
    for (const PlacedMove& m : p.moves) {
        if (!s.empty()) s += ' ';
        s += MoveText(m.move);
    }
    return s;
}

// Plays the input's slice turns on a copy of the cube and returns it. A failed read is recorded as
// a test failure but does not stop here; as a failed read leaves the turns empty, the cube then
// comes back unchanged. Nested calls run from the inside out, so After(b, After(a)) plays a first.
CubeFaces After(const std::string& input, CubeFaces cube = Solved()) {
    const ParsedMoves p = ParseMoves(input);
    EXPECT_TRUE(p.ok()) << input << ": " << (p.ok() ? "" : p.error->message);
    ApplyTurns(cube, p.turns);
    return cube;
}

// One input with two expected readings of it: the moves fully written out, and the inverse, which
// keeps the groups and brackets of the input.
struct ReadCase {
    const char* name;
    const char* input;
    const char* moves;    // the flat sequence
    const char* inverse;  // InvertNotation's text
};

// The inverse column keeps the input's spelling while the moves column does not: "r'" reads as
// "Rw'" but is undone by "r". Inverting swaps the two parts of a commutator, so [R, U] becomes [U,
// R]. In a conjugate just the part after the colon is inverted, since the first part is undone by
// the conjugate anyway: [R U: F' D] becomes [R U: D' F]. A primed count loses its prime, so (R
// U)3' becomes (R U)3.
constexpr ReadCase kReads[]{
    {"face moves", "R L U D F B", "R L U D F B", "B' F' D' U' L' R'"},
    {"amounts", "R2 U' F2' D3 L3' B1", "R2 U' F2 D' L B", "B' L' D F2 U R2"},
    {"slices", "M E' S2", "M E' S2", "S2 E M'"},
    {"rotations", "x y' z2", "x y' z2", "z2 y x'"},
    {"wide moves in both spellings", "Rw r' Lw2 l Uw' u Dw d2 Fw f Bw' b",
     "Rw Rw' Lw2 Lw Uw' Uw Dw Dw2 Fw Fw Bw' Bw", "b' Bw f' Fw' d2 Dw' u' Uw l' Lw2 r Rw'"},
    {"sune", "R U R' U R U2 R'", "R U R' U R U2 R'", "R U2 R' U' R U' R'"},
    {"group with a count", "(R U)3", "R U R U R U", "(U' R')3"},
    {"group undone by its count", "(R U)2'", "U' R' U' R'", "(R U)2"},
    {"group of three undone", "(R U)3'", "U' R' U' R' U' R'", "(R U)3"},
    {"group without a count", "(R U) F", "R U F", "F' (U' R')"},
    {"group undone without a count", "(R U)'", "U' R'", "(R U)"},
    {"commutator", "[R, U]", "R U R' U'", "[U, R]"},
    {"commutator without spaces", "[R,U]", "R U R' U'", "[U, R]"},
    {"conjugate", "[R: U]", "R U R'", "[R: U']"},
    {"conjugate of several moves", "[R U: F' D]", "R U F' D U' R'", "[R U: D' F]"},
    {"conjugate of a commutator", "[F: [R, U]]", "F R U R' U' F'", "[F: [U, R]]"},
    {"commutator of a conjugate", "[[R: U], D]", "R U R' D R U' R' D'", "[D, [R: U]]"},
    {"commutator in a group", "([R, U])2", "R U R' U' R U R' U'", "([U, R])2"},
    {"group in a commutator", "[(R U)2, F2]", "R U R U F2 U' R' U' R' F2", "[F2, (R U)2]"},
    {"nested groups", "((R U)2 F)2", "R U R U F R U R U F", "(F' (U' R')2)2"},
    {"undone group of a conjugate", "([R: [U, F]])2'", "R F U F' U' R' R F U F' U' R'", "([R: [U, F]])2"},
    {"comments", "R // U\nF // bis zum Ende", "R F", "F' R'"},
    {"comment glued to a move", "R// U\nF", "R F", "F' R'"},
    {"comment ended by other line breaks", "R // U\rF // D\u2029B", "R F B", "B' F' R'"},
    {"spaces, tabs, line breaks", "  R\tU\n\r\nF\u00A0B ", "R U F B", "B' F' U' R'"},
    {"empty input", "", "", ""},
    {"only a comment", "// nichts", "", ""},
};

TEST(Notation, ReadsEachConstruct) {
    for (const ReadCase& k : kReads) {
        // Adds the row's name to any failure below, which would otherwise give no hint which row
        // of the table it came from.
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Flat(k.input), k.moves);
        const InvertedText inverse = InvertNotation(k.input);
        ASSERT_TRUE(inverse.ok());
        EXPECT_EQ(inverse.text, k.inverse);
    }
}

// The inverse read back and applied after the input leaves every sticker where it was.
TEST(Notation, InverseUndoesTheInput) {
    for (const ReadCase& k : kReads) {
        SCOPED_TRACE(k.name);
        const std::string inverse = InvertNotation(k.input).text;
        // The inner call plays the input and the outer one its inverse. Comparing stickers instead
        // of text also covers rows where both columns of the table could be wrong in the same way.
        EXPECT_EQ(After(inverse, After(k.input, Labelled())), Labelled());
    }
}

// An input that must be refused. The position counts characters from 1 and appears a second time
// inside the message, so the two have to be changed together.
struct ErrorCase {
    const char* name;
    const char* input;
    std::size_t position;
    const char* message;
};

// Where an error points depends on its kind: an unclosed bracket is reported at its opening, a
// missing separator at the closing bracket, an empty part at its separator and a bad count at the
// count. The limit applies to the written-out sequence: [(R U)250000, F] is 500,000 + 1 + 500,000
// + 1 = 1,000,002 moves, and ((R U)1000)1000 is 2,000 times 1,000. In "// äöü\nR Q" the Q is
// character 10, though it is byte 13.
const ErrorCase kErrors[]{
    {"unknown move", "R' U' Q", 7, "Zeichen 7: unbekannter Zug „Q“"},
    {"moves written together", "RU", 1, "Zeichen 1: unbekannter Zug „RU“"},
    {"move glued after an amount", "R U2R", 3, "Zeichen 3: unbekannter Zug „U2R“"},
    {"capital rotation", "X", 1, "Zeichen 1: unbekannter Zug „X“"},
    {"wide slice", "Mw", 1, "Zeichen 1: unbekannter Zug „Mw“"},
    {"two primes", "R''", 1, "Zeichen 1: unbekannter Zug „R''“"},
    {"prime before the amount", "R'2", 1, "Zeichen 1: unbekannter Zug „R'2“"},
    {"typographic prime", "R\u2019", 1, "Zeichen 1: unbekannter Zug „R’“ (den Strich als ' schreiben)"},
    {"amount four", "R4", 1, "Zeichen 1: Zug „R4“: als Anzahl nur 1, 2 oder 3"},
    {"amount zero", "U R0", 3, "Zeichen 3: Zug „R0“: als Anzahl nur 1, 2 oder 3"},
    {"amount without a move", "R 2", 3, "Zeichen 3: Anzahl „2“ ohne Zug davor"},
    {"long token cut short", "QQQQQQQQQQQQQQQQQQQQQQQQQ", 1, "Zeichen 1: unbekannter Zug „QQQQQQQQQQQQQQQQQQQQ…“"},
    {"open group", "R (R U", 3, "Zeichen 3: „(“ wird nicht geschlossen"},
    {"close without open", "R U)", 4, "Zeichen 4: „)“ ohne „(“"},
    {"open bracket", "[R, U", 1, "Zeichen 1: „[“ wird nicht geschlossen"},
    {"open bracket before its separator", "[R U", 1, "Zeichen 1: „[“ wird nicht geschlossen"},
    {"square close without open", "R]", 2, "Zeichen 2: „]“ ohne „[“"},
    {"group closed by ]", "(R U]", 5, "Zeichen 5: „]“ passt nicht zu „(“ an Zeichen 1"},
    {"bracket closed by )", "[R, U)", 6, "Zeichen 6: „)“ passt nicht zu „[“ an Zeichen 1"},
    {"bracket closed by ) before its separator", "[R)", 3, "Zeichen 3: „)“ passt nicht zu „[“ an Zeichen 1"},
    {"missing separator", "[R U]", 5, "Zeichen 5: „,“ oder „:“ fehlt vor „]“"},
    {"empty first part", "[, U]", 2, "Zeichen 2: leerer Teil vor „,“"},
    {"empty second part", "[R, ]", 3, "Zeichen 3: leerer Teil nach „,“"},
    {"empty conjugated part", "[R:]", 3, "Zeichen 3: leerer Teil nach „:“"},
    {"three parts", "[R, U, F]", 6, "Zeichen 6: zweites Trennzeichen „,“ in der eckigen Klammer an Zeichen 1"},
    {"comma outside brackets", "R, U", 2, "Zeichen 2: „,“ außerhalb einer eckigen Klammer [A, B]"},
    {"colon outside brackets", "R: U", 2, "Zeichen 2: „:“ außerhalb einer eckigen Klammer [A: B]"},
    {"comma in a group", "(R, U)", 3, "Zeichen 3: „,“ gehört nicht in runde Klammern, nur in [A, B]"},
    {"empty group", "R ( )2", 3, "Zeichen 3: leere Klammer „( )“"},
    {"count zero", "(R U)0", 6, "Zeichen 6: Anzahl „0“ ist zu klein (mindestens 1)"},
    {"bad count", "(R U)2x", 6, "Zeichen 6: ungültige Anzahl „2x“ nach „)“"},
    {"count with two primes", "(R U)3''", 6, "Zeichen 6: ungültige Anzahl „3''“ nach „)“"},
    {"move glued to a group", "(R U)R", 6, "Zeichen 6: Leerzeichen fehlt vor „R“"},
    {"group glued to a move", "R(U)", 2, "Zeichen 2: Leerzeichen fehlt vor „(“"},
    {"brackets glued together", "[R, U][F, D]", 7, "Zeichen 7: Leerzeichen fehlt vor „[“"},
    {"count after a commutator", "[R, U]2", 7,
     "Zeichen 7: Anzahl „2“ nach „]“ nicht erlaubt, zum Wiederholen „( … )“ verwenden"},
    {"single slash", "R / U", 3, "Zeichen 3: einzelnes „/“, ein Kommentar beginnt mit „//“"},
    {"count too large", "(R U)1000000", 6, "Zeichen 6: mit der Anzahl „1000000“ wird die Folge länger als 1.000.000 Züge"},
    {"nested counts too large", "((R U)1000)1000", 12,
     "Zeichen 12: mit der Anzahl „1000“ wird die Folge länger als 1.000.000 Züge"},
    {"count beyond any integer", "(R)99999999999999999999999", 4,
     "Zeichen 4: mit der Anzahl „99999999999999999999…“ wird die Folge länger als 1.000.000 Züge"},
    {"commutator too long", "[(R U)250000, F]", 1, "Zeichen 1: die Folge wird länger als 1.000.000 Züge"},
    {"position in code points", "// äöü\nR Q", 10, "Zeichen 10: unbekannter Zug „Q“"},
    {"letter outside ASCII", "R ä", 3, "Zeichen 3: unbekannter Zug „ä“"},
    {"invalid UTF-8", "R \xFF", 3, "Zeichen 3: ungültige UTF-8-Folge"},
    {"cut UTF-8", "R \xC3", 3, "Zeichen 3: ungültige UTF-8-Folge"},
};

TEST(Notation, ErrorsNameThePositionAndTheToken) {
    for (const ErrorCase& k : kErrors) {
        SCOPED_TRACE(k.name);
        const ParsedMoves p = ParseMoves(k.input);
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error->position, k.position);
        EXPECT_EQ(p.error->message, k.message);
        // An error leaves no partial result, even when valid moves stand before the bad token, as
        // in "R' U' Q". Callers such as After rely on this when they use the turns after a failed
        // read.
        EXPECT_TRUE(p.moves.empty());
        EXPECT_TRUE(p.turns.empty());
        // The inverter has to refuse the same inputs with the same words as the reader, so both
        // are checked against one table.
        const InvertedText inverse = InvertNotation(k.input);
        ASSERT_FALSE(inverse.ok());
        EXPECT_EQ(inverse.error->message, k.message);
    }
}

// A character with no visible form is named by its code, and none is copied into the message.
TEST(Notation, ErrorTextShowsInvisibleCharactersByTheirCode) {
    // The input is a std::string here, unlike in ErrorCase, because a C string would end at the
    // first NUL.
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    // The inputs with a NUL give their length explicitly: "R Q\0U" is 5 characters. In the escape
    // row the token ends before the "[", so just U+001B is named. The cut after twenty counts
    // characters of the input, not of the text that stands for them, so twenty control characters
    // fill 120 places before the ellipsis.
    const Case cases[]{
        {"NUL", std::string("R Q\0U", 5), "Zeichen 3: unbekannter Zug „QU+0000U“"},
        {"NUL alone", std::string("R \0", 3), "Zeichen 3: unbekannter Zug „U+0000“"},
        {"escape and bell", "R \x1B[2J\x07", "Zeichen 3: unbekannter Zug „U+001B“"},
        {"delete", "R\x7F", "Zeichen 1: unbekannter Zug „RU+007F“"},
        {"C1 control", "Q\u0085", "Zeichen 1: unbekannter Zug „QU+0085“"},
        {"zero width space", "R\u200B", "Zeichen 1: unbekannter Zug „RU+200B“"},
        {"right-to-left override", "\u202ER", "Zeichen 1: unbekannter Zug „U+202ER“"},
        {"cut after twenty", std::string(25, '\x01'),
         "Zeichen 1: unbekannter Zug „U+0001U+0001U+0001U+0001U+0001U+0001U+0001U+0001U+0001U+0001U+0001U+0001U+0001U+0001"
         "U+0001U+0001U+0001U+0001U+0001U+0001…“"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedMoves p = ParseMoves(c.input);
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error->message, c.message);
        // Looks for raw control bytes that slipped into the message. Without the cast, the bytes
        // of the German quotation marks would be negative where char is signed, and would fail the
        // comparison.
        for (const char b : p.error->message) EXPECT_GE(static_cast<unsigned char>(b), 0x20);
    }
}

// An input beyond the cap is refused before it is read, whatever it holds.
TEST(Notation, OverlongInputIsRefusedWithItsLength) {
    // Exactly at the cap the input is still read, and spaces alone give an empty sequence without
    // an error.
    const std::string atCap(kMaxInputCharacters, ' ');
    EXPECT_TRUE(ParseMoves(atCap).ok());
    // The added character is a valid move, so the length is the one reason left to refuse this
    // input.
    const std::string pastCap = atCap + "R";
    const char* message = "Die Eingabe ist zu lang (4.000.001 Zeichen): eine Zugfolge darf höchstens 4.000.000 Zeichen haben.";
    const ParsedMoves p = ParseMoves(pastCap);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error->message, message);
    EXPECT_TRUE(p.moves.empty());
    const InvertedText inverse = InvertNotation(pastCap);
    ASSERT_FALSE(inverse.ok());
    EXPECT_EQ(inverse.error->message, message);
    // characters, not bytes: four million umlauts are eight million bytes and still allowed
    std::string umlauts;
    // U+00A0 takes two bytes in UTF-8, so a limit that counted bytes would be reached halfway
    // through this loop.
    for (std::size_t k = 0; k < kMaxInputCharacters; ++k) umlauts += "\u00A0";
    EXPECT_FALSE(InputTooLong(umlauts).has_value());
    // Two characters past the cap, so that the message has to give the real length and not just
    // the cap plus one.
    EXPECT_EQ(InputTooLong(umlauts + "\u00A0\u00A0")->message,
              "Die Eingabe ist zu lang (4.000.002 Zeichen): eine Zugfolge darf höchstens 4.000.000 Zeichen haben.");
}

TEST(Notation, ErrorMarksTheWholeToken) {
    const ParsedMoves p = ParseMoves("R Rw3 U2'x");  // Rw3 is a wide move turned three times
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error->position, 7u);
    // A span holds three pairs of start and length, in code points, in bytes and in UTF-16 units,
    // all counted from 0. The token "U2'x" therefore starts at 6 while the reported position is 7.
    // The input is plain ASCII, so the three pairs agree.
    EXPECT_EQ(p.error->span, (TextSpan{6, 4, 6, 4, 6, 4}));
    const ParsedMoves q = ParseMoves("(R U) ( )");
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.error->position, 7u);
    // For an empty group the span runs from the opening to the closing bracket, with the space
    // between them: 3 characters.
    EXPECT_EQ(q.error->span, (TextSpan{6, 3, 6, 3, 6, 3}));
    const ParsedMoves u = ParseMoves("R ä\U0001F600");  // a QString selects it as three units
    ASSERT_FALSE(u.ok());
    // The token is two code points. In UTF-8 they take 2 + 4 = 6 bytes, in UTF-16 1 + 2 = 3 units.
    EXPECT_EQ(u.error->span, (TextSpan{2, 2, 2, 6, 2, 3}));
}

TEST(Notation, NestingHasALimit) {
    // As many brackets as allowed, one inside the other. One more pair around them is refused at
    // the 101st opening bracket, which is character 101 because nothing but brackets stands before
    // it.
    const std::string deep = std::string(kMaxNesting, '(') + "R" + std::string(kMaxNesting, ')');
    EXPECT_TRUE(ParseMoves(deep).ok());
    const std::string deeper = "(" + deep + ")";
    const ParsedMoves p = ParseMoves(deeper);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error->message, "Zeichen 101: zu tief verschachtelt (höchstens 100 Klammern ineinander)");
}

TEST(Notation, RepeatCountUpToTheLimit) {
    const ParsedMoves p = ParseMoves("(R U)500000");
    ASSERT_TRUE(p.ok());
    // Two moves times 500,000 is exactly the limit, which still counts as allowed. R and U are one
    // slice turn each, so the turns come to the same number; with wide moves or rotations there
    // would be more turns than moves.
    EXPECT_EQ(p.moves.size(), kMaxSequenceMoves);
    EXPECT_EQ(p.turns.size(), kMaxSequenceMoves);
    // The count alone would pass; the single F after the group takes the sequence over the limit,
    // so the total is checked and not just each group.
    EXPECT_FALSE(ParseMoves("(R U)500000 F").ok());
}

// The "Schritt" button names and marks the move in the input; a repeated or
// undone move points to where it is written.
TEST(Notation, MovesKnowWhereTheyAreWritten) {
    const ParsedMoves p = ParseMoves("R  U2'\n(F)2 [L, D]");
    ASSERT_TRUE(p.ok());
    // The start is counted from 0 and the prime belongs to the move, so U2' is 3 characters from 3
    // on. Both passes of (F)2 point to the one F at 8, and the L' and D' that end the commutator
    // point to the L and D they undo.
    const TextSpan expected[]{
        {0, 1, 0, 1, 0, 1},    {3, 3, 3, 3, 3, 3},    {8, 1, 8, 1, 8, 1},    {8, 1, 8, 1, 8, 1},    // R U2' F F
        {13, 1, 13, 1, 13, 1}, {16, 1, 16, 1, 16, 1}, {13, 1, 13, 1, 13, 1}, {16, 1, 16, 1, 16, 1},  // L D L' D'
    };
    // Must stop the test on a mismatch, since the loop below indexes p.moves by the length of the
    // expected list.
    ASSERT_EQ(p.moves.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(p.moves[i].span, expected[i]) << i;

    // Code points, bytes and UTF-16 units part after characters outside ASCII and outside the BMP.
    const ParsedMoves q = ParseMoves("// äö\nR");
    ASSERT_EQ(q.moves.size(), 1u);
    // Six characters stand before the R, the line break included. The two umlauts take two bytes
    // each, which makes 8 bytes, but one UTF-16 unit each, which leaves 6.
    EXPECT_EQ(q.moves[0].span, (TextSpan{6, 1, 8, 1, 6, 1}));
    const ParsedMoves r = ParseMoves("// \U0001F600\nR2");
    ASSERT_EQ(r.moves.size(), 1u);
    // Before R2 stand 5 code points. The emoji takes four bytes and two UTF-16 units, so the
    // starts are 5, 3 + 4 + 1 = 8 and 3 + 2 + 1 = 6; the length is 2 in all three.
    EXPECT_EQ(r.moves[0].span, (TextSpan{5, 2, 8, 2, 6, 2}));
}

TEST(Notation, EachMoveHasItsSliceTurns) {
    const ParsedMoves p = ParseMoves("R Rw x M2");
    ASSERT_TRUE(p.ok());
    // A face or slice move turns one layer, a wide move two and a rotation all three.
    const std::size_t counts[]{1, 2, 3, 1};
    ASSERT_EQ(p.moves.size(), 4u);
    std::size_t first = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The turns of the moves lie one after another in p.turns without gaps, so each move
        // starts where the counts before it add up to: 0, 1, 3 and 6.
        EXPECT_EQ(p.moves[i].firstTurn, first);
        EXPECT_EQ(p.turnsOf(i).size(), counts[i]);
        first += counts[i];
    }
    EXPECT_EQ(p.turns.size(), 7u);
    // A half turn is one slice turn of distance 2.
    EXPECT_EQ(p.turnsOf(3)[0].distance, 2);
}

// ---- a real cube's physics

bool IsSolved(const CubeFaces& c) { return c == Solved(); }

TEST(NotationOnACube, SexyMoveHasOrderSix) {
    EXPECT_TRUE(IsSolved(After("(R U R' U')6")));
    for (int k = 1; k < 6; ++k) {
        // The commutator needs round brackets around it, because a count straight after "]" is
        // refused. Counts 1 to 5 must leave the cube unsolved, which makes 6 the order and not
        // just a multiple of it.
        const CubeFaces c = After("([R, U])" + std::to_string(k));
        EXPECT_FALSE(IsSolved(c)) << k;
        EXPECT_TRUE(IsRealCube(c)) << k;
    }
    EXPECT_TRUE(IsSolved(After("([R, U])6")));
}

TEST(NotationOnACube, SliceAndUpCycleAfterEight) {
    EXPECT_EQ(After("(M' U)8", Labelled()), Labelled());
    // After four rounds the middle layer has turned four quarters and its centres are home again,
    // so what still differs from solved are moved or flipped pieces.
    const CubeFaces four = After("(M' U)4");
    EXPECT_FALSE(IsSolved(four));
    EXPECT_TRUE(IsRealCube(four));
}

// The colour each face shows after a whole-cube turn of the solved cube,
// [face - 1]; looking at the cube: x brings the front up, y the front to the
// left, z the top to the right.
struct RotationCase {
    const char* moves;
    std::array<int, 6> faceColour;
};

// Read the row for x as an example: the top, face 5, shows 3, the front's colour; the back, face
// 6, shows 5; the bottom, face 2, shows 6; the front shows 2; faces 1 and 4 keep theirs. Half
// turns about all three axes cancel out, so x2 y2 z2 leaves the cube as it was. Rw L' turns all
// three layers the same way and equals x.
constexpr RotationCase kRotations[]{
    {"x", {1, 6, 2, 4, 3, 5}},
    {"x'", {1, 3, 5, 4, 6, 2}},
    {"y", {3, 2, 4, 6, 5, 1}},
    {"z", {2, 4, 3, 5, 1, 6}},
    {"x2 y2 z2", {1, 2, 3, 4, 5, 6}},
    {"x y z", {6, 5, 4, 3, 2, 1}},
    {"Rw L'", {1, 6, 2, 4, 3, 5}},
};

TEST(NotationOnACube, RotationsTurnTheWholeCube) {
    for (const RotationCase& k : kRotations) {
        SCOPED_TRACE(k.moves);
        const CubeFaces c = After(k.moves);
        for (int f = 1; f <= 6; ++f)
            for (int col = 1; col <= 3; ++col)
                for (int r = 1; r <= 3; ++r) EXPECT_EQ(c(f, col, r), k.faceColour[f - 1]) << f << col << r;
    }
}

TEST(NotationOnACube, WideMoveIsFacePlusMiddleLayer) {
    // M turns in the sense of L, E in that of D and S in that of F. That is why Rw, Uw and Bw take
    // the middle layer with a prime, while Lw, Dw and Fw take it without one. The rotations below
    // add the opposite face, again with a prime, as it is seen from the other side.
    const CubeFaces rw = After("Rw", Labelled());
    EXPECT_EQ(rw, After("R M'", Labelled()));
    EXPECT_EQ(After("r", Labelled()), rw);
    EXPECT_EQ(rw[1], Labelled()[1]);           // L stays
    EXPECT_EQ(After("Rw", Solved())(5, 2, 2), 3);  // the front centre comes up, as with x
    EXPECT_EQ(After("Lw", Labelled()), After("L M", Labelled()));
    EXPECT_EQ(After("Uw", Labelled()), After("U E'", Labelled()));
    EXPECT_EQ(After("Dw", Labelled()), After("D E", Labelled()));
    EXPECT_EQ(After("Fw", Labelled()), After("F S", Labelled()));
    EXPECT_EQ(After("Bw", Labelled()), After("B S'", Labelled()));
    EXPECT_EQ(After("x", Labelled()), After("R M' L'", Labelled()));
    EXPECT_EQ(After("y", Labelled()), After("U E' D'", Labelled()));
    EXPECT_EQ(After("z", Labelled()), After("F S B'", Labelled()));
}

// Half turns of all six faces give the checkerboard: every edge shows the
// opposite face's colour, corners and centres stay.
TEST(NotationOnACube, PonsAsinorumIsTheCheckerboard) {
    const CubeFaces c = After("R2 L2 U2 D2 F2 B2");
    // Indexed by the face number itself, so entry 0 is a filler.
    constexpr int kOpposite[]{0, 4, 5, 6, 1, 2, 3};
    for (int f = 1; f <= 6; ++f)
        for (int col = 1; col <= 3; ++col)
            for (int r = 1; r <= 3; ++r) {
                // An edge sticker has exactly one of column and row in the middle; a corner has
                // neither and the centre has both.
                const bool edge = (col == 2) != (r == 2);
                EXPECT_EQ(c(f, col, r), edge ? kOpposite[f] : f) << f << col << r;
            }
}

// The superflip: every edge turned over in its place, corners and centres solved.
TEST(NotationOnACube, SuperflipFlipsEveryEdge) {
    const CubeFaces c = After("U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2");
    for (int f = 1; f <= 6; ++f)
        for (int col = 1; col <= 3; ++col)
            for (int r = 1; r <= 3; ++r) {
                const StickerSpot s = SpotOf({f, col, r});
                const Vec3 p = s.position;
                // An edge piece lies off the middle along exactly two axes, a corner along three
                // and a centre along one.
                const bool edge = (p.x != 0) + (p.y != 0) + (p.z != 0) == 2;
                // Taking away the direction the sticker faces leaves the direction of the edge's
                // other sticker: position (0, 1, 1) facing (0, 1, 0) gives (0, 0, 1). A flipped
                // edge shows that neighbour's colour. For corners and centres the result is not
                // used.
                const Vec3 other{p.x - s.outward.x, p.y - s.outward.y, p.z - s.outward.z};
                EXPECT_EQ(c(f, col, r), edge ? FaceFacing(other) : f) << f << col << r;
            }
    EXPECT_TRUE(IsRealCube(c));
}

// ---- history and keys

struct HistoryCase {
    Turn turn;
    const char* text;
};

// A turn is dimension, column, distance in quarters and direction. Distances count modulo 4: 6
// quarters are U2, 5 are a single U', and 7 in the direction of S are S'. The same direction value
// means opposite signs on opposite faces, as with R at 0 and L at 1. Distances of 4, 0 or -1 and a
// dimension or column outside 1 to 3 have no notation and give an empty text.
constexpr HistoryCase kHistory[]{
    {{2, 3, 1, 0}, "U"},  {{2, 3, 1, 1}, "U'"}, {{2, 3, 2, 1}, "U2"}, {{2, 3, 6, 0}, "U2"}, {{2, 3, 5, 1}, "U'"},
    {{1, 3, 1, 0}, "R"},  {{1, 1, 1, 1}, "L"},  {{3, 1, 1, 1}, "F"},  {{3, 3, 1, 0}, "B"},  {{2, 1, 3, 1}, "D'"},
    {{1, 2, 1, 1}, "M"},  {{1, 2, 3, 1}, "M'"}, {{2, 2, 1, 0}, "E'"}, {{3, 2, 2, 0}, "S2"}, {{3, 2, 7, 1}, "S'"},
    {{2, 3, 4, 0}, ""},   {{2, 3, 0, 1}, ""},   {{2, 3, -1, 0}, ""},  {{0, 2, 1, 0}, ""},   {{1, 4, 1, 0}, ""},
};

TEST(NotationHistory, NearestNotationOfATurn) {
    for (const HistoryCase& k : kHistory) {
        SCOPED_TRACE(std::string(TurnLogLine(k.turn)));
        EXPECT_EQ(NotationOf(k.turn), k.text);
        // The text read back does to the cube what the turn does.
        CubeFaces turned = Labelled();
        // Rows with no such slice skip the turn and expect an untouched cube. The rows with
        // distance 4, 0 and -1 do reach TurnSlice, which has to leave the stickers alone to match
        // their empty text.
        if (k.turn.dimension >= 1 && k.turn.dimension <= 3 && k.turn.column >= 1 && k.turn.column <= 3)
            TurnSlice(turned, k.turn);
        EXPECT_EQ(After(k.text, Labelled()), turned);
    }
}

TEST(NotationHistory, LineJoinsTurnsAndSkipsEmptyOnes) {
    EXPECT_EQ(HistoryLine(ParseMoves("R U2 M' E S'").turns), "R U2 M' E S'");
    // A whole-cube turn or a wide move shows as the slice turns it is made of.
    EXPECT_EQ(HistoryLine(ParseMoves("x").turns), "R M' L'");
    EXPECT_EQ(HistoryLine(ParseMoves("r'").turns), "R' M");
    // The middle turn is four quarters and has no text, so it must not leave a double space
    // between its neighbours either.
    const Turn turns[]{{2, 3, 1, 0}, {2, 3, 4, 0}, {1, 2, 1, 1}};
    EXPECT_EQ(HistoryLine(turns), "U M");
    std::string line;
    // An empty turn leaves the line untouched, so the next move still counts as the first and gets
    // no space before it.
    AppendNotation(line, {2, 3, 4, 0});
    EXPECT_EQ(line, "");
    AppendNotation(line, {1, 3, 1, 0});
    AppendNotation(line, {2, 3, 2, 0});
    EXPECT_EQ(line, "R U2");
}

struct KeyCase {
    int key;
    bool shift;
    const char* moves;  // "" for a key that turns nothing
};

// Upper and lower case of the key code mean the same; the shift flag alone adds the prime.
// Rotations come out in lower case, as the notation demands: key 'X' gives "x".
constexpr KeyCase kKeys[]{
    {'R', false, "R"}, {'R', true, "R'"}, {'r', false, "R"}, {'L', false, "L"}, {'U', true, "U'"},
    {'D', false, "D"}, {'F', false, "F"}, {'B', true, "B'"}, {'M', false, "M"}, {'E', true, "E'"},
    {'S', false, "S"}, {'X', false, "x"}, {'Y', true, "y'"}, {'z', false, "z"}, {'Q', false, ""},
    {'W', true, ""},   {'2', false, ""},  {' ', false, ""},
};

TEST(NotationKeys, LetterKeysTurnLikeTheNotation) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(std::string(1, static_cast<char>(k.key)) + (k.shift ? " mit Umschalt" : ""));
        const auto move = MoveForKey(k.key, k.shift);
        if (*k.moves == '\0') {
            EXPECT_FALSE(move.has_value());
            continue;
        }
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(MoveText(*move), k.moves);
        // The move is also played through TurnsOf and compared with the text read by the parser,
        // so the key path and the text path must turn the same layers the same way.
        CubeFaces byKey = Labelled();
        for (const Turn& t : TurnsOf(*move)) TurnSlice(byKey, t);
        EXPECT_EQ(byKey, After(k.moves, Labelled()));
    }
}

}  // namespace

namespace {

// Inputs pieced together at random from the grammar's tokens, well formed or
// not: an error always names a character of the input with its own number,
// and whatever reads has an inverse that reads and undoes it.
TEST(Notation, RandomInputsReadOrFailCleanly) {
    // The space stands in the list three times because moves written together are refused; with
    // fewer spaces few inputs would read. The comment piece brings its own line break, so it does
    // not swallow what follows. The piece "3'" is a count after a bracket but an error on its own.
    constexpr const char* kPieces[]{"R", "U'", "F2", "M", "x", "Rw", "r2'", "(", ")", ")2", ")'", "[",
                                    "]", ",", ":", " ", " ", " ", "\n", "// c\n", "3'", "Q"};
    RandomDraw draw;
    int read = 0;
    for (int k = 0; k < 3000; ++k) {
        std::string input;
        // A length of zero is possible too: the empty input reads as an empty sequence.
        const int n = static_cast<int>(draw(16));
        for (int i = 0; i < n; ++i) input += kPieces[draw(std::size(kPieces))];
        SCOPED_TRACE(input);
        const ParsedMoves p = ParseMoves(input);
        if (!p.ok()) {
            ASSERT_GE(p.error->position, 1u);
            // All pieces are ASCII, so the size in bytes is also the number of characters and can
            // bound the position.
            ASSERT_LE(p.error->position, input.size() + 1);
            // Searching backwards from index 0 can match at the very start only, so this tests
            // that the message begins with the position.
            EXPECT_EQ(p.error->message.rfind("Zeichen " + std::to_string(p.error->position) + ": ", 0), 0u);
            continue;
        }
        ++read;
        const InvertedText inverse = InvertNotation(input);
        ASSERT_TRUE(inverse.ok());
        EXPECT_EQ(After(inverse.text, After(input, Labelled())), Labelled()) << inverse.text;
    }
    // Without this floor of a tenth of the 3000 inputs, the test could pass with nearly all of
    // them refused and the inverse hardly tried.
    EXPECT_GT(read, 300) << read;  // enough of them read to test the inverse
}

}  // namespace
