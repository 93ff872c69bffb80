// The "Lösung" window teaching a method: "Schicht für Schicht" and CFOP through the real widgets, stage by stage,
// with the stage's pieces framed in the net; and the check that points at the piece.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "core/cube.h"
#include "core/cube_check.h"
#include "core/document.h"
#include "core/methods/stages.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "windows/main_window.h"
#include "windows/solution_window.h"

namespace {

constexpr int kTablesTimeoutMs = 180000;

SolutionWindow* Solution() { return Main()->solutionWindow(); }
QString Status() { return Solution()->statusLabel()->text(); }

bool WaitForAnswer() {
    QSignalSpy answered(Solution(), &SolutionWindow::answered);
    if (!Solution()->searching() && Status() != QStringLiteral("Lösungstabellen werden berechnet …")) return true;
    return answered.wait(kTablesTimeoutMs);
}

CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

}  // namespace

class TestSolutionMethods : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

private Q_SLOTS:
    void init() { QVERIFY((windows = StartedWindows())); }
    void cleanup() { windows.reset(); }

    void choiceOfThreeWithTheShortestFirst() {
        Main()->solutionAction()->trigger();
        QCOMPARE(Solution()->choice(), SolutionWindow::Choice::Shortest);
        QCOMPARE(Solution()->choiceButton(SolutionWindow::Choice::Shortest)->text(), QString("kürzeste Lösung"));
        QCOMPARE(Solution()->choiceButton(SolutionWindow::Choice::Layers)->text(), QString("Schicht für Schicht"));
        QCOMPARE(Solution()->choiceButton(SolutionWindow::Choice::Cfop)->text(), QString("CFOP"));
        QVERIFY(Solution()->choiceButton(SolutionWindow::Choice::Shortest)->isChecked());
    }

    void methodSolvesALevelThreeScrambleStageByStage_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("method");
        QTest::newRow("Schicht für Schicht") << static_cast<int>(SolutionWindow::Choice::Layers) << static_cast<int>(methods::Method::Beginner);
        QTest::newRow("CFOP") << static_cast<int>(SolutionWindow::Choice::Cfop) << static_cast<int>(methods::Method::Cfop);
    }
    void methodSolvesALevelThreeScrambleStageByStage() {
        QFETCH(int, choice);
        QFETCH(int, method);
        const auto m = static_cast<methods::Method>(method);
        const auto stages = methods::StagesOf(m);
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(3)->trigger();
        Main()->solutionAction()->trigger();
        QRadioButton* button = Solution()->choiceButton(static_cast<SolutionWindow::Choice>(choice));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QVERIFY(button->isChecked());
        QVERIFY(WaitForAnswer());
        QVERIFY2(Solution()->plan().has_value(), qPrintable(Status()));
        const std::size_t length = Solution()->solution().size();
        // The count is of the moves left once those that cancel across steps are taken out.
        QCOMPARE(Status(), QStringLiteral("Lösung in %1 Zügen:").arg(Solution()->plan()->moveCount()));

        // The list is grouped by stage: each stage's title on a row of its own, in order.
        QTableWidget* table = Solution()->movesTable();
        QCOMPARE(table->rowCount(), static_cast<int>(length + stages.size()));
        QStringList headers;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->columnSpan(row, 0) == table->columnCount()) headers << table->item(row, 0)->text();
        QCOMPARE(headers.size(), static_cast<int>(stages.size()));
        for (std::size_t k = 0; k < stages.size(); ++k)
            QVERIFY2(headers[static_cast<int>(k)].startsWith(QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromUtf8(stages[k].title))),
                     qPrintable(headers[static_cast<int>(k)]));

        // Stepping shows each stage's title and sentence, why the move is played, and frames the stage's pieces.
        QStringList seen;
        const std::size_t steps = Doc().undoCount();
        while (Solution()->movesDone() < length) {
            QVERIFY(Solution()->stageTitleLabel()->isVisible());
            QVERIFY(Solution()->whyLabel()->isVisible());
            QVERIFY(!Solution()->whyLabel()->text().isEmpty());
            const QString title = Solution()->stageTitleLabel()->text();
            if (seen.isEmpty() || seen.last() != title) {
                seen << title;
                const int stage = static_cast<int>(title.mid(6, title.indexOf(' ', 6) - 6).toInt()) - 1;
                QCOMPARE(title, QStringLiteral("Stufe %1 von %2: %3").arg(stage + 1).arg(stages.size()).arg(QString::fromUtf8(stages[static_cast<std::size_t>(stage)].title)));
                QCOMPARE(Solution()->stageSentenceLabel()->text(), QString::fromUtf8(stages[static_cast<std::size_t>(stage)].sentence));
                std::vector<ShownCell> cells;
                for (const auto& s : methods::StageStickers(m, stage)) cells.push_back(ShownCellOf(s));
                QVERIFY(Main()->framedCells() == cells);
                // A framed cell is drawn with a black edge; an unframed one is its colour to the edge.
                const ShownCell c = cells.front();
                DrawGrid* grid = Main()->faceGrid(c.face);
                const QPoint centre = CellCentre(grid, c.column - 1, c.row - 1);
                QCOMPARE(PixelOf(grid, centre - QPoint(13, 0)), QColor(Qt::black));
            }
            QTest::mouseClick(Solution()->nextButton(), Qt::LeftButton);
        }
        QVERIFY(seen.size() >= 3);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
        QCOMPARE(Doc().undoCount(), steps + length);
        QCOMPARE(Status(), QString("Der Würfel ist gelöst."));
        QVERIFY(Main()->framedCells().empty());
        QVERIFY(!Solution()->stageTitleLabel()->isVisible());
    }

    void allMovesOfAMethodAreOneStep() {
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(3)->trigger();
        const CubeFaces scrambled = Doc().stickers();
        Main()->solutionAction()->trigger();
        Solution()->choose(SolutionWindow::Choice::Layers);
        QVERIFY(WaitForAnswer());
        QTest::mouseClick(Solution()->nextButton(), Qt::LeftButton);
        const std::size_t steps = Doc().undoCount();
        QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
        QVERIFY(EveryFaceOneColour(Doc().stickers()));
        QCOMPARE(Doc().undoCount(), steps + 1);
        QVERIFY(Main()->framedCells().empty());
        Doc().undo();
        Doc().undo();
        QVERIFY(Doc().stickers() == scrambled);
    }

    // Plans once turned moves that cancel across steps: "Alle Züge" turns what is left of the plan after
    // cancelling, and the count at the top is of those moves.
    void allMovesTurnThePlanWithTheCancellingMovesTakenOut() {
        struct Turns : DocumentObserver {
            std::size_t last = 0;
            void documentChanged(const DocumentChange& c) override { last = c.turns.size(); }
        } turns;
        for (int attempt = 0; attempt < 40; ++attempt) {
            Main()->solvedAction()->trigger();
            Main()->scrambleAction(3)->trigger();
            Main()->solutionAction()->trigger();
            Solution()->choose(SolutionWindow::Choice::Layers);
            QVERIFY(WaitForAnswer());
            const auto plan = Solution()->plan();
            QVERIFY(plan.has_value());
            if (plan->moveCount() == plan->stepMoves().size()) continue;
            QCOMPARE(Status(), QStringLiteral("Lösung in %1 Zügen:").arg(plan->moveCount()));
            // The list still shows every step's moves as they are played.
            QCOMPARE(Solution()->solution(), plan->stepMoves());
            Doc().addObserver(&turns);
            QTest::mouseClick(Solution()->allButton(), Qt::LeftButton);
            Doc().removeObserver(&turns);
            QCOMPARE(turns.last, plan->moveCount());
            QVERIFY(EveryFaceOneColour(Doc().stickers()));
            return;
        }
        QFAIL("no plan with moves that cancel in 40 level-3 scrambles");
    }

    // With the tables there, the window names the twisted corner by its place on the net.
    void invalidCubeNamesThePiece() {
        Main()->solutionAction()->trigger();
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(1)->trigger();
        QVERIFY(WaitForAnswer());  // the tables are built or loaded
        CubeFaces c = Solved();
        c(5, 1, 3) = 3;
        c(1, 3, 1) = 5;
        c(3, 1, 1) = 1;
        SetCube(c);
        QCOMPARE(Status(), QString("Die Ecke an Fläche 3 oben links, Fläche 1 oben rechts und Fläche 5 unten links ist verdreht: "
                                   "einmal im Uhrzeigersinn drehen."));
    }

    // "Würfel prüfen" with the tables there: two swapped edges are named by their places on the net.
    void checkNamesTheSwappedEdges() {
        Main()->solutionAction()->trigger();
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(1)->trigger();
        QVERIFY(WaitForAnswer());
        CubeFaces c = Solved();
        std::swap(c(3, 2, 1), c(4, 2, 1));  // the front and right stickers of the top edges above face 3 and face 4
        SetCube(c);
        QString text;
        Main()->activateWindow();
        QVERIFY(AnswerModal([] { Main()->checkAction()->trigger(); },
                            [&](QWidget* modal) {
                                auto* box = qobject_cast<QMessageBox*>(modal);
                                QVERIFY(box);
                                text = box->text();
                                box->buttons().first()->click();
                            }));
        QCOMPARE(text, QString("Die Kante an Fläche 5 rechts und Fläche 4 oben und die Kante an Fläche 3 oben und Fläche 5 "
                               "unten sind vertauscht: gegeneinander tauschen."));
    }
};

QTEST_MAIN(TestSolutionMethods)
#include "tst_solution_methods.moc"
