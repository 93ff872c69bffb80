// What a screen reader gets of the "Lösung" window's teaching: the stage, its goal and the step's reason read by
// what they say and reached by Tab; each step said with its move and, when they change, the stage and the
// reason; the move table telling played moves from open ones without taking the focus from the buttons; an
// undo there said together with the new plan, and no cell of the net.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "core/cube.h"
#include "core/methods/face_moves.h"
#include "core/methods/stages.h"
#include "core/notation.h"
#include "gui/support/gui_support.h"
#include "ui/announcer.h"
#include "ui/draw_grid.h"
#include "windows/main_window.h"
#include "windows/solution_window.h"

namespace {

constexpr int kTimeoutMs = 180000;

SolutionWindow* Solution() { return Main()->solutionWindow(); }
QString Status() { return Solution()->statusLabel()->text(); }

QString Said() { return RecordedAnnouncements().join(QStringLiteral(" | ")); }
// Waits until the screen reader has been told something, and gives the last text.
QString LastSaid(qsizetype before) {
    QTest::qWaitFor([before] { return RecordedAnnouncements().size() > before; }, 5000);
    return RecordedAnnouncements().size() > before ? RecordedAnnouncements().last() : QString();
}

void Activate(QWidget* window) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

bool FocusOn(QWidget* widget) {
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 2000);
}

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, mods);
}

// A cube a few moves from solved, shown in "Lösung" by a method ("Schicht für Schicht" unless told), the
// window active.
void ShowLayersPlan(const char* moves, SolutionWindow::Choice method = SolutionWindow::Choice::Layers) {
    CubeFaces cube;
    FillStandardCube(cube);
    ApplyTurns(cube, ParseMoves(moves).turns);
    SetCube(cube);
    Main()->solutionAction()->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Solution()));
    Activate(Solution());
    Solution()->choose(method);
    QVERIFY(QTest::qWaitFor([] { return Solution()->plan().has_value() && !Solution()->searching(); }, kTimeoutMs));
    // What is said is said once the event is handled.
    QVERIFY(QTest::qWaitFor([] { return !RecordedAnnouncements().isEmpty() && RecordedAnnouncements().last().startsWith("Lösung in "); }, 5000));
}

}  // namespace

class TestSolutionHeard : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

