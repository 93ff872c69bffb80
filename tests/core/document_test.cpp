// The cube document without any window: its commands, their log lines and
// notifications, undo and redo of every kind of step, the history's cap.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/known_cubes.h"
#include "core/pieces.h"

namespace {

// A change as told, written out: the change itself views the document's record only while it is told.
struct Recorded {
    DocumentChange::Kind kind;
    std::string stepName;
    std::vector<Turn> turns;
    bool stickersReplaced;
    std::vector<std::string> logLines;
};

// Keeps every change it is told of.
class Recorder : public DocumentObserver {
public:
    void documentChanged(const DocumentChange& change) override {
        changes.push_back({change.kind, change.stepName, change.turns.toVector(), change.stickersReplaced, change.logLines()});
        EXPECT_EQ(change.logLineCount(), changes.back().logLines.size());
    }
    std::vector<Recorded> changes;
};

class Document : public ::testing::Test {
protected:
    Document() { doc.addObserver(&recorder); }
    ~Document() override { doc.removeObserver(&recorder); }

    // The one change the last command announced; fails the test unless exactly one came.
    const Recorded& onlyChange() {
        EXPECT_EQ(recorder.changes.size(), 1u);
        return recorder.changes.back();
    }

    CubeDocument doc;
    Recorder recorder;
};

CubeFaces Solved() {
    CubeFaces cube;
    FillStandardCube(cube);
    return cube;
}

std::string LineOf(const Turn& t) {
    return "Drehe: Dimension: " + std::to_string(t.dimension) + "  Spalte: " + std::to_string(t.column) +
           "  Drehweite: " + std::to_string(t.distance) + "  " + (t.direction ? "rechts rum" : "links rum");
}

TEST_F(Document, StartsEmptyWithNoHistory) {
    EXPECT_EQ(doc.stickers(), CubeFaces{});
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_EQ(doc.undoName(), "");
    EXPECT_EQ(doc.redoName(), "");
}

// Each command: its step name, its log lines and one notification.
TEST_F(Document, CommandsLogAndNotifyOnce) {
    struct Case {
        const char* name;
        std::function<void(CubeDocument&)> command;
        std::string stepName;
        std::vector<std::string> lines;
        bool replaced;
    };
    CubeFaces loaded = Solved();
    loaded(2, 1, 3) = 0;
    const std::vector<Case> cases{
        {"turn", [](CubeDocument& d) { d.turn({1, 3, 1, 0}); }, "Drehen",
         {"Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum"}, false},
        {"turn of distance 0", [](CubeDocument& d) { d.turn({2, 3, 0, 1}); }, "Drehen",
         {"Drehe: Dimension: 2  Spalte: 3  Drehweite: 0  rechts rum"}, false},
        {"solved", [](CubeDocument& d) { d.setSolved(); }, "auf Standerd setzten", {"Würfel auf Standerd gesetzt"}, true},
        {"empty", [](CubeDocument& d) { d.clear(); }, "leeren", {"Würfel gelöscht"}, true},
        {"open", [&](CubeDocument& d) { d.open(loaded); }, "Öffnen", {}, true},
        {"paint", [](CubeDocument& d) { d.paint(4, 2, 2, 6); }, "Malen", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.changes.clear();
        doc.setSolved();
        recorder.changes.clear();
        c.command(doc);
        const Recorded& change = onlyChange();
        EXPECT_EQ(change.kind, DocumentChange::Kind::Command);
        EXPECT_EQ(change.stepName, c.stepName);
        EXPECT_EQ(change.logLines, c.lines);
        EXPECT_EQ(change.stickersReplaced, c.replaced);
        EXPECT_EQ(doc.undoName(), c.stepName);
    }
}

TEST_F(Document, CommandsSetTheStickers) {
    doc.setSolved();
    EXPECT_EQ(doc.stickers(), Solved());
    doc.paint(6, 1, 2, 3);
    EXPECT_EQ(doc.stickers()(6, 1, 2), 3);
    doc.clear();
    EXPECT_EQ(doc.stickers(), CubeFaces{});
    const CubeFaces loaded = FromRows(kAfterFirstScramble);
    doc.open(loaded);
    EXPECT_EQ(doc.stickers(), loaded);
}

// A stroke over a sticker that already has the colour changes nothing and is no step.
TEST_F(Document, PaintingTheSameColourIsNoStep) {
    doc.setSolved();
    recorder.changes.clear();
    doc.paint(3, 2, 2, 3);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(doc.undoName(), "auf Standerd setzten");
}

// Level 3 is thirty turns, announced together; the first ten are the run's first scramble.
TEST_F(Document, ScrambleIsOneNotificationWithALineForEachTurn) {
    doc.setSolved();
    recorder.changes.clear();
    doc.scramble(3);
    const Recorded& change = onlyChange();
    EXPECT_EQ(change.stepName, "Verdrehen Level 3");
    ASSERT_EQ(change.turns.size(), 30u);
    ASSERT_EQ(change.logLines.size(), 30u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(change.turns[static_cast<std::size_t>(k)], kFirstScramble[k]);
        EXPECT_EQ(change.logLines[static_cast<std::size_t>(k)], LineOf(kFirstScramble[k]));
    }
    EXPECT_TRUE(IsRealCube(doc.stickers()));
}

TEST_F(Document, FirstLevelOneScrambleFromSolved) {
    doc.setSolved();
    doc.scramble(1);
    EXPECT_EQ(doc.stickers(), FromRows(kAfterFirstScramble));
}

TEST_F(Document, ScrambleBelowLevelOneDoesNothing) {
    doc.scramble(0);
    doc.scramble(-1);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.scrambleDraw().state(), 0u);
}

TEST_F(Document, TurnSequenceLogsLeadingLinesThenEachTurn) {
    doc.setSolved();
    recorder.changes.clear();
    const std::vector<Turn> turns{{1, 1, 1, 0}, {3, 2, 2, 1}};
    doc.turnSequence(turns, "Zugfolge", {"Zugfolge: eins zwei"});
    const Recorded& change = onlyChange();
    EXPECT_EQ(change.stepName, "Zugfolge");
    EXPECT_EQ(change.turns, turns);
    EXPECT_EQ(change.logLines, (std::vector<std::string>{"Zugfolge: eins zwei", LineOf(turns[0]), LineOf(turns[1])}));
    EXPECT_EQ(doc.undoName(), "Zugfolge");
}

// Every kind of step, undone and redone, gives back the exact stickers before and after it.
TEST_F(Document, EachKindOfStepUndoneAndRedone) {
    struct Case {
        const char* name;
        std::function<void(CubeDocument&)> step;
        const char* stepName;
    };
    CubeFaces other = Solved();
    other(1, 1, 1) = 0;
    other(6, 3, 2) = 5;
    const Case cases[]{
        {"turn", [](CubeDocument& d) { d.turn({1, 3, 1, 0}); }, "Drehen"},
        {"half turn", [](CubeDocument& d) { d.turn({2, 1, 2, 1}); }, "Drehen"},
        {"quarter turn thrice", [](CubeDocument& d) { d.turn({3, 2, 3, 0}); }, "Drehen"},
        {"scramble level 2", [](CubeDocument& d) { d.scramble(2); }, "Verdrehen Level 2"},
        {"turn sequence", [](CubeDocument& d) { d.turnSequence({{1, 1, 1, 1}, {2, 2, 1, 0}, {3, 3, 2, 1}}, "Zugfolge"); },
         "Zugfolge"},
        {"paint", [](CubeDocument& d) { d.paint(5, 3, 1, 0); }, "Malen"},
        {"solved", [](CubeDocument& d) { d.setSolved(); }, "auf Standerd setzten"},
        {"empty", [](CubeDocument& d) { d.clear(); }, "leeren"},
        {"open", [&](CubeDocument& d) { d.open(other); }, "Öffnen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CubeDocument d;
        d.open(FromRows(kAfterFirstScramble));
        const CubeFaces before = d.stickers();
        c.step(d);
        const CubeFaces after = d.stickers();
        ASSERT_NE(after, before);
        EXPECT_EQ(d.undoName(), c.stepName);
        d.undo();
        EXPECT_EQ(d.stickers(), before);
        EXPECT_EQ(d.redoName(), c.stepName);
        EXPECT_EQ(d.undoName(), "Öffnen");
        d.redo();
        EXPECT_EQ(d.stickers(), after);
        EXPECT_EQ(d.undoName(), c.stepName);
        EXPECT_FALSE(d.canRedo());
    }
}

// Undoing a turn turns the same slice the same distance the other way; a
// sequence is taken back from its last turn to its first.
TEST_F(Document, UndoOfTurnsAnnouncesTheInverseTurns) {
    doc.setSolved();
    doc.turnSequence({{1, 3, 1, 0}, {2, 1, 2, 1}}, "Zugfolge");
    recorder.changes.clear();
    doc.undo();
    const Recorded& change = onlyChange();
    EXPECT_EQ(change.kind, DocumentChange::Kind::Undo);
    EXPECT_EQ(change.stepName, "Zugfolge");
    EXPECT_FALSE(change.stickersReplaced);
    EXPECT_EQ(change.turns, (std::vector<Turn>{{2, 1, 2, 0}, {1, 3, 1, 1}}));
    recorder.changes.clear();
    doc.redo();
    EXPECT_EQ(onlyChange().kind, DocumentChange::Kind::Redo);
    EXPECT_EQ(recorder.changes.back().turns, (std::vector<Turn>{{1, 3, 1, 0}, {2, 1, 2, 1}}));
}

TEST_F(Document, UndoAndRedoLogLines) {
    struct Case {
        const char* name;
        std::function<void(CubeDocument&)> step;
        std::vector<std::string> undoLines;
        std::vector<std::string> redoLines;
    };
    const std::vector<Case> cases{
        {"turn", [](CubeDocument& d) { d.turn({1, 3, 1, 0}); },
         {"Rückgängig: Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum"},
         {"Wiederholen: Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum"}},
        {"empty", [](CubeDocument& d) { d.clear(); }, {"Rückgängig: Würfel gelöscht"}, {"Wiederholen: Würfel gelöscht"}},
        {"solved", [](CubeDocument& d) { d.setSolved(); }, {"Rückgängig: Würfel auf Standerd gesetzt"},
         {"Wiederholen: Würfel auf Standerd gesetzt"}},
        {"paint", [](CubeDocument& d) { d.paint(1, 1, 1, 4); }, {"Rückgängig: Malen"}, {"Wiederholen: Malen"}},
        {"open", [](CubeDocument& d) { d.open(CubeFaces{}); }, {"Rückgängig: Öffnen"}, {"Wiederholen: Öffnen"}},
        // a step of one turn keeps the turn's own line; one of many is named once, with its count
        {"one-turn sequence", [](CubeDocument& d) { d.turnSequence(std::vector<Turn>{{2, 1, 3, 1}}, "Zugfolge", {"Zugfolge: a"}); },
         {"Rückgängig: Zugfolge: a", "Rückgängig: Drehe: Dimension: 2  Spalte: 1  Drehweite: 3  rechts rum"},
         {"Wiederholen: Zugfolge: a", "Wiederholen: Drehe: Dimension: 2  Spalte: 1  Drehweite: 3  rechts rum"}},
        {"sequence", [](CubeDocument& d) { d.turnSequence({{1, 1, 1, 0}, {3, 2, 2, 1}}, "Zugfolge", {"Zugfolge: a b"}); },
         {"Rückgängig: Zugfolge (2 Drehungen)"}, {"Wiederholen: Zugfolge (2 Drehungen)"}},
        {"scramble", [](CubeDocument& d) { d.scramble(3); }, {"Rückgängig: Verdrehen Level 3 (30 Drehungen)"},
         {"Wiederholen: Verdrehen Level 3 (30 Drehungen)"}},
        {"a million turns", [](CubeDocument& d) { d.turnSequence(std::vector<Turn>(1'000'000, Turn{1, 2, 1, 0}), "Zugfolge"); },
         {"Rückgängig: Zugfolge (1.000.000 Drehungen)"}, {"Wiederholen: Zugfolge (1.000.000 Drehungen)"}},
        {"a thousand turns", [](CubeDocument& d) { d.turnSequence(std::vector<Turn>(1000, Turn{3, 3, 2, 1}), "Zugfolge"); },
         {"Rückgängig: Zugfolge (1.000 Drehungen)"}, {"Wiederholen: Zugfolge (1.000 Drehungen)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.open(FromRows(kAfterFirstScramble));
        c.step(doc);
        recorder.changes.clear();
        doc.undo();
        EXPECT_EQ(onlyChange().logLines, c.undoLines);
        recorder.changes.clear();
        doc.redo();
        EXPECT_EQ(onlyChange().logLines, c.redoLines);
    }
}

// An undone scramble is one line, but its turns are still told, taken back last first.
TEST_F(Document, UndoOfAScrambleLogsOneLineAndTellsItsTurnsLastFirst) {
    doc.setSolved();
    doc.scramble(1);
    recorder.changes.clear();
    doc.undo();
    const Recorded& change = onlyChange();
    EXPECT_EQ(change.logLines, std::vector<std::string>{"Rückgängig: Verdrehen Level 1 (10 Drehungen)"});
    ASSERT_EQ(change.turns.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const Turn t = kFirstScramble[9 - k];
        EXPECT_EQ(change.turns[static_cast<std::size_t>(k)], (Turn{t.dimension, t.column, t.distance, static_cast<std::uint8_t>(1 - t.direction)}));
    }
    EXPECT_EQ(doc.stickers(), Solved());
}

// Undo does not rewind the generator: the next scramble is the run's second one.
TEST_F(Document, UndoneScrambleDoesNotRewindTheGenerator) {
    doc.setSolved();
    doc.scramble(1);
    doc.undo();
    recorder.changes.clear();
    doc.scramble(1);
    const Recorded& change = onlyChange();
    for (int k = 0; k < 10; ++k) EXPECT_EQ(change.turns[static_cast<std::size_t>(k)], kSecondScramble[k]);
    // and a redo after undo replays the same turns, drawing nothing
    doc.undo();
    const std::uint32_t state = doc.scrambleDraw().state();
    doc.redo();
    EXPECT_EQ(doc.scrambleDraw().state(), state);
}

TEST_F(Document, NewStepClearsRedo) {
    doc.setSolved();
    doc.turn({1, 1, 1, 0});
    doc.turn({2, 2, 1, 1});
    doc.undo();
    EXPECT_TRUE(doc.canRedo());
    doc.paint(3, 1, 1, 6);
    EXPECT_FALSE(doc.canRedo());
    EXPECT_EQ(doc.redoName(), "");
    // a paint that changes nothing is no step and leaves redo alone
    doc.undo();
    ASSERT_TRUE(doc.canRedo());
    doc.paint(3, 1, 1, doc.stickers()(3, 1, 1));
    EXPECT_TRUE(doc.canRedo());
}

TEST_F(Document, UndoAndRedoWithNothingToDoAreIgnored) {
    doc.undo();
    doc.redo();
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(doc.stickers(), CubeFaces{});
}

// The history keeps the last 10,000 steps; the oldest are forgotten.
TEST_F(Document, HistoryHoldsTenThousandSteps) {
    doc.removeObserver(&recorder);
    constexpr int kPaints = 10003;
    // paint k gives sticker (1, 1, 1) the colour k mod 6 + 1, never its colour before
    for (int k = 1; k <= kPaints; ++k) doc.paint(1, 1, 1, k % 6 + 1);
    EXPECT_EQ(doc.undoCount(), 10000u);
    int undone = 0;
    while (doc.canUndo()) {
        doc.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 10000);
    // back to just after the third paint: 3 mod 6 + 1
    EXPECT_EQ(doc.stickers()(1, 1, 1), 4);
    int redone = 0;
    while (doc.canRedo()) {
        doc.redo();
        ++redone;
    }
    EXPECT_EQ(redone, 10000);
    EXPECT_EQ(doc.stickers()(1, 1, 1), kPaints % 6 + 1);
}

// The history is bounded by its size too: big steps push the oldest out, and what
// is left still undoes to the cube it began from.
TEST_F(Document, HistoryHoldsAtMost64MiB) {
    doc.removeObserver(&recorder);
    doc.setSolved();
    // A distance no dialog gives is kept whole (16 bytes a turn), and turns nothing.
    const std::vector<Turn> big(200'000, Turn{1, 1, -1, 0});
    for (int k = 0; k < 25; ++k) {
        doc.turnSequence(big, "Zugfolge");
        doc.turn({1, 1, 1, 0});
        EXPECT_LE(doc.historyBytes(), CubeDocument::kHistoryBytes);
    }
    EXPECT_LT(doc.undoCount(), 50u);
    EXPECT_GT(doc.undoCount(), 30u);  // 3.2 MB a big step: about twenty of them fit
    const std::size_t kept = doc.undoCount();
    while (doc.canUndo()) doc.undo();
    // back to the cube before the oldest step kept: the quarter turns before it are still made
    CubeFaces expected = Solved();
    for (std::size_t k = 0; k < 25 - (kept + 1) / 2; ++k) TurnSlice(expected, Turn{1, 1, 1, 0});
    EXPECT_EQ(doc.stickers(), expected);
    EXPECT_LE(doc.historyBytes(), CubeDocument::kHistoryBytes);
    while (doc.canRedo()) doc.redo();
    for (std::size_t k = 25 - (kept + 1) / 2; k < 25; ++k) TurnSlice(expected, Turn{1, 1, 1, 0});
    EXPECT_EQ(doc.stickers(), expected);
}

// A thousand seeded random actions of every kind, undo and redo among them;
// undoing all that is left walks back to the start.
TEST_F(Document, UndoAfterAThousandRandomActionsReturnsToTheStart) {
    doc.removeObserver(&recorder);
    doc.setSolved();
    doc.scramble(1);
    const CubeFaces start{};  // before the first step: the empty cube
    std::mt19937 random(1234);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int k = 0; k < 1000; ++k) {
        switch (pick(9)) {
            case 0:
            case 1:
            case 2:
                doc.turn(Turn{pick(3) + 1, pick(3) + 1, pick(4) + 1, static_cast<std::uint8_t>(pick(2))});
                break;
            case 3: doc.paint(pick(6) + 1, pick(3) + 1, pick(3) + 1, pick(7)); break;
            case 4: doc.scramble(pick(3) + 1); break;
            case 5: pick(2) ? doc.setSolved() : doc.clear(); break;
            case 6: {
                CubeFaces loaded;
                for (auto& face : loaded.faces)
                    for (auto& column : face.cells)
                        for (auto& sticker : column) sticker = pick(7);
                doc.open(loaded);
                break;
            }
            case 7: doc.undo(); break;
            case 8: doc.redo(); break;
        }
    }
    while (doc.canUndo()) doc.undo();
    EXPECT_EQ(doc.stickers(), start);
    // and redoing everything again is as consistent as undoing it
    while (doc.canRedo()) doc.redo();
    while (doc.canUndo()) doc.undo();
    EXPECT_EQ(doc.stickers(), start);
}

TEST_F(Document, EveryObserverToldOnceAndRemovedOnesNotAtAll) {
    Recorder second, removed;
    doc.addObserver(&second);
    doc.addObserver(&removed);
    doc.addObserver(&second);  // added twice, told once
    doc.removeObserver(&removed);
    doc.scramble(2);
    doc.undo();
    doc.redo();
    EXPECT_EQ(recorder.changes.size(), 3u);
    EXPECT_EQ(second.changes.size(), 3u);
    EXPECT_TRUE(removed.changes.empty());
    doc.removeObserver(&second);
}

}  // namespace
