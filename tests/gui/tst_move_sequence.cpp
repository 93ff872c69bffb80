// The "Zugfolge" window and the letter keys on the net, through real widgets and real events.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <memory>

#include "core/cube.h"
#include "core/document.h"
#include "core/net.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "ui/move_history_view.h"
#include "ui/spin_edit.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"
#include "windows/turn_dialog.h"

namespace {

CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

// A cube whose every face shows one colour, [face - 1].
CubeFaces Uniform(const std::array<int, 6>& colours) {
    CubeFaces c;
    for (int f = 1; f <= 6; ++f)
        for (int col = 1; col <= 3; ++col)
            for (int r = 1; r <= 3; ++r) c(f, col, r) = colours[static_cast<std::size_t>(f - 1)];
    return c;
}

// The colour index a face grid shows at cell (x, y), read from its pixels; -1 for none of the seven.
int ShownIndex(int face, int x, int y) {
    const QColor shown = CellColour(Main()->faceGrid(face), x, y);
    for (int i = 0; i <= 6; ++i)
        if (Palette(i) == shown) return i;
    return -1;
}

// Empty if the net shows this cube, else the first cell that differs.
QString NetDiffers(const CubeFaces& expected) {
    for (int f = 1; f <= 6; ++f)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                if (ShownIndex(f, x, y) != ShownSticker(expected, f, x, y))
                    return QString("face %1 cell (%2, %3) shows %4, expected %5")
                        .arg(f).arg(x).arg(y).arg(ShownIndex(f, x, y)).arg(ShownSticker(expected, f, x, y));
    return {};
}

QPlainTextEdit* Input() { return Sequence()->input(); }

// Clicks into the input and types over all of it, as a user does: Enter for
// each line break. (Strg+A is the 3D view's shortcut here, so the text is
// selected from its end.)
void Type(const QString& text) {
    QTest::mouseClick(Input()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(Input(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Input(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(Input(), Qt::Key_Delete);
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(Input(), Qt::Key_Return);
        QTest::keyClicks(Input(), lines[i]);
    }
}

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// What the screen holds of a widget: its window's picture as last painted, not drawn anew.
QImage OnScreen(QWidget* widget) {
    QWidget* window = widget->window();
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return shot.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

// The history as its text field holds it.
QString HistoryShown() { return Sequence()->history()->toPlainText(); }

// The span of the input marked as the next move or the error.
QString Marked() {
    const QList<QTextEdit::ExtraSelection> marks = Input()->extraSelections();
    return marks.isEmpty() ? QString("<none>") : marks.first().cursor.selectedText();
}

int MarkedAt() {
    const QList<QTextEdit::ExtraSelection> marks = Input()->extraSelections();
    return marks.isEmpty() ? -1 : marks.first().cursor.selectionStart();
}

void PressFace(int face, int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    DrawGrid* grid = Main()->faceGrid(face);
    QTest::mouseClick(grid, button, mods, CellCentre(grid, x, y));
}

}  // namespace

class TestMoveSequence : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

    // The solved cube in turn mode, the "Zugfolge" window shown: the state most cases start from.
    bool StartSolved() {
        Main()->solvedAction()->trigger();  // also leaves paint mode
        Main()->moveSequenceAction()->trigger();
        return !Main()->paintModeBox()->isChecked() && QTest::qWaitForWindowExposed(Sequence());
    }

private Q_SLOTS:
    void init() { QVERIFY((windows = StartedWindows())); }
    void cleanup() { windows.reset(); }

    // ---- the window as a tool window

    void toolWindowOfItsOwn() {
        MoveSequenceWindow* w = Sequence();
        QCOMPARE(w->objectName(), QString("Form6"));
        QCOMPARE(w->windowTitle(), QString("Zugfolge"));
        QCOMPARE(w->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->isVisible());
        QAction* entry = Main()->moveSequenceAction();
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        // Strg+T on the main window shows it. The offscreen screen (800 x 800)
        // has no place beside the net: the window lies on the screen over as
        // little of the net as can be, less than at the screen's centre.
        QTest::keyClick(Main(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(entry->isChecked());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect desktop = w->screen()->geometry();
        const QRect net(Main()->centralWidget()->mapToGlobal(QPoint(0, 0)), Main()->centralWidget()->size());
        const QRect centred(QPoint((desktop.width() - w->width()) / 2, (desktop.height() - w->height()) / 2), w->size());
        const auto covered = [&net](const QRect& r) { const QRect c = r & net; return c.width() * c.height(); };
        QVERIFY(desktop.contains(w->geometry()));
        QVERIFY(covered(w->geometry()) < covered(centred));
        // The close box hides it and takes the check mark off; it comes back where it was left.
        w->move(40, 30);
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QVERIFY(!entry->isChecked());
        QVERIFY(Main()->isVisible());
        entry->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(entry->isChecked());
        QCOMPARE(w->pos(), QPoint(40, 30));
        entry->trigger();
        QVERIFY(!w->isVisible());
        QVERIFY(!entry->isChecked());
    }

    void controlsAndKeysHint() {
        QCOMPARE(Sequence()->runButton()->text(), QString("Ausführen"));
        QCOMPARE(Sequence()->stepButton()->text(), QString("Schritt"));
        QCOMPARE(Sequence()->invertButton()->text(), QString("Umkehren"));
        QCOMPARE(Sequence()->copyButton()->text(), QString("Kopieren"));
        const QAccessible::State field = QAccessible::queryAccessibleInterface(Sequence()->history())->state();
        QVERIFY(field.readOnly && field.selectableText && field.focusable);
        const QString hint = Sequence()->keysHint()->text();
        for (const char* key : {"R L U D F B M E S X Y Z", "Umschalt"}) QVERIFY2(hint.contains(key), qPrintable(hint));
        // The error sits under the input.
        QVERIFY(Sequence()->errorLabel()->y() >= Input()->geometry().bottom());
        // Every control inside the window.
        for (QWidget* child : Sequence()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(Sequence()->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

    // ---- "Ausführen"

    void sexyMoveSixTimesIsTheIdentity() {
        QVERIFY(StartSolved());
        Type("R U R' U'");
        const std::size_t steps = Doc().undoCount();
        const qsizetype lines = LogLines().size();
        for (int k = 1; k <= 6; ++k) {
            Click(Sequence()->runButton());
            QCOMPARE(Doc().undoCount(), steps + static_cast<std::size_t>(k));  // each run one step
            QCOMPARE(NetDiffers(Solved()).isEmpty(), k == 6);
        }
        // Each turn wrote its own line, as every turn does.
        const QStringList log = LogLines();
        QCOMPARE(log.size() - lines, 24);
        for (qsizetype i = lines; i < log.size(); ++i) QVERIFY2(log[i].startsWith("Drehe: Dimension: "), qPrintable(log[i]));
        QCOMPARE(Doc().undoName(), std::string("Zugfolge"));
        // One undo takes back one run of four moves.
        Doc().undo();
        QVERIFY(!NetDiffers(Solved()).isEmpty());
        QCOMPARE(Doc().undoCount(), steps + 5);
    }

    // What a real cube shows after one move from solved, read off the net.
    void singleMovesMatchARealCube() {
        QVERIFY(StartSolved());
        Type("R");
        Click(Sequence()->runButton());
        // R brings the down face's right column to the front, the front's up.
        for (int y = 0; y < 3; ++y) {
            QCOMPARE(ShownIndex(3, 2, y), 2);
            QCOMPARE(ShownIndex(5, 2, y), 3);
            QCOMPARE(ShownIndex(3, 0, y), 3);
        }
        Doc().undo();
        // Whole-cube turns: x brings the front up, y the right face to the front, z the left face up.
        struct Row { const char* moves; std::array<int, 6> colours; };
        for (const Row& row : {Row{"x", {1, 6, 2, 4, 3, 5}}, Row{"y", {3, 2, 4, 6, 5, 1}}, Row{"z", {2, 4, 3, 5, 1, 6}},
                               Row{"x y z", {6, 5, 4, 3, 2, 1}}}) {
            Main()->solvedAction()->trigger();
            Type(row.moves);
            Click(Sequence()->runButton());
            QVERIFY2(NetDiffers(Uniform(row.colours)).isEmpty(), qPrintable(QString(row.moves) + ": " + NetDiffers(Uniform(row.colours))));
        }
    }

    void knownOrders() {
        struct Row { const char* name; const char* moves; bool solved; };
        const Row rows[]{
            {"commutator six times", "([R, U])6", true},
            {"commutator five times", "([R, U])5", false},
            {"M' U eight times", "(M' U)8", true},
            {"M' U four times", "(M' U)4", false},
            {"conjugate undone", "[F: R U] [F: U' R']", true},
            {"wide move is face and middle layer", "Rw M R'", true},
            {"multi-line with comments", "R U // the first half\nU' R' // and back", true},
        };
        QVERIFY(StartSolved());
        for (const Row& row : rows) {
            Main()->solvedAction()->trigger();
            Type(row.moves);
            Click(Sequence()->runButton());
            QVERIFY2(Sequence()->errorLabel()->text().isEmpty(), qPrintable(Sequence()->errorLabel()->text()));
            QVERIFY2(NetDiffers(Solved()).isEmpty() == row.solved, row.name);
        }
    }

    // A long sequence is one change: the net draws once, not once per move.
    void longSequenceRedrawsTheNetOnce() {
        QVERIFY(StartSolved());
        Input()->setPlainText("(R U R' U')25002");  // 100,008 moves, as pasted; six times the four is the identity
        DrawGrid* front = Main()->faceGrid(3);
        const int painted = front->paintCount();
        const std::size_t steps = Doc().undoCount();
        Click(Sequence()->runButton());
        QCoreApplication::processEvents();  // the paint that shows it
        QCOMPARE(front->paintCount() - painted, 1);
        QCOMPARE(Doc().undoCount(), steps + 1);
        QVERIFY(NetDiffers(Solved()).isEmpty());
        QCOMPARE(Sequence()->historyLine().count(' '), 100008 - 1);
        // The field shows the end of the history, where the last moves are.
        QScrollBar* bar = Sequence()->history()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        Doc().undo();
        QVERIFY(Sequence()->historyLine().isEmpty());
    }

    // What the screen shows once a sequence has run is what the net and the history
    // field draw when drawn anew, and the field shows the end of the history as a
    // field given the whole text at once does: no cell left stale, no line laid out
    // at a width it no longer has, the last line in view. Into an empty history (its
    // scroll bar appears) and into one that has lines already.
    void theScreenShowsTheSequenceAsDrawnAnew() {
        QVERIFY(StartSolved());
        MoveHistoryView* history = Sequence()->history();
        // A plain text field of the same font, size and place, given the history at once.
        QPlainTextEdit reference(Sequence());
        reference.setGeometry(history->geometry());
        reference.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        reference.setReadOnly(true);
        for (const char* moves : {"(R U' F2)3334", "M' (x U)200 S2", "(B B' B2 D D' D2 E E' E2 F F' F2 L L' L2 M M' M2 R R' R2 S S' S2 U U' U2)60"}) {
            Input()->setPlainText(moves);
            Click(Sequence()->runButton());
            QCoreApplication::processEvents();
            // Cell by cell: a grid's last column lies under its right neighbour.
            for (int face = 1; face <= 6; ++face) {
                DrawGrid* grid = Main()->faceGrid(face);
                const QImage shown = OnScreen(grid), drawn = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
                for (int x = 0; x < 3; ++x)
                    for (int y = 0; y < 3; ++y)
                        QVERIFY2(shown.copy(grid->cellRect(x, y)) == drawn.copy(grid->cellRect(x, y)),
                                 qPrintable(QString("%1: face %2 cell (%3, %4)").arg(moves).arg(face).arg(x).arg(y)));
            }
            QVERIFY2(OnScreen(history) == history->grab().toImage().convertToFormat(QImage::Format_RGB32), moves);
            reference.setPlainText(history->toPlainText());
            reference.show();
            reference.raise();
            QCoreApplication::processEvents();
            reference.verticalScrollBar()->setValue(reference.verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            QCOMPARE(history->verticalScrollBar()->isVisible(), reference.verticalScrollBar()->isVisible());
            QCOMPARE(history->verticalScrollBar()->maximum(), reference.verticalScrollBar()->maximum());
            QVERIFY2(history->viewport()->grab().toImage() == reference.viewport()->grab().toImage(), moves);
            // Scrolled to its top, it shows the first lines as the plain field does.
            history->verticalScrollBar()->setValue(0);
            reference.verticalScrollBar()->setValue(0);
            QCoreApplication::processEvents();
            QVERIFY2(history->viewport()->grab().toImage() == reference.viewport()->grab().toImage(), moves);
            reference.hide();
        }
    }

    // ---- errors

    void errorsAreShownAndNothingTurns_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("marked");
        QTest::newRow("unknown move") << "R U F Q" << "Zeichen 7: unbekannter Zug „Q“" << "Q";
        QTest::newRow("moves written together") << "R U RU" << "Zeichen 5: unbekannter Zug „RU“" << "RU";
        QTest::newRow("open bracket") << "R [R, U" << "Zeichen 3: „[“ wird nicht geschlossen" << "[";
        QTest::newRow("error on the second line") << "R U\nF Q" << "Zeichen 7: unbekannter Zug „Q“" << "Q";
    }
    void errorsAreShownAndNothingTurns() {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QFETCH(QString, marked);
        QVERIFY(StartSolved());
        Type(input);
        const std::size_t steps = Doc().undoCount();
        const QStringList log = LogLines();
        const QString history = HistoryShown();
        for (QPushButton* button : {Sequence()->runButton(), Sequence()->stepButton()}) {
            Click(button);
            QCOMPARE(Sequence()->errorLabel()->text(), message);
            QCOMPARE(Marked(), marked);
            QVERIFY(NetDiffers(Solved()).isEmpty());
            QCOMPARE(Doc().undoCount(), steps);
            QCOMPARE(LogLines(), log);
            QCOMPARE(HistoryShown(), history);
        }
        // "Umkehren" says the same and leaves the input as it is.
        Click(Sequence()->invertButton());
        QCOMPARE(Sequence()->errorLabel()->text(), message);
        QCOMPARE(Input()->toPlainText(), input);
        // Mending the input takes the message away.
        QTest::keyClick(Input(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(Input(), Qt::Key_Backspace);
        QVERIFY(Sequence()->errorLabel()->text().isEmpty());
    }

    // ---- "Schritt"

    void stepPerformsOneMoveAtATime() {
        QVERIFY(StartSolved());
        Type("R U R' U'");
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: R (1 von 4)"));
        const std::size_t steps = Doc().undoCount();
        Click(Sequence()->stepButton());
        // Only R: the front's right column shows the down colour, its middle column is untouched.
        QCOMPARE(ShownIndex(3, 2, 0), 2);
        QCOMPARE(ShownIndex(5, 1, 0), 5);
        QCOMPARE(Doc().undoCount(), steps + 1);
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: U (2 von 4)"));
        QCOMPARE(Marked(), QString("U"));
        QCOMPARE(MarkedAt(), 2);
        Click(Sequence()->stepButton());
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: R' (3 von 4)"));
        QCOMPARE(Marked(), QString("R'"));
        QCOMPARE(MarkedAt(), 4);
        Click(Sequence()->stepButton());
        Click(Sequence()->stepButton());
        QCOMPARE(Doc().undoCount(), steps + 4);
        QVERIFY(Sequence()->nextMoveLabel()->text().startsWith("Alle 4 Züge ausgeführt"));
        // Stepping on starts over: six rounds of the four steps are the identity.
        for (int k = 0; k < 20; ++k) Click(Sequence()->stepButton());
        QVERIFY(NetDiffers(Solved()).isEmpty());
        QCOMPARE(Doc().undoCount(), steps + 24);
    }

    void editingRestartsTheSteps() {
        QVERIFY(StartSolved());
        Type("R U");
        Click(Sequence()->stepButton());
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: U (2 von 2)"));
        QTest::keyClick(Input(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Input(), " F2");
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: R (1 von 3)"));
        QCOMPARE(Sequence()->nextMove(), std::size_t{0});
        // A wide move and a rotation are one step each.
        Type("Rw x");
        const std::size_t steps = Doc().undoCount();
        Click(Sequence()->stepButton());
        QCOMPARE(Doc().undoCount(), steps + 1);
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: x (2 von 2)"));
        Doc().undo();
        Doc().undo();  // the R taken off too
        QVERIFY(NetDiffers(Solved()).isEmpty());
    }

    // ---- "Umkehren"

    void invertPutsTheInverseIntoTheInput_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("inverse");
        QTest::newRow("moves") << "R U2 F'" << "F U2 R'";
        QTest::newRow("group") << "(R U)3" << "(U' R')3";
        QTest::newRow("commutator") << "[R, U]" << "[U, R]";
        QTest::newRow("conjugate") << "[R: U]" << "[R: U']";
    }
    void invertPutsTheInverseIntoTheInput() {
        QFETCH(QString, input);
        QFETCH(QString, inverse);
        QVERIFY(StartSolved());
        Type(input);
        Click(Sequence()->runButton());
        Click(Sequence()->invertButton());
        QCOMPARE(Input()->toPlainText(), inverse);
        QCOMPARE(Sequence()->nextMove(), std::size_t{0});
        // The inverse performed after the input gives back the solved cube.
        Click(Sequence()->runButton());
        QVERIFY(NetDiffers(Solved()).isEmpty());
    }

    // ---- the history and "Kopieren"

    void historyOfEveryKindOfTurn() {
        QVERIFY(StartSolved());
        QVERIFY(HistoryShown().isEmpty());
        // A left press on the front's top-left sticker moves its column up: L'.
        PressFace(3, 0, 0);
        QCOMPARE(HistoryShown(), QString("L'"));
        // The worked press: right button with Shift on the same sticker turns the up layer twice.
        PressFace(3, 0, 0, Qt::RightButton, Qt::ShiftModifier);
        QCOMPARE(HistoryShown(), QString("L' U2"));
        // The dialog's turn at its start values, and a turn of four quarters that changes nothing.
        Main()->turnDialogAction()->trigger();
        Click(Dialog()->turnButton());
        const QString afterDialog = HistoryShown();
        QCOMPARE(afterDialog.count(' '), 2);
        Dialog()->distanceField()->Editor()->setText("4");
        Click(Dialog()->turnButton());
        QCOMPARE(HistoryShown(), afterDialog);
        // A sequence: face and slice moves as written; a wide move and a rotation as their layers.
        Type("M2 E S' Rw x'");
        Click(Sequence()->runButton());
        const QStringList moves = HistoryShown().split(' ');
        QCOMPARE(moves.size(), 3 + 3 + 2 + 3);
        QCOMPARE(moves.mid(3, 3), (QStringList{"M2", "E", "S'"}));
        for (const QString& m : moves) QVERIFY2(!m.isEmpty() && QString("RLUDFBMES").contains(m[0]), qPrintable(m));
        // A scramble adds its ten turns; painting, the solved and the empty cube add nothing.
        Main()->scrambleAction(1)->trigger();
        QCOMPARE(HistoryShown().split(' ').size(), moves.size() + 10);
        const QString scrambled = HistoryShown();
        Main()->paintModeBox()->setChecked(true);
        PressFace(5, 1, 1);  // the first colour on the up face
        Main()->solvedAction()->trigger();
        Main()->clearAction()->trigger();
        QCOMPARE(HistoryShown(), scrambled);
        // "Kopieren" gives the same as one line.
        Click(Sequence()->copyButton());
        QCOMPARE(QGuiApplication::clipboard()->text(), scrambled);
    }

    // The window's controls wait for its first show; the moves made before, and
    // an undo among them, are all in the history it then shows.
    void historyMadeBeforeTheFirstShow() {
        Main()->solvedAction()->trigger();
        PressFace(3, 0, 0);  // L'
        PressFace(3, 2, 0);
        const QString two = Sequence()->historyLine();
        QCOMPARE(two.split(' ').size(), 2);
        PressFace(3, 0, 0);
        QCOMPARE(Sequence()->historyLine().split(' ').size(), 3);
        Doc().undo();
        QCOMPARE(Sequence()->historyLine(), two);
        QVERIFY(Sequence()->findChildren<QAbstractScrollArea*>().isEmpty());
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        QCOMPARE(Sequence()->findChildren<QAbstractScrollArea*>().size(), 2);
        QCOMPARE(HistoryShown(), two);
        PressFace(3, 0, 0);
        QCOMPARE(HistoryShown(), two + " L'");
    }

    // A long history is broken into lines that fit the field, never in the copied line.
    void historyLinesFitTheField() {
        QVERIFY(StartSolved());
        Type("(R U F)120");  // 360 moves, more lines than the field shows
        Click(Sequence()->runButton());
        QString written;
        for (int k = 0; k < 120; ++k) written += k ? " R U F" : "R U F";
        QCOMPARE(HistoryShown(), written);
        Click(Sequence()->copyButton());
        QCOMPARE(QGuiApplication::clipboard()->text(), written);
        MoveHistoryView* history = Sequence()->history();
        QVERIFY(history->lineCount() > history->visibleLineCount());
        QVERIFY(history->verticalScrollBar()->isVisible());
        const QFontMetricsF metrics(history->viewport()->font());
        const double width = history->viewport()->width() - 2 * MoveHistoryView::kMargin;
        QString joined;
        for (int line = 0; line < history->lineCount(); ++line) {
            const QString shown = history->textBetween(history->lineStart(line), history->lineEnd(line));
            QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
            // Broken only where the next move would not fit.
            if (line + 1 < history->lineCount()) {
                const QString next = history->textBetween(history->lineStart(line + 1), history->lineEnd(line + 1)).section(' ', 0, 0);
                QVERIFY2(metrics.horizontalAdvance(shown + ' ' + next) > width, qPrintable(shown));
            }
            joined += history->textBetween(history->lineStart(line), history->lineStart(line + 1));
        }
        QCOMPARE(joined, written);
    }

    void undoAndRedoTakeMovesOffAndBack() {
        QVERIFY(StartSolved());
        Type("(R U)65");  // 130 moves: the history begins its second line
        Click(Sequence()->runButton());
        PressFace(3, 0, 0);  // L'
        Main()->paintModeBox()->setChecked(true);
        PressFace(5, 1, 1);  // a sticker painted green: a step, but no move
        Main()->paintModeBox()->setChecked(false);
        Main()->turnDialogAction()->trigger();
        Dialog()->distanceField()->Editor()->setText("4");
        Click(Dialog()->turnButton());  // four quarters: a step, but no move
        QString eighteen;
        for (int k = 0; k < 65; ++k) eighteen += k ? " R U" : "R U";
        QCOMPARE(HistoryShown(), eighteen + " L'");

        Doc().undo();  // the full turn
        QCOMPARE(HistoryShown(), eighteen + " L'");
        Doc().undo();  // the paint
        QCOMPARE(HistoryShown(), eighteen + " L'");
        Doc().undo();  // L'
        QCOMPARE(HistoryShown(), eighteen);
        Doc().undo();  // the whole sequence
        QCOMPARE(HistoryShown(), QString());
        QVERIFY(NetDiffers(Solved()).isEmpty());
        Doc().redo();
        QCOMPARE(HistoryShown(), eighteen);
        Doc().redo();
        QCOMPARE(HistoryShown(), eighteen + " L'");
        // Cut back inside the second line, the history goes on as if never longer.
        Doc().undo();
        Type("F");
        Click(Sequence()->runButton());
        QCOMPARE(HistoryShown(), eighteen + " F");
        Click(Sequence()->copyButton());
        QCOMPARE(QGuiApplication::clipboard()->text(), eighteen + " F");
    }

    // ---- the letter keys on the net

    void letterKeysTurnInTurnMode_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("written");
        const struct { Qt::Key key; const char* letter; } letters[]{
            {Qt::Key_R, "R"}, {Qt::Key_L, "L"}, {Qt::Key_U, "U"}, {Qt::Key_D, "D"}, {Qt::Key_F, "F"},
            {Qt::Key_B, "B"}, {Qt::Key_M, "M"}, {Qt::Key_E, "E"}, {Qt::Key_S, "S"},
        };
        for (const auto& l : letters) {
            QTest::newRow(l.letter) << int(l.key) << false << QString(l.letter);
            QTest::newRow(qPrintable(QString(l.letter) + "'")) << int(l.key) << true << QString(l.letter) + "'";
        }
    }
    void letterKeysTurnInTurnMode() {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QString, written);
        QVERIFY(StartSolved());
        DrawGrid* grid = Main()->faceGrid(3);
        grid->setFocus();
        const std::size_t steps = Doc().undoCount();
        const qsizetype lines = LogLines().size();
        QTest::keyClick(grid, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(HistoryShown(), written);
        QCOMPARE(Doc().undoCount(), steps + 1);
        QCOMPARE(LogLines().size(), lines + 1);
        QVERIFY(LogLines()[lines].startsWith("Drehe: "));
        QVERIFY(!NetDiffers(Solved()).isEmpty());
        // The same move typed, turned round and performed takes it back.
        Type(written);
        Click(Sequence()->invertButton());
        Click(Sequence()->runButton());
        QVERIFY(NetDiffers(Solved()).isEmpty());
    }

    void rotationKeysTurnTheWholeCube_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<std::array<int, 6>>("colours");
        QTest::newRow("X") << int(Qt::Key_X) << false << std::array<int, 6>{1, 6, 2, 4, 3, 5};
        QTest::newRow("Shift+X") << int(Qt::Key_X) << true << std::array<int, 6>{1, 3, 5, 4, 6, 2};
        QTest::newRow("Y") << int(Qt::Key_Y) << false << std::array<int, 6>{3, 2, 4, 6, 5, 1};
        QTest::newRow("Z") << int(Qt::Key_Z) << false << std::array<int, 6>{2, 4, 3, 5, 1, 6};
    }
    void rotationKeysTurnTheWholeCube() {
        QFETCH(int, key);
        QFETCH(bool, shift);
        using Colours = std::array<int, 6>;
        QFETCH(Colours, colours);
        QVERIFY(StartSolved());
        DrawGrid* grid = Main()->faceGrid(5);
        grid->setFocus();
        const std::size_t steps = Doc().undoCount();
        const qsizetype lines = LogLines().size();
        QTest::keyClick(grid, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(NetDiffers(Uniform(colours)).isEmpty(), qPrintable(NetDiffers(Uniform(colours))));
        QCOMPARE(HistoryShown().split(' ').size(), 3);  // three slice turns, as the history writes them
        QCOMPARE(LogLines().size(), lines + 3);
        QCOMPARE(Doc().undoCount(), steps + 1);  // but one step
        Doc().undo();
        QVERIFY(NetDiffers(Solved()).isEmpty());
        QCOMPARE(HistoryShown(), QString());
    }

    void keysDoNothingInPaintModeOrWithStrg() {
        QVERIFY(StartSolved());
        DrawGrid* grid = Main()->faceGrid(3);
        grid->setFocus();
        Main()->paintModeBox()->setChecked(true);
        const std::size_t steps = Doc().undoCount();
        const QStringList log = LogLines();
        for (Qt::Key key : {Qt::Key_R, Qt::Key_U, Qt::Key_X, Qt::Key_M}) {
            QTest::keyClick(grid, key);
            QTest::keyClick(grid, key, Qt::ShiftModifier);
        }
        // In turn mode a key that is no move, or a letter with Alt, turns nothing either.
        Main()->paintModeBox()->setChecked(false);
        for (Qt::Key key : {Qt::Key_Q, Qt::Key_W, Qt::Key_1}) QTest::keyClick(grid, key);
        QTest::keyClick(grid, Qt::Key_R, Qt::AltModifier);
        QVERIFY(NetDiffers(Solved()).isEmpty());
        QCOMPARE(Doc().undoCount(), steps);
        QCOMPARE(LogLines(), log);
        QCOMPARE(HistoryShown(), QString());
        // The arrow keys still move the grid's current cell.
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentCell(), QPoint(1, 0));
    }

    // Line breaks pasted into the input part moves like spaces.
    void pastedLineBreaksPartMoves() {
        QVERIFY(StartSolved());
        Type("");
        QGuiApplication::clipboard()->setText("R\r\nU\nR'\u2029U'");
        QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Sequence()->nextMoveLabel()->text(), QString("Nächster Zug: R (1 von 4)"));
        Click(Sequence()->runButton());
        QCOMPARE(HistoryShown(), QString("R U R' U'"));
    }
};

QTEST_MAIN(TestMoveSequence)
#include "tst_move_sequence.moc"
