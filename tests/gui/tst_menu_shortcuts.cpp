// The main window's menu shortcuts from every window of the program, before a
// text field's own Strg+A and Strg+C, and not while a modal dialog is open.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QSignalSpy>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

#include "core/document.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "ui/spin_edit.h"
#include "windows/about_window.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"
#include "windows/turn_dialog.h"

namespace {

bool Solved() {
    CubeFaces solved;
    FillStandardCube(solved);
    return Doc().stickers() == solved;
}

bool Empty() {
    CubeFaces empty;
    FillEmptyCube(empty);
    return Doc().stickers() == empty;
}

// Shows a tool window through its menu entry and gives it the keyboard.
bool Activate(QAction* entry, QWidget* window) {
    if (!window->isVisible()) entry->trigger();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

}  // namespace

class TestMenuShortcuts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY((windows = StartedWindows())); }
    void cleanup() { windows.reset(); }

    // Whichever window has the keyboard, Strg+D sets the solved cube and Strg+C empties it.
    void wholeCubeCommandsFromEveryWindow_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"main", "turn dialog field", "event log", "about", "3D view"}) QTest::newRow(name) << name;
    }
    void wholeCubeCommandsFromEveryWindow() {
        QFETCH(QString, window);
        QWidget* target = nullptr;
        if (window == "main") {
            target = Main()->faceGrid(1);
        } else if (window == "turn dialog field") {
            QVERIFY(Activate(Main()->turnDialogAction(), Dialog()));
            target = Dialog()->dimensionField()->Editor();
        } else if (window == "event log") {
            QVERIFY(Activate(Main()->eventLogAction(), EventLog()));
            target = EventLog()->memo();
        } else if (window == "about") {
            QVERIFY(Activate(Main()->aboutAction(), About()));
            target = About();
        } else {
            QVERIFY(Activate(Main()->cubeViewAction(), View()));
            target = View();
        }
        target->setFocus();
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(Solved());
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(Empty());
    }

    // Desktops take Strg+F1 ... Strg+F4 (Xfce, KDE Plasma) and Strg+F6 (Xfce) for
    // workspaces: each of these entries has a second key that reaches the
    // program, also from a text field; the menu still shows the first.
    void secondKeysWhereDesktopsTakeTheFirst_data() {
        QTest::addColumn<int>("level");
        for (int level = 1; level <= 4; ++level) QTest::addRow("Strg+Umschalt+F%d", level) << level;
    }
    void secondKeysWhereDesktopsTakeTheFirst() {
        QFETCH(int, level);
        QAction* entry = level == 4 ? Main()->randomScrambleAction() : Main()->scrambleAction(level);
        const Qt::Key key = Qt::Key(Qt::Key_F1 + level - 1);
        QCOMPARE(entry->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | key), QKeySequence(Qt::CTRL | Qt::SHIFT | key)}));
        QCOMPARE(entry->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+F%1").arg(level));
        QVERIFY(Activate(Main()->moveSequenceAction(), Sequence()));
        QPlainTextEdit* field = Sequence()->input();
        field->setFocus();
        // Only the key's way to the entry is looked at: the random scramble would wait for the solver's tables.
        QObject::disconnect(entry, &QAction::triggered, Main(), nullptr);
        QSignalSpy fired(entry, &QAction::triggered);
        QTest::keyClick(field, key, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fired.count(), 1);
        QVERIFY(field->toPlainText().isEmpty());
    }
    void nextWindowByControlPageDown() {
        QVERIFY(Activate(Main()->eventLogAction(), EventLog()));
        QVERIFY(Activate(Main()->moveSequenceAction(), Sequence()));
        QTest::keyClick(Sequence()->input(), Qt::Key_PageDown, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        QTest::keyClick(Main()->faceGrid(1), Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(Sequence()));
    }

    // Strg+A switches the 3D view; in a text field it selects nothing, so a
    // digit typed next cannot replace the event log.
    void ctrlAInTextFieldsSwitchesTheView() {
        QVERIFY(Activate(Main()->eventLogAction(), EventLog()));
        LogView* memo = EventLog()->memo();
        const QString before = memo->toPlainText();
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(View()->isVisible());
        QVERIFY(Main()->cubeViewAction()->isChecked());
        QVERIFY(!memo->hasSelection());
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!View()->isVisible());

        QVERIFY(Activate(Main()->turnDialogAction(), Dialog()));
        QLineEdit* field = Dialog()->dimensionField()->Editor();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!field->hasSelectedText());
        QVERIFY(View()->isVisible());
        QVERIFY(memo->toPlainText().startsWith(before));
    }

    // Strg+C in a text field copies nothing: it empties the cube.
    void ctrlCInTextFieldsNeverCopies() {
        QVERIFY(Activate(Main()->turnDialogAction(), Dialog()));
        QLineEdit* field = Dialog()->distanceField()->Editor();
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText("before");
        Doc().setSolved();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QVERIFY(Empty());
    }

    // While a modal dialog is open, keys keep their meaning in it: Strg+C in a
    // file dialog's name field copies and leaves the cube as it is.
    void modalDialogKeepsItsKeys() {
        Doc().setSolved();
        Main()->createFileDialogs();
        QFileDialog* dialog = Main()->saveDialog();
        bool copied = false;
        const bool appeared = AnswerModal([&] { Main()->saveAction()->trigger(); },
                                          [&](QWidget* modal) {
                                              auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
                                              if (name) {
                                                  name->setText("kopiert");
                                                  name->selectAll();
                                                  QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
                                                  QTest::keyClick(name, Qt::Key_D, Qt::ControlModifier);
                                                  copied = QApplication::clipboard()->text() == "kopiert";
                                              }
                                              modal->close();
                                          });
        QVERIFY(appeared);
        QVERIFY(dialog);
        QVERIFY(copied);
        QVERIFY(Solved());
    }

    // The menus still show the shortcuts.
    void menusShowTheirShortcuts() {
        QCOMPARE(Main()->clearAction()->shortcut().toString(QKeySequence::NativeText), QString("Strg+C"));
        QCOMPARE(Main()->cubeViewAction()->shortcut().toString(QKeySequence::NativeText), QString("Strg+A"));
    }

private:
    std::unique_ptr<AppWindows> windows;
};

QTEST_MAIN(TestMenuShortcuts)
#include "tst_menu_shortcuts.moc"
