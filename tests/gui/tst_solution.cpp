// "Würfel prüfen", the "Lösung" window and "Verdrehen zufällig" through the real widgets.
#include <QAction>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/cube.h"
#include "core/cube_check.h"
#include "core/document.h"
#include "core/face_turns.h"
#include "core/net.h"
#include "core/notation.h"
#include "gui/support/gui_support.h"
#include "core/solver/solver.h"
#include "core/solver/tables.h"
#include "ui/draw_grid.h"
#include "windows/main_window.h"
#include "windows/solution_window.h"
#include "windows/turn_dialog.h"

namespace {

// The first use in a build tree builds the tables (seconds, more on a busy
// machine); later runs read the cache file.
constexpr int kTablesTimeoutMs = 180000;

CubeFaces SolvedCube() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

// The cube after these turns of the solved one, as a real cube would turn.
CubeFaces SolvedThen(const char* notation) {
    CubeFaces c = SolvedCube();
    const ParsedMoves parsed = ParseMoves(notation);
    ApplyTurns(c, parsed.turns);
    return c;
}

SolutionWindow* Solution() { return Main()->solutionWindow(); }
QString Status() { return Solution()->statusLabel()->text(); }
QStringList LinesSince(int count) { return LogLines().mid(count); }

// The log line a turn of these numbers writes, as the turn dialog's fields give them.
QString TurnLine(const QStringList& numbers) {
    return QStringLiteral("Drehe: Dimension: %1  Spalte: %2  Drehweite: %3  %4")
        .arg(numbers[0], numbers[1], numbers[2], numbers[3] == "0" ? "links rum" : "rechts rum");
}

QStringList RowNumbers(int row) {
    QStringList n;
    for (int k = 1; k <= 4; ++k) n << Solution()->movesTable()->item(row, k)->text();
    return n;
}

// The window shows a solution of the cube as it is now (or says it is solved or invalid).
bool WaitForAnswer() {
    QSignalSpy answered(Solution(), &SolutionWindow::answered);
    if (!Solution()->searching() && Status() != QStringLiteral("Lösungstabellen werden berechnet …")) return true;
    return answered.wait(kTablesTimeoutMs);
}

// The search for the shortest solution behind the first answer has ended (proven, stopped or over budget).
bool WaitForShortest() {
    return QTest::qWaitFor([] { return !Solution()->optimalSearching(); }, kTablesTimeoutMs);
}

QString Moves(std::size_t n) { return n == 1 ? QStringLiteral("1 Zug") : QStringLiteral("%1 Züge").arg(n); }
QString PreliminaryText(std::size_t n) {
    return QStringLiteral("vorläufig: %1, es wird nach einer kürzeren gesucht …").arg(Moves(n));
}
QString ProvenText(std::size_t n) { return QStringLiteral("kürzeste Lösung: %1 (bewiesen)").arg(Moves(n)); }

// The superflip: two-phase answers 20 at once, the optimal search needs far longer than any test to prove it.
CubeFaces Superflip() { return SolvedThen("U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2"); }

// The bound the status shows while the shortest is looked for ("keine Lösung mit weniger als 12 Zügen"), 0 for none.
int ShownBound(const QString& status) {
    const QRegularExpressionMatch m = QRegularExpression("keine Lösung mit weniger als (\\d+) Zügen").match(status);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Paints one cell of the net as the user does: colour from the bar, then a click on the cell.
void PaintShown(int face, int column, int row, int colour) {
    DrawGrid* bar = Main()->colourBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, CellCentre(bar, (colour - 1) % 3, (colour - 1) / 3));
    DrawGrid* grid = Main()->faceGrid(face);
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(grid, column - 1, row - 1));
}

// Runs "Verdrehen zufällig"; the first time in a run the tables' progress dialog
// appears and closes by itself once they are there.
void ScrambleRandomState() {
    AnswerModal([] { Main()->randomScrambleAction()->trigger(); }, [](QWidget*) {}, 2000);
}

}  // namespace

// The texts a label showed between the events its window was sent: a text set by one queued
// call and replaced by the next is seen even when both arrive in one pass of the event loop.
class ShownTexts : public QObject {
public:
    ShownTexts(QWidget* window, const QLabel* label) : label_(label) { window->installEventFilter(this); }
    // Those texts and the one shown now.
    QStringList textsToNow() const {
        QStringList texts = texts_;
        addIfNew(texts);
        return texts;
    }

protected:
    bool eventFilter(QObject*, QEvent*) override {
        addIfNew(texts_);
        return false;
    }

private:
    void addIfNew(QStringList& texts) const {
        if (texts.isEmpty() || texts.back() != label_->text()) texts << label_->text();
    }
    const QLabel* label_;
    QStringList texts_;
};

