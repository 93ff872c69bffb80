// Undo and redo through the windows: the "Bearbeiten" entries' texts and
// enabled state, Strg+Z / Strg+Y from every window, the log and the redraw.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/document.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "ui/spin_edit.h"
#include "windows/about_window.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/turn_dialog.h"

namespace {

// These tests drive undo and redo through the real menus, buttons, grids and keys, then read the
// outcome back from the document's stickers, the two menu entries and the log lines. The helpers
// press grid cells and send keys to the focused widget, and Solved gives a reference cube built
// apart from the document. Each test begins with windows and a history of its own, so it first
// makes the steps it wants to undo. Tests with a _data partner run once per row.
CubeFaces Solved() {
    CubeFaces cube;
    FillStandardCube(cube);
    return cube;
}

// A left press on displayed cell (x, y) of a face grid.
void PressCell(int face, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    DrawGrid* grid = Main()->faceGrid(face);
    QTest::mousePress(grid, button, {}, CellCentre(grid, x, y));
    QTest::mouseRelease(grid, button, {}, CellCentre(grid, x, y));
}

// Sends a key with modifiers to whatever holds the focus in the active window.
void Keys(Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, key, mods);
}

}  // namespace

class TestUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test and every data row. The inner parentheses turn the
    // assignment into one value, and an empty pointer fails the test before its body runs.
    void init() { QVERIFY((windows = StartedWindows())); }
    // Runs after failed and skipped tests too, so the next row does not meet windows or steps left
    // over from this one.
    void cleanup() { windows.reset(); }

    void menuSitsBetweenViewAndExtras() {
        const QList<QAction*> bar = Main()->menuBar()->actions();
        QCOMPARE(bar.size(), 5);
        QCOMPARE(bar[1]->menu(), Main()->viewMenu());
        QCOMPARE(bar[2]->menu(), Main()->editMenu());
        QCOMPARE(bar[3]->menu(), Main()->extrasMenu());
        QCOMPARE(Main()->editMenu()->title(), QString("Bearbeiten"));
        // Undo and redo first; the clipboard's entries follow below a line.
        QCOMPARE(Main()->editMenu()->actions().mid(0, 2), (QList<QAction*>{Main()->undoAction(), Main()->redoAction()}));
        // Index 2 is the third entry: undo and redo take 0 and 1, and the separator must follow
        // directly.
        QVERIFY(Main()->editMenu()->actions()[2]->isSeparator());
        QCOMPARE(Main()->undoAction()->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
        QCOMPARE(Main()->redoAction()->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
        // The native text depends on the German key names being in use; the comparisons above hold
        // without them.
        QCOMPARE(Main()->redoAction()->shortcuts()[1].toString(QKeySequence::NativeText), QString("Strg+Umschalt+Z"));
    }

    // With an empty history the texts carry no colon and no step name; that plain form is also
    // what the other tests expect when one direction runs out.
    void nothingToUndoAtStart() {
        QVERIFY(!Main()->undoAction()->isEnabled());
        QVERIFY(!Main()->redoAction()->isEnabled());
        QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig"));
        QCOMPARE(Main()->redoAction()->text(), QString("Wiederholen"));
    }

    // The kind column selects the case in the test's switch, so the numbers here and the case
    // labels must stay in step.
    void entriesNameTheStep_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<QString>("redoText");
        QTest::newRow("press turn") << 0 << "Rückgängig: Drehen" << "Wiederholen: Drehen";
        QTest::newRow("dialog turn") << 1 << "Rückgängig: Drehen" << "Wiederholen: Drehen";
        QTest::newRow("scramble level 2") << 2 << "Rückgängig: Verdrehen Level 2" << "Wiederholen: Verdrehen Level 2";
        QTest::newRow("paint") << 3 << "Rückgängig: Malen" << "Wiederholen: Malen";
        QTest::newRow("empty") << 4 << "Rückgängig: leeren" << "Wiederholen: leeren";
        QTest::newRow("solved") << 5 << "Rückgängig: auf Standerd setzten" << "Wiederholen: auf Standerd setzten";
        QTest::newRow("open") << 6 << "Rückgängig: Öffnen" << "Wiederholen: Öffnen";
    }

    // Each kind of step from the real controls: the entry names it, undo gives
    // back the cube before it, redo the cube after it.
    void entriesNameTheStep() {
        QFETCH(int, kind);
        QFETCH(QString, undoText);
        QFETCH(QString, redoText);
        QTemporaryDir dir;
        // The scramble after it becomes the step below the one under test. After a single undo the
        // entry must therefore name "Verdrehen Level 1", and the cube is no longer solved when a
        // row presses "auf Standerd setzten".
        Main()->solvedAction()->trigger();  // turn mode
        Main()->scrambleAction(1)->trigger();
        const CubeFaces before = Doc().stickers();
        switch (kind) {
        case 0: PressCell(3, 0, 0); break;
        // The dialog is not opened first: click() works on a hidden button, and the fields keep
        // the values they start with.
        case 1: Dialog()->turnButton()->click(); break;
        case 2: Main()->scrambleAction(2)->trigger(); break;
        case 3:
            // Ticking the box adds no step of its own; otherwise the undo below would not land on
            // the first scramble.
            Main()->paintModeBox()->setChecked(true);
            PressCell(3, 1, 1);  // colour 1 from the bar over face 3's centre, 5 after the first scramble
            break;
        case 4: Main()->clearAction()->trigger(); break;
        case 5: Main()->solvedAction()->trigger(); break;
        case 6: {
            QFile file(dir.filePath("solved.cube"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // After the leading letter come 54 digits, nine for each colour from 1 to 6, and then
            // a CR LF line end.
            file.write("w111111111222222222333333333444444444555555555666666666\r\n");
            file.close();
            Main()->readCubeFile(dir.path(), "solved.cube");
            break;
        }
        }
        const CubeFaces after = Doc().stickers();
        // If the step left the cube as it was, the comparisons after undo and redo would pass
        // without proving anything.
        QVERIFY(after != before);
        QVERIFY(Main()->undoAction()->isEnabled());
        QCOMPARE(Main()->undoAction()->text(), undoText);
        QVERIFY(!Main()->redoAction()->isEnabled());
        QCOMPARE(Main()->redoAction()->text(), QString("Wiederholen"));

        Main()->undoAction()->trigger();
        QCOMPARE(Doc().stickers(), before);
        QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig: Verdrehen Level 1"));
        QVERIFY(Main()->redoAction()->isEnabled());
        QCOMPARE(Main()->redoAction()->text(), redoText);
        // This looks at the colour in the grid, not only at the data. Grid cells count from 0 and
        // stickers from 1, so cell (0, 0) of face 1 matches sticker (1, 1, 1).
        QCOMPARE(CellColour(Main()->faceGrid(1), 0, 0), Palette(before(1, 1, 1)));

        Main()->redoAction()->trigger();
        QCOMPARE(Doc().stickers(), after);
        QCOMPARE(Main()->undoAction()->text(), undoText);
        QVERIFY(!Main()->redoAction()->isEnabled());
        QCOMPARE(CellColour(Main()->faceGrid(1), 0, 0), Palette(after(1, 1, 1)));
    }

    // One step is made and taken back, which empties the undo side and fills the redo side; the
    // next new step then has to drop what could be redone.
    void undoingEverythingDisablesTheEntry() {
        Main()->clearAction()->trigger();
        Main()->undoAction()->trigger();
        QVERIFY(!Main()->undoAction()->isEnabled());
        QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig"));
        QCOMPARE(Main()->redoAction()->text(), QString("Wiederholen: leeren"));
        Main()->solvedAction()->trigger();  // a new step: nothing left to redo
        QVERIFY(!Main()->redoAction()->isEnabled());
        QCOMPARE(Main()->redoAction()->text(), QString("Wiederholen"));
    }

    // One line for an undone step of many turns, the turn's own line for a single
    // turn, a named line for the rest; the net is drawn once.
    void undoLogsAndRedrawsTheNetOnce() {
        Main()->solvedAction()->trigger();
        Main()->scrambleAction(3)->trigger();
        // Pending paint events are worked off first, so that the counter read below does not
        // include the scramble's own redraw.
        QCoreApplication::processEvents();
        const int linesBefore = LogLines().size();
        const int paintsBefore = Main()->faceGrid(4)->paintCount();
        Main()->undoAction()->trigger();
        // mid() yields all lines added since the count was taken, so a second line, such as one
        // per turn, would fail the comparison.
        QCOMPARE(LogLines().mid(linesBefore), QStringList{"Rückgängig: Verdrehen Level 3 (30 Drehungen)"});
        // No events are processed after trigger(), so the single redraw has to happen within the
        // undo itself.
        QCOMPARE(Main()->faceGrid(4)->paintCount(), paintsBefore + 1);
        QCOMPARE(Doc().stickers(), Solved());

        const int linesBeforeRedo = LogLines().size();
        Main()->redoAction()->trigger();
        QCOMPARE(LogLines().mid(linesBeforeRedo), QStringList{"Wiederholen: Verdrehen Level 3 (30 Drehungen)"});
        // Takes the scramble back again, so the dialog's turn starts from the solved cube and
        // replaces the scramble as the step to redo.
        Main()->undoAction()->trigger();
        Main()->turnDialogAction()->trigger();
        Dialog()->findChild<QPushButton*>("Button2")->click();
        const int linesBeforeTurn = LogLines().size();
        Main()->undoAction()->trigger();
        // The line repeats the turn as it was first made, with its own direction, behind the
        // prefix; it does not describe the opposite turn that restores the cube.
        QCOMPARE(LogLines().mid(linesBeforeTurn), QStringList{"Rückgängig: Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum"});
        // Removes the remaining "auf Standerd setzten" step, so the clearing that follows is the
        // sole step in the history.
        Main()->undoAction()->trigger();
        Main()->clearAction()->trigger();
        Main()->undoAction()->trigger();
        // The log has its own wording for this step: the menu entry says "leeren", the log "Würfel
        // gelöscht".
        QCOMPARE(LogLines().last(), QString("Rückgängig: Würfel gelöscht"));
        Main()->redoAction()->trigger();
        QCOMPARE(LogLines().last(), QString("Wiederholen: Würfel gelöscht"));
    }

    // The paint-mode box is no part of the cube: undoing "auf Standerd setzten" leaves it as it is.
    void paintModeIsNotUndone() {
        QVERIFY(Main()->paintModeBox()->isChecked());
        Main()->solvedAction()->trigger();
        QVERIFY(!Main()->paintModeBox()->isChecked());
        Main()->undoAction()->trigger();
        QVERIFY(!Main()->paintModeBox()->isChecked());
        // The cube before the first step equals a default CubeFaces, so undo brings back the state
        // at program start.
        QCOMPARE(Doc().stickers(), CubeFaces{});
        Main()->paintModeBox()->setChecked(true);
        // The history is empty after the undo, and ticking the box by hand must not put a step
        // into it.
        QVERIFY(!Main()->undoAction()->isEnabled());
    }

    // Saving is no step and leaves both directions of the history as they were.
    void historySurvivesASave() {
        QTemporaryDir dir;
        Main()->solvedAction()->trigger();
        Main()->clearAction()->trigger();
        // Leaves exactly one step in each direction, so a loss on either side would show in the
        // texts below.
        Main()->undoAction()->trigger();
        // Writing opens a modal box that blocks until it is answered, so the answer has to be
        // arranged together with the call; Return confirms it.
        QVERIFY(AnswerModal([&] { Main()->writeCubeFile(dir.path(), "kept.cube"); },
                            [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }));
        // Proves that the file was really written; a save that ended early would say nothing about
        // the history.
        QVERIFY(QFile::exists(dir.filePath("kept.cube")));
        QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig: auf Standerd setzten"));
        QCOMPARE(Main()->redoAction()->text(), QString("Wiederholen: leeren"));
    }

    void shortcutsFromEveryWindow_data() {
        QTest::addColumn<int>("window");
        QTest::newRow("main window") << 0;
        QTest::newRow("turn dialog, in a field") << 1;
        QTest::newRow("event log, in the memo") << 2;
        QTest::newRow("about window") << 3;
        QTest::newRow("3D view") << 4;
    }

    // Strg+Z, Strg+Y and Strg+Umschalt+Z act on the cube whichever window is
    // active, and a focused text field does not take them for its own typing.
    void shortcutsFromEveryWindow() {
        QFETCH(int, window);
        Main()->solvedAction()->trigger();
        // The turn goes straight into the document, so no window has to be opened or focused for
        // it. In the log lines below, the values 1, 3, 1, 0 appear as dimension 1, column 3, width
        // 1 and "links rum".
        Doc().turn(Turn{1, 3, 1, 0});
        // The expected cube comes from TurnSlice on a separate copy and is compared with the
        // document before any key is sent.
        CubeFaces turned = Solved();
        TurnSlice(turned, 1, 3, 1, 0);
        QCOMPARE(Doc().stickers(), turned);

        QWidget* active = nullptr;
        QLineEdit* field = nullptr;
        switch (window) {
        case 0: active = Main(); break;
        case 1:
            Main()->turnDialogAction()->trigger();
            active = Dialog();
            field = Dialog()->columnField()->Editor();
            break;
        case 2: Main()->eventLogAction()->trigger(); active = EventLog(); break;
        case 3: Main()->aboutAction()->trigger(); active = About(); break;
        case 4: Main()->cubeViewAction()->trigger(); active = View(); break;
        }
        active->activateWindow();
        // Shortcuts depend on the active window, so where the platform cannot activate one the row
        // is skipped instead of failing.
        if (!QTest::qWaitForWindowActive(active)) QSKIP("the window cannot become active on this platform");
        if (field) {
            field->setFocus();
            // Typing gives the line edit something of its own to undo. Without it the field would
            // have no change that Strg+Z could wrongly take back.
            QTest::keyClicks(field, "2");
        }
        if (window == 2) EventLog()->memo()->setFocus();
        // Both texts are saved after the typing and before the first shortcut, so a later
        // difference comes from the keys.
        const QString fieldText = field ? field->text() : QString();
        const QString memoText = EventLog()->memo()->toPlainText();

        Keys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Doc().stickers(), Solved());
        QCOMPARE(LogLines().last(), QString("Rückgängig: Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum"));
        Keys(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Doc().stickers(), turned);
        QCOMPARE(LogLines().last(), QString("Wiederholen: Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum"));
        Keys(Qt::Key_Z, Qt::ControlModifier);
        // Strg+Umschalt+Z is the second redo shortcut; the undo just before gives it a step to
        // bring back.
        Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Doc().stickers(), turned);
        // nothing left to redo: the key still does nothing else
        Keys(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Doc().stickers(), turned);

        if (field) QCOMPARE(field->text(), fieldText);
        if (window == 2) {
            // only the program's own lines were added to the memo
            QVERIFY(EventLog()->memo()->toPlainText().startsWith(memoText));
        }
    }

    // While a message box is open the cube's keys are the box's.
    void noShortcutWhileAModalBoxIsOpen() {
        // Gives the history one step; with nothing to undo, the check at the end could not tell
        // whether the key got through.
        Main()->clearAction()->trigger();
        Main()->activateWindow();
        if (!QTest::qWaitForWindowActive(Main())) QSKIP("the main window cannot become active on this platform");
        QMessageBox box(QMessageBox::Information, "Vardel Cube", "offen", QMessageBox::Ok, Main());
        // exec() blocks until the box closes. The second function sends Strg+Z to the open box and
        // then closes it with Return.
        QVERIFY(AnswerModal([&] { box.exec(); },
                            [](QWidget* modal) {
                                QTest::keyClick(modal, Qt::Key_Z, Qt::ControlModifier);
                                QTest::keyClick(modal, Qt::Key_Return);
                            }));
        QVERIFY(Main()->undoAction()->isEnabled());
        // The text still names the clearing, so the step was not undone behind the box.
        QCOMPARE(Main()->undoAction()->text(), QString("Rückgängig: leeren"));
    }

private:
    // Owns the windows for the length of one test row: filled in init, emptied in cleanup.
    std::unique_ptr<AppWindows> windows;
};

// Supplies main() with a QApplication and runs the private slots. The moc include below it is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
