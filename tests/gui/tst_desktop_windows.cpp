// The windows as a desktop user meets them: the menu bar's order, tool windows
// shown restored and active with the keyboard on their first control, Escape,
// dialogs above the tool windows, the keyboard back after a dialog, first places.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "ui/modal.h"
#include "ui/spin_edit.h"
#include "ui/tool_window.h"
#include "windows/about_window.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/guide_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"
#include "windows/solution_window.h"
#include "windows/turn_dialog.h"

namespace {

struct Tool {
    QAction* entry;
    QWidget* window;
    // The control that takes the keyboard when the entry shows the window.
    std::function<QWidget*()> first;
};

// 0 turn dialog, 1 event log, 2 about window, 3 3D view, 4 Zugfolge, 5 Lösung
Tool ToolWindow(int which) {
    switch (which) {
    case 0: return {Main()->turnDialogAction(), Dialog(), [] { return static_cast<QWidget*>(Dialog()->dimensionField()->Editor()); }};
    case 1: return {Main()->eventLogAction(), EventLog(), [] { return static_cast<QWidget*>(EventLog()->memo()); }};
    case 2: return {Main()->aboutAction(), About(), [] { return static_cast<QWidget*>(About()->closePanel()); }};
    case 3: return {Main()->cubeViewAction(), View(), nullptr};
    case 4: return {Main()->moveSequenceAction(), Sequence(), [] { return static_cast<QWidget*>(Sequence()->input()); }};
    default: return {Main()->solutionAction(), Main()->solutionWindow(), nullptr};
    }
}

void AddToolRows() {
    QTest::addColumn<int>("which");
    QTest::newRow("turn dialog") << 0;
    QTest::newRow("event log") << 1;
    QTest::newRow("about window") << 2;
    QTest::newRow("3D view") << 3;
    QTest::newRow("Zugfolge") << 4;
    QTest::newRow("Lösung") << 5;
}

}  // namespace

class DesktopWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppWindows> windows;

