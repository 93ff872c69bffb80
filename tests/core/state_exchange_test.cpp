// A pasted state as one document step with its log line, and the moves that make a state from solved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/facelets.h"
#include "core/notation.h"
#include "core/pieces.h"
#include "core/state_exchange.h"
#include "core/state_text.h"
#include "core/turns.h"

namespace {

// Follows a pasted text through its whole path: it is read into a state, the state enters the
// document as one undoable step, and the log line names what was read. Separately, a solution is
// inverted and both lists are turned on a cube to show that they cancel. The string here holds 54
// facelets, nine per face, of a solved cube after R, and serves as both input and expected output.
const char* const kAfterR = "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB";

struct LogCase {
    const char* name;
    std::string text;
    std::string line;
};

TEST(PastedStateLogLine, NamesTheStateAsRead) {
    // 100 rounds of two moves give 200 moves in 500 characters, already spaced as the log writes
    // them, so the shown part can be compared as a plain prefix.
    const std::string longMoves = [] {
        std::string s;
        for (int k = 0; k < 100; ++k) s += "R' U ";
        return s;
    }();
    const LogCase cases[]{
        {"facelets", kAfterR, std::string("Zustand eingefügt: ") + kAfterR},
        {"facelets in lower case with spaces", "uufuufuuf rrrrrrrrr ffdffdffd\nddbddbddb lllllllll ubbubbubb",
         std::string("Zustand eingefügt: ") + kAfterR},
        {"one move", "R", "Zustand eingefügt: R (1 Zug)"},
        {"moves with odd spaces", "  R\tU\n\nR'  U' ", "Zustand eingefügt: R U R' U' (4 Züge)"},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StateFromText state = ReadStateText(c.text);
        ASSERT_TRUE(state.ok()) << state.error;
        EXPECT_EQ(PastedStateLogLine(state, c.text), c.line);
    }
    // A long sequence is shown by its first moves, whole ones, and counted in full.
    const StateFromText state = ReadStateText(longMoves);
    const std::string line = PastedStateLogLine(state, longMoves);
    const std::string head = "Zustand eingefügt: ", tail = " … (200 Züge)";
    // Must hold before the cut below, whose length is a subtraction of unsigned sizes and would
    // wrap on a shorter line.
    ASSERT_TRUE(line.starts_with(head + "R' U R' U") && line.ends_with(tail)) << line;
    const std::string shown = line.substr(head.size(), line.size() - head.size() - tail.size());
    EXPECT_LE(shown.size(), 200u);
    EXPECT_EQ(shown, longMoves.substr(0, shown.size()));
    // A cut after R would leave the mark as the next character, and a cut after the space would
    // leave a letter.
    EXPECT_EQ(longMoves[shown.size()], ' ');  // whole moves: never R without its mark
}

TEST(InverseMoves, TakesTheSolvedCubeToTheState) {
    const std::vector<LayerMove> solution{{Layer::R, 1}, {Layer::U, 2}, {Layer::F, 3}, {Layer::D, 1}};
    const std::vector<LayerMove> inverse = InverseMoves(solution);
    // Order is reversed and each count q becomes 4 - q: F 3 turns into F 1, while U 2 stays 2.
    EXPECT_EQ(inverse, (std::vector<LayerMove>{{Layer::D, 3}, {Layer::F, 1}, {Layer::U, 2}, {Layer::R, 3}}));
    // The inverse from solved, then the solution: solved again.
    CubeFaces cube;
    FillStandardCube(cube);
    for (const auto* moves : {&inverse, &solution})
        for (const LayerMove& m : *moves) TurnSlice(cube, *LayerTurn(m.layer, m.quarters));
    CubeFaces solved;
    FillStandardCube(solved);
    EXPECT_TRUE(cube == solved);
}

// Keeps the log lines and step names it is told of.
class Lines : public DocumentObserver {
public:
    void documentChanged(const DocumentChange& change) override {
        names.push_back(change.stepName);
        for (const std::string& line : change.logLines()) lines.push_back(line);
    }
    std::vector<std::string> names, lines;
};

TEST(PasteState, OneStepOneLineUndoneAndRedone) {
    CubeDocument doc;
    doc.setSolved();
    const CubeFaces before = doc.stickers();
    Lines told;
    // Added only after setSolved, so the lists start with the paste.
    doc.addObserver(&told);
    const StateFromText state = ReadStateText(kAfterR);
    ASSERT_TRUE(state.ok());
    doc.pasteState(state.cube, PastedStateLogLine(state, kAfterR));
    EXPECT_EQ(FaceletsOf(doc.stickers()).facelets, kAfterR);
    EXPECT_EQ(doc.undoName(), "Zustand einfügen");
    doc.undo();
    EXPECT_TRUE(doc.stickers() == before);
    doc.redo();
    EXPECT_EQ(FaceletsOf(doc.stickers()).facelets, kAfterR);
    const std::string line = std::string("Zustand eingefügt: ") + kAfterR;
    // Undo and redo repeat the paste's line behind a prefix, while the step name stays bare all
    // three times.
    EXPECT_EQ(told.lines, (std::vector<std::string>{line, "Rückgängig: " + line, "Wiederholen: " + line}));
    EXPECT_EQ(told.names, (std::vector<std::string>(3, "Zustand einfügen")));
    // told is destroyed before doc, which would otherwise keep a pointer to it.
    doc.removeObserver(&told);
}

}  // namespace
