// Every function by the keyboard alone, what a screen reader is told, and a focus mark that can be seen.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>
#include <cmath>
#include <memory>

#include "core/cube.h"
#include "core/document.h"
#include "core/notation.h"
#include "gui/support/gui_support.h"
#include "ui/announcer.h"
#include "ui/draw_grid.h"
#include "ui/move_history_view.h"
#include "ui/spin_edit.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"
#include "windows/solution_window.h"
#include "windows/turn_dialog.h"

namespace {

constexpr int kCell = 30;
// The first use in a build tree builds the solver's tables; later runs read the cache file.
constexpr int kTablesTimeoutMs = 180000;

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, mods);
}

bool FocusOn(QWidget* widget) {
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 2000);
}

void Activate(QWidget* window) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage CellPixels(DrawGrid* grid, int x, int y) {
    return grid->grab().toImage().copy(grid->cellRect(x, y)).convertToFormat(QImage::Format_RGB32);
}

// The pixels of the square ring `inset` pixels inside a cell's edge all have this colour.
bool RingIs(const QImage& cell, int inset, const QColor& colour) {
    for (int i = inset; i < kCell - inset; ++i)
        for (const QPoint p : {QPoint(i, inset), QPoint(i, kCell - 1 - inset), QPoint(inset, i), QPoint(kCell - 1 - inset, i)})
            if (cell.pixelColor(p) != colour) return false;
    return true;
}

// Every pixel from `inset` inwards shows this colour.
bool MiddleIs(const QImage& cell, int inset, const QColor& colour) {
    for (int y = inset; y < kCell - inset; ++y)
        for (int x = inset; x < kCell - inset; ++x)
            if (cell.pixelColor(x, y) != colour) return false;
    return true;
}

// The focus mark as seen: white, two black, white, from three pixels inside the edge.
bool FocusMarked(const QImage& cell) {
    return RingIs(cell, 3, Qt::white) && RingIs(cell, 4, Qt::black) && RingIs(cell, 5, Qt::black) && RingIs(cell, 6, Qt::white);
}

QString Said() { return RecordedAnnouncements().join(QStringLiteral(" | ")); }
// Waits for the screen reader to be told `text`, alone or among what was said together after one event.
bool Told(const QString& text) {
    const QRegularExpression words("(^|\\s)" + QRegularExpression::escape(text) + "($|[\\s.,])");
    return QTest::qWaitFor([&] {
        for (const QString& said : RecordedAnnouncements())
            if (said.contains(words)) return true;
        return false;
    }, 2000);
}

CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

}  // namespace

class TestKeyboardAccess : public QObject {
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

    // ---- the focus mark

    void focusMarkIsAFrameThatLeavesTheColour_data() {
        QTest::addColumn<int>("colour");
        for (int c = 0; c <= kMaxColourIndex; ++c) QTest::newRow(qPrintable(QString("colour %1").arg(c))) << c;
    }
    void focusMarkIsAFrameThatLeavesTheColour() {
        QFETCH(int, colour);
        SetSticker(3, 2, 2, colour);  // face 3's middle, cell (1, 1) in the net
        DrawGrid* grid = Main()->faceGrid(3);
        grid->setCurrentCell({1, 1});
        Activate(Main());
        grid->setFocus();
        QVERIFY(FocusOn(grid));
        const QImage marked = CellPixels(grid, 1, 1);
        QVERIFY(FocusMarked(marked));
        // The cell's edge and its middle keep the sticker's colour.
        QVERIFY(RingIs(marked, 0, Palette(colour)) && RingIs(marked, 2, Palette(colour)));
        QVERIFY(MiddleIs(marked, 7, Palette(colour)));
        // At least one of the mark's two inks stands at 3:1 on the sticker.
        QVERIFY(std::max(Contrast(Palette(colour), Qt::black), Contrast(Palette(colour), Qt::white)) >= 3.0);
        // Without the focus the cell is its colour only.
        Main()->paintModeBox()->setFocus();
        QVERIFY(FocusOn(Main()->paintModeBox()));
        QVERIFY(MiddleIs(CellPixels(grid, 1, 1), 0, Palette(colour)));
    }

