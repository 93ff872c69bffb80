// Long sessions: the event log holds every line, in order, after a long run with
// the log hidden, and fills in while the user can type; a step of many turns is
// undone with one line; a long sequence can be cancelled; an overlong input is refused.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <memory>

#include "core/document.h"
#include "gui/support/gui_support.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"

namespace {

// Every line the document says its changes write, written out when it says so.
class LineRecorder : public DocumentObserver {
public:
    void documentChanged(const DocumentChange& change) override {
        for (const std::string& line : change.logLines()) lines << QString::fromStdString(line);
    }
    QStringList lines;
};

QStringList MemoLines(LogView* memo) { return memo->toPlainText().split('\n'); }

void Run(const QString& sequence) {
    Sequence()->input()->setPlainText(sequence);
    Sequence()->runButton()->click();
}

}  // namespace

class TestLongSession : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

private Q_SLOTS:
    void init() { QVERIFY((windows = StartedWindows())); }
    void cleanup() { windows.reset(); }

    void memoHoldsEveryLineInOrderAfterALongHiddenRun() {
        LineRecorder recorder;
        Doc().addObserver(&recorder);
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(1)->trigger();
        Main()->scrambleAction(3)->trigger();
        Main()->clearAction()->trigger();
        Main()->undoAction()->trigger();  // the empty cube undone: one line
        Main()->undoAction()->trigger();  // the level-3 scramble undone: one line
        Main()->redoAction()->trigger();
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        Run("(R U)100001 x");  // 200,005 turns: made in slices
        Doc().removeObserver(&recorder);
        const QStringList expected = QStringList{"Ereignis Log:", ""} + recorder.lines;
        QCOMPARE(recorder.lines.size(), 1 + 10 + 30 + 1 + 1 + 1 + 1 + 200'005);
        // lines known from outside: the run's first scramble and the one-line undo and redo
        QCOMPARE(recorder.lines[1], QString("Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum"));
        QCOMPARE(recorder.lines[43], QString("Rückgängig: Verdrehen Level 3 (30 Drehungen)"));
        QCOMPARE(recorder.lines[44], QString("Wiederholen: Verdrehen Level 3 (30 Drehungen)"));
        // Hidden, a turn's line is kept as its byte.
        QVERIFY(EventLog()->lines().bytes() < 2 * static_cast<std::size_t>(expected.size()));

        // Shown, it opens at its end, and takes what the user types at its start.
        Main()->eventLogAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(EventLog()));
        LogView* memo = EventLog()->findChild<LogView*>("log");
        QVERIFY(memo);
        QCOMPARE(QString::fromStdU16String(memo->document()->line(memo->document()->lineCount() - 1)), expected.last());
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
        memo->setSelection(0, 0);
        memo->setFocus();
        QTest::keyClicks(memo, "abc");
        QStringList typed = expected;
        typed[0] = "abc" + typed[0];
        const QStringList shown = MemoLines(memo);
        QCOMPARE(shown.size(), typed.size());
        for (qsizetype k = 0; k < shown.size(); ++k)
            if (shown[k] != typed[k]) QFAIL(qPrintable(QString("line %1: %2, expected %3").arg(k).arg(shown[k], typed[k])));

        // The run's undo and redo: one line each, and the cube back and forth.
        const CubeFaces after = Doc().stickers();
        Main()->undoAction()->trigger();
        QCOMPARE(MemoLines(memo).last(), QString("Rückgängig: Zugfolge (200.005 Drehungen)"));
        Main()->redoAction()->trigger();
        QCOMPARE(MemoLines(memo).last(), QString("Wiederholen: Zugfolge (200.005 Drehungen)"));
        QCOMPARE(MemoLines(memo).size(), typed.size() + 2);
        QCOMPARE(Doc().stickers(), after);
        // a step of one turn keeps its own line
        Run("R");
        const QString turnLine = MemoLines(memo).last();
        QVERIFY(turnLine.startsWith("Drehe: Dimension: "));
        Main()->undoAction()->trigger();
        QCOMPARE(MemoLines(memo).last(), "Rückgängig: " + turnLine);
    }

    // "Abbrechen" in the progress of a long sequence leaves the cube, the history and the log as they were.
    void longSequenceCanBeCancelled() {
        Main()->solvedAction()->trigger();
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        const std::size_t lines = EventLog()->lines().lineCount();  // the log is hidden
        Sequence()->input()->setPlainText("(R U F)333333");  // 999,999 moves
        QString title, label;
        QVERIFY(AnswerModal([] { Sequence()->runButton()->click(); },
                            [&](QWidget* modal) {
                                auto* progress = qobject_cast<QProgressDialog*>(modal);
                                QVERIFY(progress);
                                title = progress->windowTitle();
                                label = progress->labelText();
                                progress->cancel();
                            }));
        QCOMPARE(title, QString("Vardel Cube"));
        QCOMPARE(label, QString("Zugfolge wird ausgeführt …"));
        QCOMPARE(Doc().undoName(), std::string("auf Standerd setzten"));
        CubeFaces solved;
        FillStandardCube(solved);
        QCOMPARE(Doc().stickers(), solved);
        QCOMPARE(Sequence()->historyLine(), QString());
        QCOMPARE(EventLog()->lines().lineCount(), lines);
        // and the same run not cancelled is one step
        Sequence()->runButton()->click();
        QCOMPARE(Doc().undoName(), std::string("Zugfolge"));
        QCOMPARE(EventLog()->lines().lineCount(), lines + 999'999);
    }

    // A paste that would make the input longer than any input is read is refused with its length.
    void overlongPasteIsRefused() {
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        Sequence()->input()->setPlainText("R U");
        QTextCursor end = Sequence()->input()->textCursor();
        end.movePosition(QTextCursor::End);
        Sequence()->input()->setTextCursor(end);
        QGuiApplication::clipboard()->setText(QString(3'999'998, QLatin1Char(' ')));
        Sequence()->input()->paste();
        QCOMPARE(Sequence()->errorLabel()->text(),
                 QString("Die Eingabe ist zu lang (4.000.001 Zeichen): eine Zugfolge darf höchstens 4.000.000 Zeichen haben."));
        QCOMPARE(Sequence()->input()->toPlainText(), QString("R U"));
        // 20 MB as pasted from a file: refused at once, nothing of it kept
        QGuiApplication::clipboard()->setText(QString(20 << 20, QLatin1Char('R')));
        Sequence()->input()->paste();
        QCOMPARE(Sequence()->errorLabel()->text(),
                 QString("Die Eingabe ist zu lang (20.971.523 Zeichen): eine Zugfolge darf höchstens 4.000.000 Zeichen haben."));
        QCOMPARE(Sequence()->input()->toPlainText(), QString("R U"));
        // one character fewer is taken, and read after a pause in typing
        QGuiApplication::clipboard()->setText(QString(3'999'997, QLatin1Char(' ')));
        Sequence()->input()->paste();
        QCOMPARE(Sequence()->input()->document()->characterCount() - 1, 4'000'000);
        QTRY_COMPARE_WITH_TIMEOUT(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: R (1 von 2)"), 30000);
        QGuiApplication::clipboard()->clear();
    }

    // A raw NUL or control character in the input is named by its code in the error text, never copied into it.
    void invisibleCharactersAreNamedInTheError() {
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        Sequence()->input()->setPlainText(QString("R ") + QChar(0) + QString("U ") + QChar(0x1B));
        Sequence()->runButton()->click();
        const QString error = Sequence()->errorLabel()->text();
        QCOMPARE(error, QString("Zeichen 3: unbekannter Zug „U+0000U“"));
        for (const QChar c : error) QVERIFY(c.unicode() >= 0x20);
        QVERIFY(!Doc().canUndo());
    }

    // A long input is read after a pause, not at each key; a button reads it at once.
    void longInputIsReadAfterAPause() {
        Main()->solvedAction()->trigger();
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        QString text;
        for (int k = 0; k < 6000; ++k) text += "R U' ";  // 30,000 characters
        Sequence()->input()->setPlainText(text);
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: R (1 von 12000)"), 30000);
        Sequence()->input()->setPlainText(text + "F");
        Sequence()->runButton()->click();  // before the pause: read now
        QCOMPARE(Doc().undoName(), std::string("Zugfolge"));
        QVERIFY(Sequence()->historyLine().endsWith("R U' F"));
    }
};

QTEST_MAIN(TestLongSession)
#include "tst_long_session.moc"