class TestSolution : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

    // Shows the "Lösung" window for the cube and waits for its answer.
    void ShowSolutionFor(const CubeFaces& cube) {
        SetCube(cube);
        if (!Solution()->isVisible()) Main()->solutionAction()->trigger();
        QVERIFY(WaitForAnswer());
    }

private Q_SLOTS:
    void init() { QVERIFY((windows = StartedWindows())); }
    void cleanup() { windows.reset(); }

    void extrasMenuBetweenEditAndHelp() {
        const QList<QAction*> bar = Main()->menuBar()->actions();
        QStringList titles;
        for (QAction* a : bar) titles << a->text();
        const int extras = static_cast<int>(titles.indexOf("Extras"));
        QVERIFY(extras > 0);
        QCOMPARE(titles[extras - 1], QString("Bearbeiten"));
        QCOMPARE(titles[extras + 1], QString("Hilfe"));
        QCOMPARE(bar[extras]->menu()->objectName(), QString("Extras1"));
        struct Entry {
            QAction* action;
            const char* caption;
            const char* shortcut;
            bool checkable;
        };
        const Entry entries[]{
            {Main()->checkAction(), "Würfel prüfen", "Strg+P", false},
            {Main()->solutionAction(), "Lösung", "Strg+R", true},
            {Main()->smartCubeAction(), "Smart-Würfel verbinden …", "", true},
        };
        const QList<QAction*> inMenu = bar[extras]->menu()->actions();
        QCOMPARE(inMenu.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(inMenu[i], entries[i].action);
            QCOMPARE(inMenu[i]->text(), QString(entries[i].caption));
            QCOMPARE(inMenu[i]->shortcut().toString(QKeySequence::NativeText), QString(entries[i].shortcut));
            QCOMPARE(inMenu[i]->isCheckable(), entries[i].checkable);
        }
        // "Verdrehen zufällig" follows "Verdrehen Level 3" in "Würfel".
        const QList<QAction*> cube = Main()->cubeMenu()->actions();
        const auto at = cube.indexOf(Main()->scrambleAction(3));
        QCOMPARE(cube.at(at + 1), Main()->randomScrambleAction());
        QCOMPARE(Main()->randomScrambleAction()->text(), QString("Verdrehen zufällig"));
        QCOMPARE(Main()->randomScrambleAction()->shortcut().toString(QKeySequence::NativeText), QString("Strg+F4"));
    }

    // ---- "Würfel prüfen"

    void checkMessage_data() {
        QTest::addColumn<QString>("paint");  // cells painted on the solved cube: "face col row colour", ";" between
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("valid");
        QTest::newRow("solved cube") << "" << "Der Würfel ist gültig." << true;
        QTest::newRow("one sticker of the wrong colour")
            << "3 2 1 2"
            << "Grau kommt zehnmal vor, Gelb nur achtmal. Jede Farbe gehört auf genau neun Felder.\n"
               "Die Kante bei Fläche 3, Spalte 2, Zeile 1 hat zwei Gegenfarben (Rot und Grau): so ein Stein existiert "
               "nicht.\n\n"
               "Das Feld Fläche 3, Spalte 2, Zeile 1 ist wohl gelb statt grau."
            << false;
        QTest::newRow("two edges swapped: parity")
            << "3 2 1 4;4 2 1 3" << "Zwei Steine müssen getauscht werden (Parität)." << false;
    }
    void checkMessage() {
        QFETCH(QString, paint);
        QFETCH(QString, message);
        QFETCH(bool, valid);
        Main()->solvedAction()->trigger();
        Main()->paintModeBox()->setChecked(true);
        for (const QString& cell : paint.split(';', Qt::SkipEmptyParts)) {
            const QStringList n = cell.split(' ');
            PaintShown(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        }
        const CubeFaces before = Doc().stickers();
        const std::size_t steps = Doc().undoCount();
        QString title, text, name;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Main()->activateWindow();
        QVERIFY(AnswerModal([] { QTest::keyClick(Main(), Qt::Key_P, Qt::ControlModifier); },
                            [&](QWidget* modal) {
                                auto* box = qobject_cast<QMessageBox*>(modal);
                                QVERIFY(box);
                                title = box->windowTitle();
                                text = box->text();
                                name = box->objectName();
                                icon = box->icon();
                                for (QAbstractButton* b : box->buttons()) buttons << b->text();
                                box->buttons().first()->click();
                            }));
        QCOMPARE(name, QString("CheckMessage"));
        QCOMPARE(title, QString("Vardel Cube"));
        QCOMPARE(text, message);
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(icon, valid ? QMessageBox::Information : QMessageBox::Warning);
        // The check changes nothing and leaves no window behind.
        QVERIFY(Doc().stickers() == before);
        QCOMPARE(Doc().undoCount(), steps);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // ---- the "Lösung" window

    void windowIsAToolWindowWithCheckMark() {
        QAction* entry = Main()->solutionAction();
        QCOMPARE(Solution()->objectName(), QString("Form7"));
        QCOMPARE(Solution()->windowTitle(), QString("Lösung"));
        const Qt::WindowFlags flags = Solution()->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(!Solution()->isVisible());
        QVERIFY(!entry->isChecked());
        Main()->activateWindow();
        QTest::keyClick(Main(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(entry->isChecked());
        QVERIFY(Solution()->isVisible());
        // First shown on the screen over as little of the net as the offscreen
        // screen (800 x 800) allows: less than at its centre. It draws no frame.
        QVERIFY(QTest::qWaitForWindowExposed(Solution()));
        QCOMPARE(Solution()->minimumSize(), Solution()->maximumSize());
        const QRect desktop = Solution()->screen()->geometry();
        const QSize size = Solution()->size();
        const QRect net(Main()->centralWidget()->mapToGlobal(QPoint(0, 0)), Main()->centralWidget()->size());
        const QRect centred(QPoint((desktop.width() - size.width()) / 2, (desktop.height() - size.height()) / 2), size);
        const auto covered = [&net](const QRect& r) { const QRect c = r & net; return c.width() * c.height(); };
        QVERIFY(desktop.contains(Solution()->geometry()));
        QVERIFY(covered(Solution()->geometry()) < covered(centred));
        // The close box hides it and takes the mark off; the entry shows it again where it was.
        Solution()->move(40, 50);
        QVERIFY(Solution()->close());
        QVERIFY(!Solution()->isVisible());
        QVERIFY(!entry->isChecked());
        entry->trigger();
        QVERIFY(Solution()->isVisible());
        QVERIFY(entry->isChecked());
        QCOMPARE(Solution()->pos(), QPoint(40, 50));
        // Strg+R works from the window itself, as every menu shortcut does.
        Solution()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Solution()));
        QTest::keyClick(Solution(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!Solution()->isVisible());
        QVERIFY(!entry->isChecked());
    }

    void progressWhileLoadingThenSolutionThatSolves() {
        // The event log records the turns of a level-2 scramble of the solved cube.
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(2)->trigger();
        const CubeFaces scrambled = Doc().stickers();
        Main()->solutionAction()->trigger();
        // A fresh run has no tables yet: they come from the worker, the window
        // says so and the cube stays usable meanwhile.
        QVERIFY(Solution()->progressBar()->isVisible());
        QCOMPARE(Status(), QString("Lösungstabellen werden berechnet …"));
        QCOMPARE(Solution()->movesTable()->rowCount(), 0);
        QVERIFY(!Solution()->allButton()->isEnabled());
        const ShownTexts shown(Solution(), Solution()->statusLabel());
        QVERIFY(WaitForAnswer());
        QVERIFY(!Solution()->progressBar()->isVisible());
        QVERIFY(Doc().stickers() == scrambled);
        const std::size_t first = Solution()->solution().size();
        QVERIFY(WaitForShortest());

        const std::size_t length = Solution()->solution().size();
        QVERIFY(length >= 1);
        QVERIFY(length <= first);
        QTableWidget* table = Solution()->movesTable();
        QCOMPARE(table->rowCount(), static_cast<int>(length));
        QVERIFY2(shown.textsToNow().contains(PreliminaryText(first)), qPrintable(shown.textsToNow().join(" | ")));
        QCOMPARE(Status(), ProvenText(length));
        // Each row's notation, read by the notation reader, turns a real cube as its four numbers do.
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString move = table->item(row, 0)->text();
            QVERIFY2(QRegularExpression("^[URFDLB][2']?$").match(move).hasMatch(), qPrintable(move));
            const QStringList n = RowNumbers(row);
            const Turn numbers{n[0].toInt(), n[1].toInt(), n[2].toInt(), static_cast<std::uint8_t>(n[3].toInt())};
            CubeFaces byNotation = SolvedThen(move.toUtf8().constData());
            CubeFaces byNumbers = SolvedCube();
            ApplyTurns(byNumbers, std::span<const Turn>(&numbers, 1));
            QVERIFY2(byNotation == byNumbers, qPrintable(move + " " + n.join(' ')));
        }

        const int lines = static_cast<int>(LogLines().size());
        const std::size_t steps = Doc().undoCount();
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
        QVERIFY(IsValidCube(Doc().stickers()));
        // All the moves are one step: one undo takes them back.
        QCOMPARE(Doc().undoCount(), steps + 1);
        QCOMPARE(QString::fromStdString(Doc().undoName()), QString("Lösung"));
        const QStringList added = LinesSince(lines);
        QCOMPARE(added.size(), static_cast<int>(length));
        for (int row = 0; row < table->rowCount(); ++row) {
            QCOMPARE(added[row], TurnLine(RowNumbers(row)));
            QCOMPARE(table->item(row, 0)->checkState(), Qt::Checked);
        }
        QCOMPARE(Status(), QString("Der Würfel ist gelöst."));
        QVERIFY(!Solution()->nextButton()->isEnabled());
        QVERIFY(!Solution()->allButton()->isEnabled());
        // Its own moves are no outside change: the done solution stays on show.
        QCOMPARE(Solution()->solution().size(), length);
        QCOMPARE(Solution()->movesDone(), length);
        Doc().undo();
        QVERIFY(Doc().stickers() == scrambled);
    }

    void nextMoveIsOneTurnWithItsLineAndUndoStep() {
        ShowSolutionFor(SolvedThen("R U F' D2 L B' U R2 F"));
        const std::vector<LayerMove> solution = Solution()->solution();
        QVERIFY(solution.size() >= 2);
        const CubeFaces before = Doc().stickers();
        const int lines = static_cast<int>(LogLines().size());
        const std::size_t steps = Doc().undoCount();
        QTest::mouseClick(Solution()->nextButton(), Qt::LeftButton);
        QCOMPARE(LinesSince(lines), QStringList{TurnLine(RowNumbers(0))});
        QCOMPARE(Doc().undoCount(), steps + 1);
        QCOMPARE(QString::fromStdString(Doc().undoName()), QString("Drehen"));
        QCOMPARE(Solution()->movesDone(), std::size_t{1});
        QCOMPARE(Solution()->movesTable()->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(Solution()->movesTable()->item(1, 0)->checkState(), Qt::Unchecked);
        QVERIFY(Solution()->solution() == solution);
        QCOMPARE(Status(), QStringLiteral("Noch %1 von %2 Zügen:").arg(solution.size() - 1).arg(solution.size()));
        // The net shows the turned cube.
        for (int face = 1; face <= 6; ++face)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    QCOMPARE(CellColour(Main()->faceGrid(face), x, y),
                             Palette(ShownSticker(Doc().stickers(), face, x, y)));
        // Undo takes that one move back, which is an outside change: the window starts afresh.
        Doc().undo();
        QVERIFY(Doc().stickers() == before);
        QVERIFY(WaitForAnswer());
        QCOMPARE(Solution()->movesDone(), std::size_t{0});
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
    }

    void outsideTurnGivesANewSolution() {
        ShowSolutionFor(SolvedThen("F2 U' R B L2 D F' R'"));
        QVERIFY(!Solution()->solution().empty());
        QTest::mouseClick(Solution()->nextButton(), Qt::LeftButton);
        // The turn dialog's turn is not the window's own: the rest no longer fits.
        Main()->turnDialogAction()->trigger();
        QTest::mouseClick(Dialog()->turnButton(), Qt::LeftButton);
        QCOMPARE(Status(), QString("Die Lösung passt nicht mehr zum Würfel. Eine neue wird gesucht …"));
        QCOMPARE(Solution()->movesDone(), std::size_t{0});
        QVERIFY(WaitForAnswer());
        QVERIFY(!Solution()->solution().empty());
        QVERIFY(Solution()->solution().size() <= 20);
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
    }

    // The superflip takes the search well past a budget of a few nodes before a solution of 20
    // moves turns up: meanwhile the window says it is still searching, then shows the solution.
    // On all cores the time budget alone may see the solution in time.
    void pastTheBudgetSaysStillSearchingThenShowsTheSolution() {
        ShowSolutionFor(SolvedThen("R U"));
        Solution()->setNodeBudget(2000);
        const CubeFaces superflip = SolvedThen("U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2");
        QSignalSpy answered(Solution(), &SolutionWindow::answered);
        const ShownTexts shown(Solution(), Solution()->statusLabel());
        SetCube(superflip);
        QVERIFY(answered.wait(kTablesTimeoutMs));
        // Then the shortest is looked for behind it.
        QCOMPARE(shown.textsToNow().mid(0, 3).join(" | "),
                 QStringList({"Die Lösung passt nicht mehr zum Würfel. Eine neue wird gesucht …",
                              "Noch keine Lösung in höchstens 20 Zügen gefunden. Die Suche geht weiter …",
                              "vorläufig: 20 Züge, es wird nach einer kürzeren gesucht …"}).join(" | "));
        QCOMPARE(answered.count(), 1);
        QCOMPARE(Solution()->solution().size(), std::size_t{20});
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
    }

    // ---- the shortest solution, looked for behind the first answer

    // "R U R' U'": two-phase answers with more moves at once, the optimal search finds the 4 and puts it in place.
    void shorterSolutionReplacesThePreliminaryOne() {
        ShowSolutionFor(SolvedThen("R U"));
        QVERIFY(WaitForShortest());
        // What the window shows each time it has answered, and whether "Suche beenden" is offered then.
        QStringList answers;
        QList<bool> offered;
        QList<std::size_t> lengths;
        const QMetaObject::Connection watch = connect(Solution(), &SolutionWindow::answered, this, [&] {
            answers << Status();
            offered << Solution()->stopSearchButton()->isVisible();
            lengths << Solution()->solution().size();
        });
        Solution()->setNodeBudget(5000);  // a first answer without time to look for the shortest
        const CubeFaces cube = SolvedThen("R U R' U'");
        SetCube(cube);
        QVERIFY(WaitForAnswer());
        QVERIFY(WaitForShortest());
        disconnect(watch);
        QCOMPARE(answers.size(), 2);
        QVERIFY2(lengths[0] > 4, qPrintable(answers.join(" | ")));
        QCOMPARE(answers[0], PreliminaryText(lengths[0]));
        QVERIFY(offered[0]);
        QCOMPARE(answers[1], QString("kürzeste Lösung: 4 Züge (bewiesen)"));
        QVERIFY(!offered[1]);
        QVERIFY(!Solution()->stopSearchButton()->isVisible());
        QCOMPARE(Solution()->solution().size(), std::size_t{4});
        QCOMPARE(Solution()->movesTable()->rowCount(), 4);
        QVERIFY(Solution()->nextButton()->isEnabled());
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
    }

    void twoPhaseAnswerThatIsTheShortestIsProven_data() {
        QTest::addColumn<QString>("moves");
        // The two-phase search's first pass finds these shortest on any machine, however loaded: one move out of
        // the subgroup of its second phase, or moves within it, which that phase searches shortest first.
        QTest::newRow("one move") << "R";
        QTest::newRow("two moves") << "L2 D'";
        QTest::newRow("four moves") << "U R2 D' F2";
    }
    void twoPhaseAnswerThatIsTheShortestIsProven() {
        QFETCH(QString, moves);
        const std::size_t optimal = static_cast<std::size_t>(moves.split(' ').size());
        ShowSolutionFor(SolvedThen("R U"));
        QVERIFY(WaitForShortest());
        QStringList answers;
        const QMetaObject::Connection watch = connect(Solution(), &SolutionWindow::answered, this, [&] { answers << Status(); });
        SetCube(SolvedThen(moves.toUtf8().constData()));
        QVERIFY(WaitForAnswer());
        QVERIFY(WaitForShortest());
        disconnect(watch);
        QCOMPARE(answers, QStringList({PreliminaryText(optimal), ProvenText(optimal)}));
        QCOMPARE(Solution()->solution().size(), optimal);
        QCOMPARE(Status(), ProvenText(optimal));
        QVERIFY(!Solution()->stopSearchButton()->isVisible());
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
    }

    // While the search goes on it says what it has proven, bound by bound; past its budget it ends as if
    // stopped, the first answer kept.
    void provenBoundsAreShownThenTheBudgetEndsTheSearch() {
        ShowSolutionFor(SolvedThen("R U"));
        Solution()->setOptimalNodeBudget(3'000'000);
        const ShownTexts shown(Solution(), Solution()->statusLabel());
        SetCube(Superflip());
        QVERIFY(WaitForAnswer());
        const std::vector<LayerMove> first = Solution()->solution();
        QVERIFY(WaitForShortest());
        QVERIFY(Solution()->solution() == first);
        QVERIFY(!Solution()->stopSearchButton()->isVisible());
        // Each bound once, rising, under the first answer.
        int last = 0;
        for (const QString& text : shown.textsToNow()) {
            if (!text.startsWith("vorläufig: ")) continue;
            const int bound = ShownBound(text);
            if (bound == 0) {
                QCOMPARE(text, PreliminaryText(first.size()));
                continue;
            }
            QCOMPARE(text, QStringLiteral("vorläufig: %1 Züge, keine Lösung mit weniger als %2 Zügen …").arg(first.size()).arg(bound));
            QVERIFY2(bound > last, qPrintable(shown.textsToNow().join(" | ")));
            last = bound;
        }
        QVERIFY2(last >= 2, qPrintable(shown.textsToNow().join(" | ")));
        QCOMPARE(Status(), QStringLiteral("Suche beendet: %1 Züge, keine Lösung mit weniger als %2 Zügen.").arg(first.size()).arg(last));
    }

    void suchBeendenKeepsTheBestAndSaysWhatIsProven() {
        ShowSolutionFor(SolvedThen("R U"));
        QVERIFY(WaitForShortest());
        QVERIFY(!Solution()->stopSearchButton()->isVisible());
        SetCube(Superflip());
        QVERIFY(WaitForAnswer());
        const std::vector<LayerMove> first = Solution()->solution();
        QCOMPARE(Solution()->stopSearchButton()->text(), QString("Suche beenden"));
        // The choices stay where they are as the status changes: the pointer on one hits it.
        const auto choicesAt = [] {
            QApplication::processEvents();  // the layout follows the text
            return Solution()->choiceButton(SolutionWindow::Choice::Layers)->mapTo(Solution(), QPoint());
        };
        const QPoint at = choicesAt();
        QVERIFY(QTest::qWaitFor([] { return ShownBound(Status()) >= 2; }, kTablesTimeoutMs));
        QCOMPARE(choicesAt(), at);
        QVERIFY(Solution()->optimalSearching());
        QVERIFY(Solution()->stopSearchButton()->isVisible());
        const int seen = ShownBound(Status());
        QTest::mouseClick(Solution()->stopSearchButton(), Qt::LeftButton);
        QVERIFY(!Solution()->optimalSearching());
        QVERIFY(!Solution()->stopSearchButton()->isVisible());
        QVERIFY(Solution()->solution() == first);
        const QRegularExpressionMatch said =
            QRegularExpression(QStringLiteral("^Suche beendet: %1 Züge, keine Lösung mit weniger als (\\d+) Zügen\\.$").arg(first.size()))
                .match(Status());
        QVERIFY2(said.hasMatch(), qPrintable(Status()));
        QVERIFY(said.captured(1).toInt() >= seen);
        QCOMPARE(choicesAt(), at);
        // Nothing comes after: the search's late reports are dropped.
        QTest::qWait(200);
        QVERIFY(said.captured(0) == Status());
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
    }

    // A change of the cube stops the search at once, and so does the first move played of the answer
    // shown: that answer stays, a shorter one would no longer fit the cube.
    void changeOrMovePlayedStopsTheSearch_data() {
        QTest::addColumn<bool>("byMove");
        QTest::newRow("the turn dialog turns") << false;
        QTest::newRow("Nächster Zug") << true;
    }
    void changeOrMovePlayedStopsTheSearch() {
        QFETCH(bool, byMove);
        ShowSolutionFor(Superflip());
        QVERIFY(Solution()->optimalSearching());
        const std::vector<LayerMove> first = Solution()->solution();
        if (byMove) {
            QTest::mouseClick(Solution()->nextButton(), Qt::LeftButton);
            QVERIFY(!Solution()->optimalSearching());
            QVERIFY(!Solution()->stopSearchButton()->isVisible());
            QVERIFY(Solution()->solution() == first);
            QCOMPARE(Solution()->movesDone(), std::size_t{1});
            QCOMPARE(Status(), QStringLiteral("Noch %1 von %2 Zügen:").arg(first.size() - 1).arg(first.size()));
            QTest::qWait(200);
            QCOMPARE(Status(), QStringLiteral("Noch %1 von %2 Zügen:").arg(first.size() - 1).arg(first.size()));
            QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
            QVERIFY(EveryFaceOneColour(Doc().stickers()));
            return;
        }
        Main()->turnDialogAction()->trigger();
        QTest::mouseClick(Dialog()->turnButton(), Qt::LeftButton);
        QVERIFY(!Solution()->optimalSearching());
        QVERIFY(!Solution()->stopSearchButton()->isVisible());
        QCOMPARE(Status(), QString("Die Lösung passt nicht mehr zum Würfel. Eine neue wird gesucht …"));
        QVERIFY(WaitForAnswer());
        // The answer is for the turned cube, the old search's reports dropped.
        QVERIFY2(Status().startsWith("vorläufig: ") || Status().startsWith("kürzeste Lösung: "), qPrintable(Status()));
        Solution()->endOptimalSearch();
        QVERIFY2(Status().startsWith("Suche beendet: ") || Status().startsWith("kürzeste Lösung: "), qPrintable(Status()));
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
    }

    // Nobody sees the search of a closed window: it stops, and begins afresh when the window is shown again.
    void closingTheWindowStopsTheSearch() {
        ShowSolutionFor(Superflip());
        QVERIFY(Solution()->optimalSearching());
        QVERIFY(Solution()->close());
        QVERIFY(!Solution()->optimalSearching());
        Main()->solutionAction()->trigger();
        QVERIFY(WaitForAnswer());
        QVERIFY(Solution()->optimalSearching());
        QCOMPARE(Status().left(20), PreliminaryText(20).left(20));
        Solution()->endOptimalSearch();
        QVERIFY(!Solution()->optimalSearching());
    }

    void solvedAndInvalidCubesSayWhy_data() {
        QTest::addColumn<CubeFaces>("cube");
        QTest::addColumn<QString>("text");
        CubeFaces empty;
        FillEmptyCube(empty);
        QTest::newRow("solved") << SolvedCube() << "Der Würfel ist gelöst.";
        // All three slices of one axis: the whole cube turned, centres elsewhere, still solved.
        QTest::newRow("solved, turned as a whole") << SolvedThen("x") << "Der Würfel ist gelöst.";
        QTest::newRow("empty") << empty << "Der Würfel ist noch leer.";
        CubeFaces parity = SolvedCube();
        std::swap(parity(3, 2, 1), parity(4, 2, 1));  // front and right of the top edges, stored as shown
        QTest::newRow("two edges swapped") << parity << "Zwei Steine müssen getauscht werden (Parität).";
    }
    void solvedAndInvalidCubesSayWhy() {
        QFETCH(CubeFaces, cube);
        QFETCH(QString, text);
        SetCube(cube);
        Main()->solutionAction()->trigger();
        // Neither needs the tables.
        QCOMPARE(Status(), text);
        QVERIFY(!Solution()->progressBar()->isVisible());
        QCOMPARE(Solution()->movesTable()->rowCount(), 0);
        QVERIFY(!Solution()->nextButton()->isEnabled());
        QVERIFY(!Solution()->allButton()->isEnabled());
    }

    void paintingWhileShownRechecks() {
        ShowSolutionFor(SolvedThen("R U"));
        Main()->paintModeBox()->setChecked(true);
        PaintShown(3, 2, 2, 1);  // the front centre painted green like the left one
        QVERIFY2(Status().contains("Die Mittelfelder von Fläche 1 und Fläche 3 sind beide grün"), qPrintable(Status()));
        QCOMPARE(Solution()->movesTable()->rowCount(), 0);
        QVERIFY(!Solution()->allButton()->isEnabled());
    }

    // A tables file whose checksum is right but whose content is not (here the phase-1
    // distances zeroed, which once sent the search round for ever): set aside and rebuilt.
    void tablesWithAGoodChecksumButDamagedContentAreRebuilt() {
        ShowSolutionFor(SolvedThen("R U"));  // the suite's own tables are there
        const QString good = qEnvironmentVariable("XDG_CACHE_HOME");
        auto tables = solver::Tables::Load(solver::TablesFile(solver::DefaultCacheDir()), solver::Tables::Check::ChecksumOnly);
        QVERIFY(tables);
        QTemporaryDir cache;
        const std::filesystem::path file = solver::TablesFile(std::filesystem::path(cache.path().toStdString()) / "vardel-cube");
        std::filesystem::create_directories(file.parent_path());
        std::memset(const_cast<std::uint32_t*>(tables->phase1Prune), 0, solver::kPhase1PruneEntries / 4);
        QVERIFY(tables->Save(file));
        tables.reset();
        QVERIFY(solver::Tables::Load(file, solver::Tables::Check::ChecksumOnly));

        windows.reset();
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        QVERIFY((windows = StartedWindows()));
        const CubeFaces cube = SolvedThen("F2 U' R B L2 D F' R' U2");
        SetCube(cube);
        Main()->solutionAction()->trigger();
        QCOMPARE(Status(), QString("Lösungstabellen werden berechnet …"));
        QVERIFY(WaitForAnswer());
        QVERIFY(WaitForShortest());
        const std::size_t length = Solution()->solution().size();
        QVERIFY(length >= 1 && length <= 9);
        QCOMPARE(Status(), ProvenText(length));
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
        // The file has been replaced by whole, right tables.
        QVERIFY(solver::Tables::Load(file));
        windows.reset();
        qputenv("XDG_CACHE_HOME", good.toUtf8());
        QVERIFY((windows = StartedWindows()));
    }

    void closingWhileTablesBuildEndsCleanly() {
        // A cache folder of its own, empty: the tables are built, not read.
        QTemporaryDir cache;
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        SetCube(SolvedThen("R U"));
        Main()->solutionAction()->trigger();
        QVERIFY(Solution()->progressBar()->isVisible());
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        windows.reset();  // stops the build and waits for its thread
        qputenv("XDG_CACHE_HOME", saved);
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!QFile::exists(cache.path() + "/vardel-cube/solver-tables.bin"));
        QVERIFY((windows = StartedWindows()));
    }

    // ---- "Verdrehen zufällig"

    void randomScrambleIsOneStepOfAtMostTwentyTurns() {
        Main()->solvedAction()->trigger();
        for (int k = 0; k < 3; ++k) {
            const CubeFaces before = Doc().stickers();
            const int lines = static_cast<int>(LogLines().size());
            const std::size_t steps = Doc().undoCount();
            ScrambleRandomState();
            QVERIFY(!QApplication::activeModalWidget());
            const CubeFaces after = Doc().stickers();
            QVERIFY(IsValidCube(after));
            QVERIFY(!(after == before));
            QCOMPARE(Doc().undoCount(), steps + 1);
            QCOMPARE(QString::fromStdString(Doc().undoName()), QString("Verdrehen zufällig"));
            const QStringList added = LinesSince(lines);
            QVERIFY(added.size() >= 2);
            QVERIFY2(added[0].startsWith("Verdrehen zufällig: "), qPrintable(added[0]));
            const QStringList moves = added[0].mid(QString("Verdrehen zufällig: ").size()).split(' ');
            QVERIFY(moves.size() <= 20);
            QCOMPARE(added.size(), 1 + static_cast<int>(moves.size()));
            // The leading line's notation, turned on the cube before, gives the cube after;
            // each turn has its ordinary line.
            CubeFaces replay = before;
            const ParsedMoves parsed = ParseMoves(added[0].mid(QString("Verdrehen zufällig: ").size()).toStdString());
            QVERIFY(parsed.ok());
            for (const QString& face : moves) QVERIFY2(QString("URFDLB").contains(face[0]), qPrintable(face));
            ApplyTurns(replay, parsed.turns);
            QVERIFY(replay == after);
            for (int i = 1; i < added.size(); ++i) QVERIFY(added[i].startsWith("Drehe: Dimension: "));
            // Not within a move of solved.
            QVERIFY(moves.size() >= 2);
            // Undo takes the whole scramble back at once.
            Doc().undo();
            QVERIFY(Doc().stickers() == before);
            QCOMPARE(Doc().undoCount(), steps);
            Doc().redo();
            QVERIFY(Doc().stickers() == after);
        }
    }

    void randomScrambleIsTheSameInEveryRun() {
        const auto run = [this] {
            std::vector<CubeFaces> states;
            windows.reset();
            windows = StartedWindows();
            Main()->solvedAction()->trigger();
            for (int k = 0; k < 3; ++k) {
                ScrambleRandomState();
                states.push_back(Doc().stickers());
            }
            return states;
        };
        const std::vector<CubeFaces> first = run();
        const std::vector<CubeFaces> second = run();
        QVERIFY(first == second);
        QVERIFY(!(first[0] == first[1]));
        QVERIFY(!(first[1] == first[2]));
    }

    void levelScramblesKeepTheirSequence() {
        // The level scrambles' turns of a run without random scrambles...
        const auto levelTurns = [] {
            const int lines = static_cast<int>(LogLines().size());
            Main()->scrambleAction(1)->trigger();
            Main()->scrambleAction(2)->trigger();
            return LinesSince(lines);
        };
        const QStringList plain = levelTurns();
        // ...are the same after random scrambles.
        windows.reset();
        QVERIFY((windows = StartedWindows()));
        Main()->solvedAction()->trigger();
        ScrambleRandomState();
        ScrambleRandomState();
        QCOMPARE(levelTurns(), plain);
    }

    void cancellingTheTablesDialogLeavesTheCube() {
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(1)->trigger();
        const CubeFaces before = Doc().stickers();
        const int lines = static_cast<int>(LogLines().size());
        const std::size_t steps = Doc().undoCount();
        QString label, cancel;
        const bool appeared = AnswerModal([] { QTest::keyClick(Main(), Qt::Key_F4, Qt::ControlModifier); },
                                          [&](QWidget* modal) {
                                              auto* dialog = qobject_cast<QProgressDialog*>(modal);
                                              QVERIFY(dialog);
                                              label = dialog->labelText();
                                              auto* button = dialog->findChild<QPushButton*>();
                                              QVERIFY(button);
                                              cancel = button->text();
                                              button->click();
                                          });
        // A fresh run has no tables, so the dialog comes first; reading them from the cache takes a while.
        QVERIFY(appeared);
        QCOMPARE(label, QString("Lösungstabellen werden berechnet …"));
        QCOMPARE(cancel, QString("Abbrechen"));
        QVERIFY(Doc().stickers() == before);
        QCOMPARE(Doc().undoCount(), steps);
        QCOMPARE(static_cast<int>(LogLines().size()), lines);
        QVERIFY(!QApplication::activeModalWidget());
        // The tables still come; the next command scrambles.
        ScrambleRandomState();
        QCOMPARE(Doc().undoCount(), steps + 1);
    }
};

QTEST_MAIN(TestSolution)
#include "tst_solution.moc"