private Q_SLOTS:
    void init() {
        QVERIFY((windows = StartedWindows()));
        RecordAnnouncements(true);
    }
    void cleanup() {
        RecordAnnouncements(false);
        windows.reset();
    }

    void teachingLinesAreReadByWhatTheySayAndReachedByTab() {
        ShowLayersPlan("R U F'");
        QLabel* lines[]{Solution()->stageTitleLabel(), Solution()->stageSentenceLabel(), Solution()->whyLabel()};
        const char* purposes[]{"Stufe", "Ziel der Stufe", "Was gespielt wird und warum"};
        QVERIFY(lines[0]->text().startsWith("Stufe 1 von 7: "));
        for (int k = 0; k < 3; ++k) {
            QVERIFY(lines[k]->isVisible());
            QVERIFY(!lines[k]->text().isEmpty());
            QAccessibleInterface* line = QAccessible::queryAccessibleInterface(lines[k]);
            QCOMPARE(line->text(QAccessible::Name), lines[k]->text());
            QCOMPARE(line->text(QAccessible::Description), QString::fromUtf8(purposes[k]));
        }
        // Tab from the chosen method leads through the three lines to the table.
        QRadioButton* method = Solution()->choiceButton(SolutionWindow::Choice::Layers);
        method->setFocus();
        QVERIFY(FocusOn(method));
        for (QWidget* next : {static_cast<QWidget*>(lines[0]), static_cast<QWidget*>(lines[1]), static_cast<QWidget*>(lines[2]),
                              static_cast<QWidget*>(Solution()->movesTable())}) {
            Key(Qt::Key_Tab);
            QVERIFY2(FocusOn(next), qPrintable(next->objectName()));
        }
    }

    void eachStepSaysItsMoveAndANewStageOrReason_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("method");
        QTest::newRow("Schicht für Schicht") << static_cast<int>(SolutionWindow::Choice::Layers) << static_cast<int>(methods::Method::Beginner);
        QTest::newRow("CFOP") << static_cast<int>(SolutionWindow::Choice::Cfop) << static_cast<int>(methods::Method::Cfop);
    }
    void eachStepSaysItsMoveAndANewStageOrReason() {
        QFETCH(int, choice);
        QFETCH(int, method);
        const auto stages = methods::StagesOf(static_cast<methods::Method>(method));
        ShowLayersPlan("R U F' L", static_cast<SolutionWindow::Choice>(choice));
        const auto& plan = *Solution()->plan();
        // The plan is said with its first stage, that stage's goal and its first step's reason.
        const QString first = RecordedAnnouncements().last();
        QVERIFY2(first.startsWith(Status() + QStringLiteral(" Stufe 1 von %1: ").arg(stages.size()) +
                                  QString::fromUtf8(stages[0].title) + ". " + QString::fromUtf8(stages[0].sentence)),
                 qPrintable(first));
        QVERIFY2(first.contains(Solution()->whyLabel()->text()), qPrintable(first));
        // Where each move lies: its stage and step.
        struct Place {
            int stage, step;
        };
        std::vector<Place> places;
        for (const auto& stage : plan.stages)
            for (std::size_t s = 0; s < stage.steps.size(); ++s)
                for (std::size_t m = 0; m < stage.steps[s].moves.size(); ++m) places.push_back({stage.stage, static_cast<int>(s)});
        QPushButton* next = Solution()->nextButton();
        next->setFocus();
        QVERIFY(FocusOn(next));
        int newStages = 0;
        for (std::size_t k = 0; k + 1 < places.size(); ++k) {
            const qsizetype before = RecordedAnnouncements().size();
            Key(Qt::Key_Space);
            const QString said = LastSaid(before);
            const QString move = Solution()->movesTable()->item(Solution()->movesTable()->currentRow() - 1, 0)->text();
            // The moves left and in all are counted with those that cancel across steps taken out.
            const std::vector<LayerMove> steps = plan.stepMoves();
            const std::size_t left = methods::Cancelled(std::span(steps).subspan(k + 1)).size();
            QVERIFY2(said.startsWith(QStringLiteral("%1. Noch %2 von %3 Zügen:").arg(move).arg(left).arg(plan.moveCount())) ||
                         said.contains(QStringLiteral(". Noch %1 von %2 Zügen:").arg(left).arg(plan.moveCount())),
                     qPrintable(said));
            const bool stage = places[k + 1].stage != places[k].stage;
            const bool step = stage || places[k + 1].step != places[k].step;
            newStages += stage;
            QCOMPARE(said.contains(QRegularExpression("Stufe [1-7] von [47]: ")), stage);
            if (stage) QVERIFY2(said.contains(Solution()->stageTitleLabel()->text() + ". "), qPrintable(said));
            QCOMPARE(said.contains(Solution()->whyLabel()->text()), step);
            QVERIFY2(!said.contains("Feld:"), qPrintable(said));
        }
        QVERIFY(newStages >= 1);
    }

    void moveTableTellsThePlayedAndTheNextMove() {
        ShowLayersPlan("R U F'");
        QTableWidget* table = Solution()->movesTable();
        const auto accessibleText = [table](int row) { return table->item(row, 0)->data(Qt::AccessibleTextRole).toString(); };
        const int firstMove = table->currentRow();
        QVERIFY(firstMove >= 0);
        QCOMPARE(accessibleText(firstMove), table->item(firstMove, 0)->text() + QString::fromUtf8(", nächster Zug"));
        Solution()->nextMove();
        Solution()->nextMove();
        const int now = table->currentRow();
        QVERIFY(now > firstMove);
        QCOMPARE(accessibleText(firstMove), table->item(firstMove, 0)->text() + QString::fromUtf8(", gespielt"));
        QCOMPARE(accessibleText(now), table->item(now, 0)->text() + QString::fromUtf8(", nächster Zug"));
        for (int r = now + 1; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->data(Qt::CheckStateRole).isValid())  // a move, not a stage
                QCOMPARE(accessibleText(r), table->item(r, 0)->text());
        // The screen reader reads the same words.
        QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(cells->tableInterface()->cellAt(firstMove, 0)->text(QAccessible::Name),
                 table->item(firstMove, 0)->text() + QString::fromUtf8(", gespielt"));
    }

    // The table's keyboard follows the solution: entering it, the user is on the next move; Strg+Pos1
    // reaches the first row, the first stage's title. (That a screen reader hears the row on entering, and
    // no row while the buttons play, needs a real screen reader: solution_heard_e2e.)
    void tableKeyboardFollowsTheSolution() {
        ShowLayersPlan("R U F'");
        QTableWidget* table = Solution()->movesTable();
        QPushButton* next = Solution()->nextButton();
        next->setFocus();
        QVERIFY(FocusOn(next));
        Key(Qt::Key_Space);
        Key(Qt::Key_Space);
        QVERIFY(next->hasFocus());
        const int row = table->currentRow();
        QCOMPARE(table->item(row, 0)->data(Qt::AccessibleTextRole).toString(),
                 table->item(row, 0)->text() + QString::fromUtf8(", nächster Zug"));
        table->setFocus(Qt::TabFocusReason);
        QVERIFY(FocusOn(table));
        QCOMPARE(table->currentRow(), row);
        Key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(table->currentRow(), 0);
        QVERIFY(table->item(0, 0)->text().startsWith("1. "));
    }

    // Regression: Strg+Z in "Lösung" was said as the new plan alone, for the plan, coming a moment
    // later, cut "Rückgängig: …" off; and it named the colour of a net cell the user was not on.
    void undoInSolutionIsSaidWithTheNewPlanAndNoCell() {
        Main()->faceGrid(1)->setFocus();  // the net's keyboard stays there while "Lösung" is active
        ShowLayersPlan("R U F'");
        Solution()->allButton()->setFocus();
        QVERIFY(FocusOn(Solution()->allButton()));
        Key(Qt::Key_Space);
        QCOMPARE(Status(), QString("Der Würfel ist gelöst."));
        QVERIFY(QTest::qWaitFor([] { return RecordedAnnouncements().last().endsWith("Der Würfel ist gelöst."); }, 5000));
        const qsizetype before = RecordedAnnouncements().size();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([] { return Solution()->plan().has_value() && !Solution()->searching(); }, kTimeoutMs));
        QVERIFY(QTest::qWaitFor([before] { return RecordedAnnouncements().size() > before; }, 5000));
        const QStringList told = RecordedAnnouncements().mid(before);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QString::fromUtf8("Rückgängig: Lösung. Lösung in ")), qPrintable(Said()));
        QVERIFY2(told[0].contains("Stufe 1 von 7: "), qPrintable(Said()));
        QVERIFY2(!told[0].contains("Feld:"), qPrintable(Said()));
        // Redo: the solved cube, said at once with the step.
        const qsizetype again = RecordedAnnouncements().size();
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(LastSaid(again), QString::fromUtf8("Wiederholen: Lösung. Der Würfel ist gelöst."));
    }
};

QTEST_MAIN(TestSolutionHeard)
#include "tst_solution_heard.moc"
