// Facelet strings: single moves against strings the cubejs library made, round trips, refusals.
#include "core/facelets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/cube_file.h"
#include "core/known_cubes.h"
#include "core/notation.h"
#include "core/solver/solver.h"
#include "core/state_text.h"

namespace {

// The parse result is used without a look at any error, so `moves` has to be valid notation. The
// empty string stands for the solved cube itself.
CubeFaces After(const char* moves) {
    CubeFaces cube = Solved();
    ApplyTurns(cube, ParseMoves(moves).turns);
    return cube;
}

struct MoveCase {
    const char* moves;
    const char* facelets;  // as cubejs 1.3.2 writes the solved cube after the moves
};

// Each string lists nine letters per face in the order U, R, F, D, L, B. After "U" the first three
// letters of the R block read BBB, because the top row of B has moved there. Entry 0 must stay the
// solved cube: later tests cut and extend its string to build their own input.
constexpr MoveCase kMoves[]{
    {"", "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"},
    {"U", "UUUUUUUUUBBBRRRRRRRRRFFFFFFDDDDDDDDDFFFLLLLLLLLLBBBBBB"},
    {"R", "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB"},
    {"F", "UUUUUULLLURRURRURRFFFFFFFFFRRRDDDDDDLLDLLDLLDBBBBBBBBB"},
    {"D", "UUUUUUUUURRRRRRFFFFFFFFFLLLDDDDDDDDDLLLLLLBBBBBBBBBRRR"},
    {"L", "BUUBUUBUURRRRRRRRRUFFUFFUFFFDDFDDFDDLLLLLLLLLBBDBBDBBD"},
    {"B", "RRRUUUUUURRDRRDRRDFFFFFFFFFDDDDDDLLLULLULLULLBBBBBBBBB"},
    {"R U F", "UUUUUULLDFBBFRRFRRFFRFFRDDRRRUDDBDDBFFDLLDLLBLLLUBBUBB"},
    {"U2 R' F2 D L' B2", "UFFUUBLDDLRRLRRUBLDFFDFFFLLRDFBDUBUUBLBRLBRLDURRUBDBFD"},
};

TEST(Facelets, MovesFromSolvedReadAsTheLibraryWritesThem) {
    // Both directions are checked against the same fixed string. A mistake that writing and
    // reading share would cancel out in a round trip, but not here.
    for (const MoveCase& c : kMoves) {
        const FaceletsOut out = FaceletsOf(After(c.moves));
        ASSERT_TRUE(out.ok()) << c.moves << ": " << out.error;
        EXPECT_EQ(out.facelets, c.facelets) << c.moves;
        const FaceletsIn in = CubeFromFacelets(c.facelets);
        ASSERT_TRUE(in.ok()) << in.error;
        EXPECT_EQ(in.cube, After(c.moves)) << c.moves;
    }
}

// A whole-cube rotation moves the centres; the letters follow them, so the string is the state seen anew.
TEST(Facelets, LettersFollowTheCentresOfATurnedCube) {
    // Four rotations with four moves give 16 pairs. For "x U" the cube is tipped first and the
    // layer then on top is turned, so it must read like a plain "U". "M" is in the list because it
    // moves centres by itself.
    for (const std::string rotation : {"x", "y'", "z2", "x y z"})
        for (const char* move : {"", "U", "R F'", "M"}) {
            const std::string moves = rotation + " " + move;
            EXPECT_EQ(FaceletsOf(After(moves.c_str())).facelets, FaceletsOf(After(move)).facelets) << moves;
        }
}

TEST(Facelets, RoundTripsOverRandomStatesAndTheirCubeFiles) {
    // The draw is built with a fixed argument and drawn from 1000 times in sequence.
    solver::RandomStateDraw draw(35);
    for (int i = 0; i < 1000; ++i) {
        const CubeFaces cube = draw.next();
        const FaceletsOut out = FaceletsOf(cube);
        ASSERT_TRUE(out.ok()) << out.error;
        const FaceletsIn back = CubeFromFacelets(out.facelets);
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_EQ(back.cube, cube);
        // cube file -> facelets -> cube file
        const std::string file = CubeFileText(cube, "03.01.27 14:00:00");
        // The state passes through file text, cube, facelets and cube again. The same time stamp
        // goes into both texts, so that they can be compared whole and differ only if a sticker
        // was lost. Reading starts from an empty cube, so the state can come from nowhere but the
        // text.
        std::istringstream in(file);
        const CubeFaces read = ReadCubeText(in, CubeFaces{});
        EXPECT_EQ(CubeFileText(CubeFromFacelets(FaceletsOf(read).facelets).cube, "03.01.27 14:00:00"), file);
    }
}

TEST(Facelets, ReadsEitherCaseAndSkipsSpaces) {
    const char* solved = kMoves[0].facelets;
    for (const char* text : {"uuuuuuuuu rrrrrrrrr fffffffff ddddddddd lllllllll bbbbbbbbb",
                             "  UUUUUUUUU\nRRRRRRRRR\tFFFFFFFFF\r\nDDDDDDDDD LLLLLLLLL BBBBBBBBB\n"}) {
        const FaceletsIn in = CubeFromFacelets(text);
        ASSERT_TRUE(in.ok()) << in.error;
        // Writing the cube back gives capitals without gaps, so both spellings can be compared
        // with the one solved string.
        EXPECT_EQ(FaceletsOf(in.cube).facelets, solved);
    }
}

struct BadCase {
    const char* name;
    std::string text;
    const char* says;
};

// Positions count characters from 1, skipped spaces included: in "UUU UUU 7UU" the 7 is character
// 9. The two-byte "ü" counts as one character, while a byte that is no UTF-8 is named by its
// value, \xFC being 252. A wrong centre is found at 9 * face + 5, so B, the sixth face, gives 45 +
// 5 = 50.
const BadCase kBad[]{
    {"ForeignLetter", "UUUUXUUUU", "Zeichen 5: „X“ ist kein Flächenbuchstabe"},
    {"DigitAfterSpaces", "UUU UUU 7UU", "Zeichen 9: „7“ ist kein Flächenbuchstabe"},
    {"Umlaut", std::string(4, 'U') + "ü", "Zeichen 5: „ü“"},
    {"NotUtf8", std::string(3, 'U') + "\xFC", "Zeichen 4: Byte 252"},
    {"ControlByte", std::string(2, 'U') + '\x01', "Zeichen 3: #1"},
    {"TooShort", std::string(kMoves[0].facelets).substr(0, 53), "hier sind es 53"},
    {"Empty", "", "hier sind es 0"},
    {"TooLong", std::string(kMoves[0].facelets) + "U", "Zeichen 55: Ein Zustand hat genau 54 Buchstaben"},
    {"WrongCentre", "UUUURUUUU" + std::string(kMoves[0].facelets).substr(9), "Zeichen 5: Die Mitte der Fläche U muss „U“ sein, nicht „R“"},
    {"WrongBackCentre", std::string(kMoves[0].facelets).substr(0, 49) + "F" + "BBBB", "Zeichen 50: Die Mitte der Fläche B"},
};

TEST(Facelets, RefusedTextsNameThePositionAndTheCharacter) {
    for (const BadCase& c : kBad) {
        const FaceletsIn in = CubeFromFacelets(c.text);
        EXPECT_FALSE(in.ok()) << c.name;
        // Only a part of the message is compared, which leaves the wording around it free to
        // change.
        EXPECT_NE(in.error.find(c.says), std::string::npos) << c.name << ": " << in.error;
    }
}

TEST(Facelets, AStateWithoutAStringSaysWhy) {
    CubeFaces empty{};
    EXPECT_NE(FaceletsOf(empty).error.find("nicht ganz bemalt"), std::string::npos);
    CubeFaces oneEmpty = Solved();
    // One unpainted sticker is enough for a refusal, and the message has to name its face.
    oneEmpty(2, 3, 1) = 0;
    EXPECT_NE(FaceletsOf(oneEmpty).error.find("Fläche 2"), std::string::npos) << FaceletsOf(oneEmpty).error;
    CubeFaces twoRed = Solved();
    // The letters are taken from the centres, so two centres of one colour would leave that colour
    // with two possible letters.
    twoRed(2, 2, 2) = 5;  // D's centre painted U's colour
    const std::string why = FaceletsOf(twoRed).error;
    EXPECT_NE(why.find("Fläche 5 und Fläche 2 haben beide eine rote Mitte"), std::string::npos) << why;
    // A painting whose centres are fine has a string even when it is no real cube.
    CubeFaces swapped = Solved();
    // This recolours one corner sticker and leaves the centres alone, so each colour still has
    // exactly one letter.
    swapped(3, 1, 1) = 4;
    EXPECT_TRUE(FaceletsOf(swapped).ok());
}

struct TextCase {
    const char* name;
    const char* text;
    StateFromText::Kind kind;
    const char* moves;   // the same state as these moves; null when refused
    const char* says;    // part of the error when refused
};

// The kind is expected for refused texts too, since it decides whose error the user reads: 53
// facelet letters get the facelet count, not a complaint about moves. Blank input counts as Moves,
// with a message of its own.
constexpr TextCase kTexts[]{
    {"Facelets", "UUUUUUUUUBBBRRRRRRRRRFFFFFFDDDDDDDDDFFFLLLLLLLLLBBBBBB", StateFromText::Kind::Facelets, "U", ""},
    {"Moves", "R U R' U'", StateFromText::Kind::Moves, "R U R' U'", ""},
    {"WideLowerCase", "r u", StateFromText::Kind::Moves, "Rw Uw", ""},
    {"FaceletTypo", "UUUUUUUUUBBBRRRRRRRRRFFFFFFDDDDDDDDDFFFLLLLLLLLLBBBBB", StateFromText::Kind::Facelets, nullptr,
     "hier sind es 53"},
    {"FaceletStrangeLetter", "UUUUUUUUUBBBRRRRRRRRRFFFFFFDDDDDDDDDFFFLLLLLLLLLBBBBBQ", StateFromText::Kind::Facelets,
     nullptr, "Zeichen 54: „Q“"},
    {"BadMove", "R U Q", StateFromText::Kind::Moves, nullptr, "Zeichen 5"},
    {"Nothing", "   ", StateFromText::Kind::Moves, nullptr, "weder"},
};

TEST(StateText, TellsFaceletsFromMovesAndKeepsEachOnesError) {
    for (const TextCase& c : kTexts) {
        const StateFromText got = ReadStateText(c.text);
        EXPECT_EQ(got.kind, c.kind) << c.name;
        // A null `moves` marks a refusal. The cube is then not looked at, only the kind and the
        // error.
        if (c.moves) {
            ASSERT_TRUE(got.ok()) << c.name << ": " << got.error;
            EXPECT_EQ(got.cube, After(c.moves)) << c.name;
        } else {
            EXPECT_NE(got.error.find(c.says), std::string::npos) << c.name << ": " << got.error;
        }
    }
}

}  // namespace