    void colourBarFocusIsToldApartFromTheChosenColour() {
        DrawGrid* bar = Main()->colourBar();
        Activate(Main());
        Main()->paintModeBox()->setFocus();
        QVERIFY(FocusOn(Main()->paintModeBox()));
        bar->setCurrentCell({1, 1});  // red (colour 5), chosen
        const QImage chosen = CellPixels(bar, 1, 1);
        QVERIFY(RingIs(chosen, 0, Qt::black) && RingIs(chosen, 1, Qt::white));
        QVERIFY(!FocusMarked(chosen));
        QVERIFY(MiddleIs(chosen, 2, Palette(5)));
        bar->setFocus();
        QVERIFY(FocusOn(bar));
        const QImage focused = CellPixels(bar, 1, 1);
        QVERIFY(RingIs(focused, 0, Qt::black) && RingIs(focused, 1, Qt::white));
        QVERIFY(FocusMarked(focused));
        QVERIFY(MiddleIs(focused, 7, Palette(5)));
    }

    // ---- letter keys, digits, painting: what is done and what is said

    void letterKeysTurnFromAnywhereInTheMainWindow_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("check box") << "set_color";
        QTest::newRow("colour bar") << "colorbar";
        QTest::newRow("face 4") << "cubes4";
    }
    void letterKeysTurnFromAnywhereInTheMainWindow() {
        QFETCH(QString, focus);
        Main()->solvedAction()->trigger();  // and turn mode
        Activate(Main());
        auto* target = Main()->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        QVERIFY(FocusOn(target));
        const std::size_t steps = Doc().undoCount();
        CubeFaces expected = Doc().stickers();
        ApplyTurns(expected, ParseMoves("R").turns);
        Key(Qt::Key_R);
        QVERIFY(Doc().stickers() == expected);
        QCOMPARE(Doc().undoCount(), steps + 1);
        QVERIFY2(Told("R"), qPrintable(Said()));
        ApplyTurns(expected, ParseMoves("x'").turns);
        Key(Qt::Key_X, Qt::ShiftModifier);
        QVERIFY(Doc().stickers() == expected);
        QCOMPARE(Doc().undoCount(), steps + 2);
        QVERIFY2(Told("x'"), qPrintable(Said()));
        // In paint mode the letters do nothing.
        Main()->paintModeBox()->setChecked(true);
        Key(Qt::Key_R);
        QVERIFY(Doc().stickers() == expected);
    }

    void paintingTurningAndUndoAreSaid() {
        Activate(Main());
        DrawGrid* grid = Main()->faceGrid(1);
        grid->setFocus();
        QVERIFY(FocusOn(grid));
        Key(Qt::Key_2);
        QVERIFY2(Told("Farbe 2: grau"), qPrintable(Said()));
        Key(Qt::Key_Space);
        QCOMPARE(Doc().stickers()(1, 1, 1), 2);
        QVERIFY2(Told("grau"), qPrintable(Said()));
        Key(Qt::Key_Return);  // the same colour again: no step, but the user hears the cell's colour
        QVERIFY2(Told(QString::fromUtf8("grau, unverändert")), qPrintable(Said()));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(Told("Rückgängig: Malen"), qPrintable(Said()));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY2(Told("Wiederholen: Malen"), qPrintable(Said()));
        // A turn that changes the focused cell says its new colour: face 1's top-left corner
        // lies on the back layer, which Space pushes up as B' and so brings face 2's grey there.
        SetCube(Solved());
        Main()->paintModeBox()->setChecked(false);
        grid->setFocus();
        grid->setCurrentCell({0, 0});
        RecordAnnouncements(true);
        Key(Qt::Key_Space);
        QVERIFY2(Told("B', Feld: grau"), qPrintable(Said()));
        // The turn dialog's "Drehen" says its turn as well.
        Main()->turnDialogAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog()));
        RecordAnnouncements(true);
        const CubeFaces before = Doc().stickers();
        QTest::mouseClick(Dialog()->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(Doc().stickers() != before);
        QVERIFY2(QTest::qWaitFor([] { return !RecordedAnnouncements().isEmpty(); }, 2000), "nothing said");
    }

    void spinFieldsSayTheirNewValue() {
        Main()->turnDialogAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog()));
        Activate(Dialog());
        auto* spin = Dialog()->findChild<SpinEdit*>();
        QVERIFY(spin);
        spin->setFocus();
        QVERIFY(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }, 2000));
        const int before = spin->Value();
        Key(Qt::Key_Up);
        QCOMPARE(spin->Value(), std::min(before + 1, spin->MaxValue()));
        QVERIFY2(Told(QString::number(spin->Value())), qPrintable(Said()));
    }

    // ---- F6

    void f6GoesThroughTheOpenWindows() {
        Main()->eventLogAction()->trigger();
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(EventLog()));
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        Activate(Main());
        Main()->faceGrid(1)->setFocus();
        QWidget* const order[] = {EventLog(), Sequence(), Main()};
        for (QWidget* next : order) {
            Key(Qt::Key_F6);
            QVERIFY2(QTest::qWaitForWindowActive(next), qPrintable(next->windowTitle()));
        }
        // Strg+F6 too, and Umschalt goes back; a hidden window is left out.
        Key(Qt::Key_F6, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(EventLog()));
        Key(Qt::Key_F6, Qt::ShiftModifier);
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        QVERIFY(FocusOn(Main()->faceGrid(1)));  // the keyboard is back where it was
        Main()->moveSequenceAction()->trigger();
        QVERIFY(!Sequence()->isVisible());
        Key(Qt::Key_F6);
        QVERIFY(QTest::qWaitForWindowActive(EventLog()));
        Key(Qt::Key_F6);
        QVERIFY(QTest::qWaitForWindowActive(Main()));
    }

    // ---- the 3D view's speed bars

    void speedBarsByTabAndArrows() {
        Main()->cubeViewAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(View()));
        Activate(View());
        QList<QScrollBar*> bars;
        for (const char* name : {"XRot", "YRot", "ZRot"}) bars << View()->findChild<QScrollBar*>(name);
        for (QScrollBar* bar : bars) QVERIFY(bar && bar->focusPolicy() & Qt::TabFocus);
        bars[0]->setFocus();
        QVERIFY(FocusOn(bars[0]));
        Key(Qt::Key_Tab);
        QVERIFY(FocusOn(bars[1]));
        Key(Qt::Key_Tab);
        QVERIFY(FocusOn(bars[2]));
        QScrollBar* bar = bars[2];
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        QCOMPARE(bar->value(), 2);
        Key(Qt::Key_Left);
        QCOMPARE(bar->value(), 1);
        Key(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        for (int k = 0; k < 60; ++k) Key(Qt::Key_Left);
        QCOMPARE(bar->value(), -50);
        Key(Qt::Key_End);
        QCOMPARE(bar->value(), 50);
        Key(Qt::Key_Right);
        QCOMPARE(bar->value(), 50);
        Key(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        // A click on a bar leaves the keyboard where it is.
        QVERIFY(!(bar->focusPolicy() & Qt::ClickFocus));
    }

    // ---- the "Lösung" window

    void solutionListByKeysAndFocusOnTheSolvedState() {
        CubeFaces cube = Solved();
        ApplyTurns(cube, ParseMoves("R U F' D2 L B' U R2 F L2 D' B2 R' U2").turns);
        SetCube(cube);
        Main()->solutionAction()->trigger();
        SolutionWindow* solution = Main()->solutionWindow();
        QVERIFY(QTest::qWaitFor([&] { return !solution->searching() && !solution->solution().empty(); }, kTablesTimeoutMs));
        Activate(solution);
        QTableWidget* list = solution->movesTable();
        QVERIFY(list->focusPolicy() & Qt::TabFocus);
        list->setFocus();
        QVERIFY(FocusOn(list));
        list->resize(list->width(), 60);  // a few rows shown: the rest lies below
        const int rows = list->rowCount();
        QVERIFY(rows >= 8);
        for (int k = 0; k < rows; ++k) Key(Qt::Key_Down);
        QCOMPARE(list->currentRow(), rows - 1);
        QVERIFY(list->verticalScrollBar()->value() > 0);
        Key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        // Tab leaves the list for the buttons rather than walking its cells.
        Key(Qt::Key_Tab);
        QVERIFY(FocusOn(solution->nextButton()));
        // The last move by Space on "Nächster Zug": the keyboard stays in the window, on the state.
        solution->nextButton()->setFocus();
        QVERIFY(FocusOn(solution->nextButton()));
        RecordAnnouncements(true);
        for (int k = 0; k < rows; ++k) Key(Qt::Key_Space);
        QCOMPARE(solution->statusLabel()->text(), QString("Der Würfel ist gelöst."));
        QVERIFY(FocusOn(solution->statusLabel()));
        QVERIFY2(Told("Der Würfel ist gelöst."), qPrintable(Said()));
        // The state's accessible name is the text shown.
        QAccessibleInterface* state = QAccessible::queryAccessibleInterface(solution->statusLabel());
        QCOMPARE(state->text(QAccessible::Name), QString("Der Würfel ist gelöst."));
    }

    // ---- the "Zugfolge" input keeps its text keys

    void zugfolgeInputKeepsItsTextKeys() {
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        Activate(Sequence());
        QPlainTextEdit* input = Sequence()->input();
        input->setFocus();
        QVERIFY(FocusOn(input));
        SetCube(Solved());
        const CubeFaces cube = Doc().stickers();
        const std::size_t steps = Doc().undoCount();
        QTest::keyClicks(input, "R U");
        Key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(input->textCursor().selectedText(), QString("R U"));
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("R U"));
        Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QString());
        Key(Qt::Key_V, Qt::ControlModifier);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QString("R UR U"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QString("R U"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QString("R UR U"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QString("R UR U"));
        // None of it touched the cube, its history or the 3D view.
        QVERIFY(Doc().stickers() == cube);
        QCOMPARE(Doc().undoCount(), steps);
        QVERIFY(!Main()->cubeViewAction()->isChecked());
        // Every other program shortcut still works there.
        Key(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(Main()->turnDialogAction()->isChecked());
        Activate(Sequence());
        QVERIFY(FocusOn(input));
        Key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(Doc().undoName()), QString("auf Standerd setzten"));
        // Outside the input the specified keys hold: Strg+C in the history empties the cube.
        Sequence()->history()->setFocus();
        QVERIFY(FocusOn(Sequence()->history()));
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(Doc().undoName()), QString("leeren"));
    }

    void zugfolgeSaysItsErrorAndTheNextMove() {
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        Activate(Sequence());
        QTest::keyClicks(Sequence()->input(), "R U Q");
        QTest::mouseClick(Sequence()->runButton(), Qt::LeftButton);
        QVERIFY2(Told(QString::fromUtf8("Zeichen 5: unbekannter Zug „Q“")), qPrintable(Said()));
        // Visible text and accessible name are the same words.
        QAccessibleInterface* error = QAccessible::queryAccessibleInterface(Sequence()->errorLabel());
        QCOMPARE(error->text(QAccessible::Name), Sequence()->errorLabel()->text());
        Sequence()->input()->setPlainText("R U");
        RecordAnnouncements(true);
        QTest::mouseClick(Sequence()->stepButton(), Qt::LeftButton);
        QVERIFY2(Told(QString::fromUtf8("R. Nächster Zug: U (2 von 2)")), qPrintable(Said()));
        QAccessibleInterface* next = QAccessible::queryAccessibleInterface(Sequence()->nextMoveLabel());
        QCOMPARE(next->text(QAccessible::Name), QString::fromUtf8("Nächster Zug: U (2 von 2)"));
        // An empty line reads as nothing, and says what it is for.
        Sequence()->input()->setPlainText("");
        QVERIFY(Sequence()->nextMoveLabel()->text().isEmpty());
        QCOMPARE(next->text(QAccessible::Name), QString());
        QCOMPARE(next->text(QAccessible::Description), QString::fromUtf8("Nächster Zug"));
    }

    // ---- the menus of the text fields whose keys are the cube's

    void textMenusOfferNoTextUndoNorTheCubesKeys_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("event log") << "log";
        QTest::newRow("Zugfolge history") << "Verlauf";
    }
    void textMenusOfferNoTextUndoNorTheCubesKeys() {
        QFETCH(QString, field);
        Main()->eventLogAction()->trigger();
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(EventLog()));
        QVERIFY(QTest::qWaitForWindowExposed(Sequence()));
        QAbstractScrollArea* memo = field == "log" ? static_cast<QAbstractScrollArea*>(EventLog()->memo()) : Sequence()->history();
        Q_EMIT memo->customContextMenuRequested(QPoint(10, 10));
        QMenu* menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
            return menu != nullptr;
        }, 2000));
        QStringList names;
        for (QAction* a : menu->actions()) {
            names << a->objectName();
            for (const char* key : {"Strg+C", "Strg+A", "Ctrl+C", "Ctrl+A", "Strg+Z", "Ctrl+Z"})
                QVERIFY2(!a->text().contains(key), qPrintable(a->text()));
        }
        QVERIFY2(!names.contains("edit-undo") && !names.contains("edit-redo"), qPrintable(names.join(',')));
        QVERIFY2(names.contains("edit-copy") && names.contains("select-all"), qPrintable(names.join(',')));
        QVERIFY(!menu->actions().first()->isSeparator());
        menu->close();
    }
};

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboard_access.moc"