private Q_SLOTS:
    void init() {
        QVERIFY((windows = StartedWindows()));
        // The tool windows exist once an entry has asked for them.
        Main()->turnDialogAction()->trigger();
        Main()->turnDialogAction()->trigger();
    }
    void cleanup() { windows.reset(); }

    // "Würfel" and "Ansicht" first, as in the first version, then the later
    // menus, "Hilfe" last.
    void menuBarOrder_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 0 << "Würfel" << "Datei1";
        QTest::newRow("2") << 1 << "Ansicht" << "Ansicht1";
        QTest::newRow("3") << 2 << "Bearbeiten" << "Bearbeiten1";
        QTest::newRow("4") << 3 << "Extras" << "Extras1";
        QTest::newRow("5") << 4 << "Hilfe" << "Hilfe";
    }
    void menuBarOrder() {
        QFETCH(int, position);
        QFETCH(QString, title);
        QFETCH(QString, name);
        const QList<QAction*> bar = Main()->menuBar()->actions();
        QCOMPARE(bar.size(), 5);
        QCOMPARE(bar[position]->text(), title);
        QCOMPARE(bar[position]->menu()->objectName(), name);
    }

    // The 3D view opens at (444, 201) over the main window at (337, 189):
    // "Ansicht" must lie left of it to stay reachable by mouse.
    void viewMenuLeftOfTheThreeDView() {
        const QRect title = Main()->menuBar()->actionGeometry(Main()->viewMenu()->menuAction());
        const int right = Main()->menuBar()->mapTo(Main(), title.topRight()).x() + Main()->geometry().x();
        QVERIFY2(right < 444, qPrintable(QString::number(right)));
    }

    void shownActiveWithTheKeyboardOnItsFirstControl_data() { AddToolRows(); }
    void shownActiveWithTheKeyboardOnItsFirstControl() {
        QFETCH(int, which);
        const Tool t = ToolWindow(which);
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        t.entry->trigger();
        QVERIFY(t.entry->isChecked());
        QVERIFY(QTest::qWaitForWindowActive(t.window));
        if (t.first) QTRY_COMPARE(QApplication::focusWidget(), t.first());
    }

    // A window the user minimised comes back restored from the first press of its entry.
    void minimisedComesBackRestored_data() { AddToolRows(); }
    void minimisedComesBackRestored() {
        QFETCH(int, which);
        const Tool t = ToolWindow(which);
        t.entry->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(t.window));
        t.window->showMinimized();
        QTRY_VERIFY(t.window->isMinimized());
        // The first press brings it back (it hid it once, the mark cleared).
        t.entry->trigger();
        QVERIFY(t.entry->isChecked());
        QVERIFY(t.window->isVisible());
        QVERIFY(!t.window->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(t.window));
    }

    void escapeHidesLikeTheCloseBox_data() { AddToolRows(); }
    void escapeHidesLikeTheCloseBox() {
        QFETCH(int, which);
        const Tool t = ToolWindow(which);
        t.entry->trigger();
        QVERIFY(QTest::qWaitForWindowActive(t.window));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : t.window, Qt::Key_Escape);
        QVERIFY(!t.window->isVisible());
        QVERIFY(!t.entry->isChecked());
        QVERIFY(Main()->isVisible());
    }

    void aboutCloseTakesTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aboutCloseTakesTheKeyboard() {
        QFETCH(int, key);
        Main()->aboutAction()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(About()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(About()->closePanel()));
        QVERIFY(About()->closeLabel()->font().underline());
        QTest::keyClick(About()->closePanel(), Qt::Key(key));
        QVERIFY(!About()->isVisible());
        QVERIFY(!Main()->aboutAction()->isChecked());
    }

    // Every modal window is made to stay on top, as the tool windows do, or
    // they would cover it.
    void dialogsOpenAboveTheToolWindows() {
        bool onTop = false;
        QVERIFY(AnswerModal([] { Main()->checkAction()->trigger(); },
                            [&](QWidget* box) {
                                onTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
                                static_cast<QMessageBox*>(box)->buttons().first()->click();
                            }));
        QVERIFY(onTop);
    }

    // The keyboard goes back to the window and control that had it, also when
    // the window manager hands it elsewhere as the dialog goes.
    void keyboardBackWhereItWas_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("managerTakesIt");
        QTest::newRow("main window") << -1 << false;
        QTest::newRow("main window, taken by the manager") << -1 << true;
        QTest::newRow("event log") << 1 << false;
        QTest::newRow("event log, taken by the manager") << 1 << true;
        QTest::newRow("turn dialog, taken by the manager") << 0 << true;
    }
    void keyboardBackWhereItWas() {
        QFETCH(int, which);
        QFETCH(bool, managerTakesIt);
        QWidget* owner = Main();
        QWidget* control = Main()->faceGrid(4);
        if (which >= 0) {
            const Tool t = ToolWindow(which);
            t.entry->trigger();
            owner = t.window;
            control = which == 0 ? static_cast<QWidget*>(Dialog()->distanceField()->Editor()) : t.first();
        }
        owner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(owner));
        control->setFocus();
        QVERIFY(AnswerModal([] { Main()->checkAction()->trigger(); },
                            [&](QWidget* box) {
                                static_cast<QMessageBox*>(box)->buttons().first()->click();
                                // A manager that gives the keyboard to the main window, or to
                                // nobody, just after the program has asked for it.
                                if (!managerTakesIt) return;
                                QWidget* to = which >= 0 ? static_cast<QWidget*>(Main()) : nullptr;
                                QTimer::singleShot(50, Main(), [to] { QApplication::setActiveWindow(to); });
                            }));
        QTRY_COMPARE(QApplication::activeWindow(), owner);
        QTRY_COMPARE(QApplication::focusWidget(), control);
    }

    // The fault this guards: after a load the main window was made active only
    // if the progress had shown.
    void keyboardBackAfterALoad() {
        QTemporaryDir dir;
        QFile file(dir.filePath("a.cube"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#\n" + QByteArray(54, '1') + "\n");
        file.close();
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        Main()->faceGrid(2)->setFocus();
        QApplication::setActiveWindow(nullptr);  // as the manager may leave it after the file dialog
        Main()->readCubeFile(dir.path(), "a.cube");
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Main()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Main()->faceGrid(2)));
    }

    // "Zugfolge" and "Lösung" never open over the net, nor over each other
    // where the screen has room, and lie wholly on the screen.
    void placedWindowsLeaveEachOtherFree() {
        QWidget* sequence = Sequence();
        QWidget* solution = Main()->solutionWindow();
        Main()->moveSequenceAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(sequence));
        Main()->solutionAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(solution));
        const QRect net(Main()->centralWidget()->mapToGlobal(QPoint(0, 0)), Main()->centralWidget()->size());
        const QRect screen = Main()->screen()->availableGeometry();
        for (QWidget* w : {sequence, solution}) {
            const QRect frame = w->frameGeometry();
            QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1 at %2,%3").arg(w->windowTitle()).arg(frame.x()).arg(frame.y())));
            // A screen with room for both beside the net: none of them covers it.
            if (screen.width() >= net.right() + sequence->frameGeometry().width() + solution->frameGeometry().width())
                QVERIFY2(!frame.intersects(net), qPrintable(w->windowTitle()));
        }
        if (screen.width() >= net.right() + sequence->frameGeometry().width() + solution->frameGeometry().width())
            QVERIFY(!sequence->frameGeometry().intersects(solution->frameGeometry()));
        // Each opened once at a place of its own.
        QVERIFY(sequence->frameGeometry().topLeft() != solution->frameGeometry().topLeft());
    }

    // Strg+Q ends the program as the main window's close box does, from any of its windows.
    void controlQClosesLikeTheCloseBox() {
        Main()->eventLogAction()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(EventLog()));
        QCOMPARE(Main()->quitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(Main()->quitAction()->shortcutContext(), Qt::ApplicationShortcut);
        QTest::keyClick(EventLog()->memo(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!Main()->isVisible());
    }

    // F1: the README's German guide in a window of its own, with its pictures.
    void fOneShowsTheGuide() {
        QCOMPARE(Main()->guideAction()->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(Main()->guideAction()->text(), QString("Benutzerhandbuch"));
        SetGuideFolder(qEnvironmentVariable("VARDEL_BINARY_DIR") + "/guide");
        QTest::keyClick(Main()->faceGrid(1), Qt::Key_F1);
        GuideWindow* guide = Main()->guideWindow();
        QVERIFY(guide);
        QVERIFY(QTest::qWaitForWindowActive(guide));
        const QString text = guide->browser()->toPlainText();
        QVERIFY(text.startsWith("Benutzerhandbuch"));
        QVERIFY(text.contains("Das Hauptfenster"));
        QVERIFY(!text.contains("For developers"));
        // The pictures are found beside the guide.
        const QVariant picture = guide->browser()->document()->resource(
            QTextDocument::ImageResource, QUrl("docs/screenshots/main-window.png"));
        QVERIFY(!picture.isNull());
        QVERIFY(!guide->frameGeometry().intersects(QRect(Main()->centralWidget()->mapToGlobal(QPoint(0, 0)),
                                                         Main()->centralWidget()->size())) ||
                Main()->screen()->availableGeometry().width() < 1200);
        QTest::keyClick(guide->browser(), Qt::Key_Escape);
        QVERIFY(!guide->isVisible());
    }
};

QTEST_MAIN(DesktopWindowsTest)
#include "tst_desktop_windows.moc"
