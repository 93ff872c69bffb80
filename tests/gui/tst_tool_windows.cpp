// The three tool windows: turn dialog, event log, about window; shown and hidden through the menu.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "windows/about_window.h"
#include "app/application.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "ui/spin_edit.h"
#include "windows/turn_dialog.h"
#include "core/credits.h"
#include "gui/support/gui_support.h"

namespace {

// Counts close events, i.e. the runs of a window's FormClose.
class CloseCounter : public QObject {
public:
    // Starts at zero for each counter object. Every test that counts builds its own on the stack,
    // so no count carries over.
    int closes = 0;
    // Returning false lets the event go on to the window, so watching does not change how it
    // closes. The count rises before the window's own handler runs.
    bool eventFilter(QObject*, QEvent* event) override {
        // QWidget::close() sends this event, hide() does not; that difference tells the two ways
        // of vanishing apart.
        if (event->type() == QEvent::Close) ++closes;
        return false;
    }
};

// What the shared tests need to know of one window. The pointers are borrowed from the windows
// that init() builds, so fetch a new one in each test and never keep it past cleanup().
struct ToolWindow {
    QAction* entry;
    QWidget* window;
    QSize client;
};

// 0 turn dialog, 1 event log, 2 about window
ToolWindow Tool(int which) {
    // Every number but 0 and 1 ends in the default branch. A further row in AddToolRows() needs
    // its own case here, or it would test the about window again.
    switch (which) {
    case 0: return {Main()->turnDialogAction(), static_cast<QWidget*>(Dialog()), {217, 145}};
    case 1: return {Main()->eventLogAction(), static_cast<QWidget*>(EventLog()), {335, 143}};
    default: return {Main()->aboutAction(), static_cast<QWidget*>(About()), {556, 350}};
    }
}

// Qt Test calls the _data functions before init(), when this row's windows do not exist yet. The
// rows therefore carry only a number, which Tool() turns into pointers inside the test.
void AddToolRows() {
    QTest::addColumn<int>("which");
    QTest::newRow("turn dialog") << 0;
    QTest::newRow("event log") << 1;
    QTest::newRow("about window") << 2;
}

// Kept as the text "#fffbae", because comparing names looks at red, green and blue only, while
// QColor's == also compares how the colour is stored.
const QString kPaleYellow = QColor(255, 251, 174).name();

}  // namespace

// Every test and every data row gets its own set of windows: init() builds it and cleanup() frees
// it. Tests may therefore rely on hidden windows, unticked entries and start values, whatever ran
// before.
class TestToolWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

    // Shows the turn dialog through its menu entry and gives it the keyboard.
    bool ShowTurnDialog() {
        // The entry toggles, so the dialog must be hidden when this is called; called on a visible
        // dialog it would hide it.
        Main()->turnDialogAction()->trigger();
        Dialog()->activateWindow();
        // Key clicks and hasFocus() depend on the active window. The wait gives up after a time
        // and returns false, so callers wrap the call in QVERIFY.
        return QTest::qWaitForWindowActive(Dialog());
    }

    // Clicks into a field and types over its whole text, as a user does.
    static void TypeInto(SpinEdit* spin, const QString& text) {
        QLineEdit* editor = spin->Editor();
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(10, editor->height() / 2));
        // Strg+A is the 3D view's shortcut here, so the text is selected from its end.
        QTest::keyClick(editor, Qt::Key_End);
        // Shift+Home from the end selects everything, so the next key replaces the old value
        // instead of adding to it.
        QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
        // keyClicks() with an empty text sends no key and the old value would stay; Backspace
        // deletes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
    }

private Q_SLOTS:
    void init() {
        // A null pointer fails here, and Qt Test then skips the test function, so the tests use
        // the windows without checking them again.
        QVERIFY((windows = StartedWindows()));
    }
    // Runs after failed rows too, so a window left open by one row cannot disturb the next.
    void cleanup() { windows.reset(); }

    // ---- common to the three windows

    void toolWindowBorderAndSize_data() { AddToolRows(); }
    void toolWindowBorderAndSize() {
        QFETCH(int, which);
        const ToolWindow t = Tool(which);
        const Qt::WindowFlags flags = t.window->windowFlags();
        // Qt::Tool shares bits with the other window types, so a plain & would also succeed for an
        // ordinary window. Masking and comparing asks for exactly this type.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(t.window->minimumSize(), t.client);
        QCOMPARE(t.window->maximumSize(), t.client);
        // Started but never triggered, window and check mark must already agree, since the entry's
        // next trigger depends on the mark.
        QVERIFY(!t.window->isVisible());
        QVERIFY(!t.entry->isChecked());
    }

    void menuEntryShowsAndHidesWithoutFormClose_data() { AddToolRows(); }
    void menuEntryShowsAndHidesWithoutFormClose() {
        QFETCH(int, which);
        const ToolWindow t = Tool(which);
        CloseCounter counter;
        t.window->installEventFilter(&counter);
        t.entry->trigger();
        QVERIFY(t.entry->isChecked());
        QVERIFY(t.window->isVisible());
        // Hiding through the entry must not go through close(): the counter still has to read 0
        // below, and the third trigger must find the window usable.
        t.entry->trigger();
        QVERIFY(!t.entry->isChecked());
        QVERIFY(!t.window->isVisible());
        QCOMPARE(counter.closes, 0);
        t.entry->trigger();
        QVERIFY(t.entry->isChecked());
        QVERIFY(t.window->isVisible());
    }

    void closeButtonClearsCheckMark_data() { AddToolRows(); }
    void closeButtonClearsCheckMark() {
        QFETCH(int, which);
        const ToolWindow t = Tool(which);
        CloseCounter counter;
        t.window->installEventFilter(&counter);
        t.entry->trigger();
        // close() returns false when the window refuses the close event, so this also checks that
        // it was accepted.
        QVERIFY(t.window->close());
        QCOMPARE(counter.closes, 1);
        QVERIFY(!t.window->isVisible());
        // If the mark stayed set, the next trigger would only clear it and the user would need two
        // clicks to get the window back.
        QVERIFY(!t.entry->isChecked());
        // Hidden, not destroyed: the entry shows it again.
        t.entry->trigger();
        QVERIFY(t.window->isVisible());
        QVERIFY(t.entry->isChecked());
        // Closing a tool window must not take the main window with it.
        QVERIFY(Main()->isVisible());
    }

    void centredFirstThenWhereLeft_data() { AddToolRows(); }
    void centredFirstThenWhereLeft() {
        QFETCH(int, which);
        const ToolWindow t = Tool(which);
        // This is the whole screen, not the part left free by task bars. On a desktop of 800 x 800
        // the turn dialog of 217 x 145 would belong at (291, 327), halves being cut off; max()
        // keeps the corner at 0 if the desktop is smaller than the window.
        const QRect desktop = t.window->screen()->geometry();
        t.entry->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(t.window));
        // The offscreen platform draws no frame, so the window is its client area.
        QCOMPARE(t.window->pos(), QPoint(std::max(0, (desktop.width() - t.client.width()) / 2),
                                         std::max(0, (desktop.height() - t.client.height()) / 2)));
        t.window->move(15, 25);
        // The first trigger hides, the second shows again. The window must come back where it was
        // moved to, so centring belongs to the first show only.
        t.entry->trigger();
        t.entry->trigger();
        QCOMPARE(t.window->pos(), QPoint(15, 25));
        // The same once more through close(), which takes another path than the menu entry.
        t.window->close();
        t.entry->trigger();
        QCOMPARE(t.window->pos(), QPoint(15, 25));
    }

    // ---- turn dialog

    void turnDialogLayout() {
        QCOMPARE(Dialog()->windowTitle(), QString("Dreh-Formular"));
        struct LabelRow { QLabel* label; const char* text; QRect geometry; };
        // The geometries are x, y, width and height inside the dialog.
        for (const LabelRow& row : {LabelRow{Dialog()->dimensionLabel(), "Dimension:", {7, 12, 63, 13}},
                                    LabelRow{Dialog()->columnLabel(), "Spalte:", {8, 37, 41, 13}},
                                    LabelRow{Dialog()->distanceLabel(), "Drehweite:", {8, 60, 62, 13}},
                                    LabelRow{Dialog()->directionLabel(), "Drehrichtung:", {8, 84, 78, 13}}}) {
            QCOMPARE(row.label->text(), QString(row.text));
            QCOMPARE(row.label->geometry(), row.geometry);
            QVERIFY(row.label->font().bold());
            // pixelSize() is -1 for a font set in points, so this also requires that the size was
            // given in pixels.
            QCOMPARE(row.label->font().pixelSize(), 11);
        }
        // The limits are the ones turnFromDialog() relies on: a typed 7 becomes 3 in the dimension
        // field and a 9 becomes 4 in the distance field.
        struct SpinRow { SpinEdit* spin; QRect geometry; int minValue, maxValue; };
        for (const SpinRow& row : {SpinRow{Dialog()->dimensionField(), {88, 8, 121, 22}, 1, 3},
                                   SpinRow{Dialog()->columnField(), {88, 32, 121, 22}, 1, 3},
                                   SpinRow{Dialog()->distanceField(), {88, 56, 121, 22}, 1, 4},
                                   SpinRow{Dialog()->directionField(), {88, 80, 121, 22}, 0, 1}}) {
            QCOMPARE(row.spin->geometry(), row.geometry);
            QCOMPARE(row.spin->MinValue(), row.minValue);
            QCOMPARE(row.spin->MaxValue(), row.maxValue);
            QCOMPARE(row.spin->Text(), QString("1"));
        }
        // One character leaves room for a digit or a lone minus; turnFromDialog() tries both.
        QCOMPARE(Dialog()->directionField()->Editor()->maxLength(), 1);
        QCOMPARE(Dialog()->turnButton()->text(), QString("Drehen"));
        QCOMPARE(Dialog()->turnButton()->geometry(), QRect(88, 112, 121, 25));
        QVERIFY(Dialog()->turnButton()->font().bold());
        // In a QDialog a default or auto-default button is pressed by Enter from a field. Both are
        // off, in line with enterInFieldBeepsAndDoesNotTurn().
        QVERIFY(!Dialog()->turnButton()->isDefault());
        QVERIFY(!Dialog()->turnButton()->autoDefault());
    }

    void tabOrder() {
        QVERIFY(ShowTurnDialog());
        Dialog()->dimensionField()->setFocus();
        // The focus is set on the spin edit but has to arrive at the line edit inside it, which is
        // what Tab then starts from.
        QVERIFY(QTest::qWaitFor([] { return Dialog()->dimensionField()->Editor()->hasFocus(); }));
        // The last entry is the starting field again, so the order is checked as a closed ring of
        // five.
        const QList<QWidget*> expected{Dialog()->columnField()->Editor(), Dialog()->distanceField()->Editor(),
                                       Dialog()->directionField()->Editor(), Dialog()->turnButton(), Dialog()->dimensionField()->Editor()};
        for (QWidget* next : expected) {
            // Each Tab goes to whatever has the focus now, so a wrong step shows at the first
            // widget that is out of order.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void turnFromDialog_data() {
        // The number is also the index into the spins array of turnFromDialog(): 1 dimension, 2
        // column, 3 distance, 4 direction.
        QTest::addColumn<int>("field");  // 0: none changed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byKeyboard");  // Space on the focused button instead of a mouse click
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("backToSolved");
        // Uses the system's decimal sign, so the text is a proper fraction for the user's locale:
        // "2,5" on a German system, "2.5" on an English one.
        const QString fraction = "2" + QLocale::system().decimalPoint() + "5";
        QTest::newRow("start values") << 0 << "" << false
                                      << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "" << false;
        QTest::newRow("start values by Space") << 0 << "" << true
                                               << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "" << false;
        // A whole number outside the limits is corrected in the field itself, so the field shows 3
        // as well as the log line.
        QTest::newRow("dimension 7 pulled to 3") << 1 << "7" << false
                                                 << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum" << "3" << false;
        QTest::newRow("dimension 7 by Space") << 1 << "7" << true
                                              << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum" << "3" << false;
        QTest::newRow("column 0 pulled to 1") << 2 << "0" << false
                                              << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "1" << false;
        QTest::newRow("column 2") << 2 << "2" << false
                                  << "Drehe: Dimension: 1  Spalte: 2  Drehweite: 1  rechts rum" << "2" << false;
        // Text that is no whole number is not rounded: the turn takes 1, and the field goes on
        // showing what was typed. The empty distance below behaves alike.
        QTest::newRow("column fraction reads 1") << 2 << fraction << false
                                                 << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << fraction << false;
        QTest::newRow("empty distance reads 1") << 3 << "" << false
                                                << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "" << false;
        // Four quarter turns bring every sticker back.
        QTest::newRow("distance 4") << 3 << "4" << false
                                    << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 4  rechts rum" << "4" << true;
        QTest::newRow("distance 9 pulled to 4") << 3 << "9" << true
                                                << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 4  rechts rum" << "4" << true;
        QTest::newRow("direction 0") << 4 << "0" << false
                                     << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  links rum" << "0" << false;
        QTest::newRow("direction lone minus reads 0") << 4 << "-" << false
                                                      << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  links rum" << "-" << false;
        QTest::newRow("direction 5 pulled to 1") << 4 << "5" << true
                                                 << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "1" << false;
    }
    void turnFromDialog() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(bool, byKeyboard);
        QVERIFY(ShowTurnDialog());
        // Must come before the lines are counted, because setting the solved cube writes a log
        // line of its own.
        Main()->solvedAction()->trigger();
        // A copy, so the turn below cannot change it; only a distance of 4 may lead back to it.
        const CubeFaces solved = Doc().stickers();
        // The empty first slot stands for the rows that change no field; both uses of spin below
        // test for it.
        const SpinEdit* spins[] = {nullptr, Dialog()->dimensionField(), Dialog()->columnField(), Dialog()->distanceField(), Dialog()->directionField()};
        SpinEdit* spin = const_cast<SpinEdit*>(spins[field]);
        if (spin) TypeInto(spin, typed);
        const int linesBefore = int(LogLines().size());
        if (byKeyboard) {
            // The ring has five stops, so Tab reaches the button from any of them in four steps at
            // most; the limit ends the loop if it never does. Tabbing out also leaves the typed
            // field before the turn.
            for (int i = 0; i < 5 && !Dialog()->turnButton()->hasFocus(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(Dialog()->turnButton()->hasFocus());
            QTest::keyClick(Dialog()->turnButton(), Qt::Key_Space);
        } else {
            QTest::mouseClick(Dialog()->turnButton(), Qt::LeftButton);
        }
        const QStringList lines = LogLines();
        // Exactly one line more: a click handled twice or not at all fails here.
        QCOMPARE(lines.size(), linesBefore + 1);
        QTEST(lines.last(), "logLine");
        if (spin) QTEST(spin->Text(), "shown");
        QFETCH(bool, backToSolved);
        QCOMPARE(Doc().stickers() == solved, backToSolved);
        // The dialog stays and keeps its values: the same turn again.
        QVERIFY(Dialog()->isVisible());
        // Clicked with the mouse in the keyboard rows too. Only the log line is compared, as a
        // second turn leaves other stickers than the first.
        QTest::mouseClick(Dialog()->turnButton(), Qt::LeftButton);
        QTEST(LogLines().last(), "logLine");
    }

    void enterInFieldBeepsAndDoesNotTurn() {
        QVERIFY(ShowTurnDialog());
        TypeInto(Dialog()->distanceField(), "2");
        // Created after the typing, so that only the Return key can be counted.
        QSignalSpy beeps(Dialog()->distanceField(), &SpinEdit::KeyRefused);
        const QStringList before = LogLines();
        QTest::keyClick(Dialog()->distanceField()->Editor(), Qt::Key_Return);
        QCOMPARE(beeps.count(), 1);
        QCOMPARE(LogLines(), before);
    }

    void clickFromCodeStillLeavesTheField() {
        // A click that does not pass through the focus must not carry 7 to the turn.
        QVERIFY(ShowTurnDialog());
        TypeInto(Dialog()->dimensionField(), "7");
        QVERIFY(Dialog()->dimensionField()->Editor()->hasFocus());
        // click() runs the button's action without mouse events, so the focus stays in the field
        // and leaving it cannot correct the 7. The turn itself has to see to that.
        Dialog()->turnButton()->click();
        QCOMPARE(LogLines().last(), QString("Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum"));
        QCOMPARE(Dialog()->dimensionField()->Text(), QString("3"));
    }

    void valuesKeptWhileHidden() {
        QVERIFY(ShowTurnDialog());
        TypeInto(Dialog()->columnField(), "2");
        // The dialog is visible, so this trigger hides it; ShowTurnDialog() can then be used
        // again.
        Main()->turnDialogAction()->trigger();
        QVERIFY(!Dialog()->isVisible());
        QVERIFY(ShowTurnDialog());
        QCOMPARE(Dialog()->columnField()->Text(), QString("2"));
    }

    // ---- event log

    void eventLogLayout() {
        QCOMPARE(EventLog()->windowTitle(), QString("Ereignis Log"));
        // The memo is larger than the client area of 335 x 143: it begins one pixel outside at the
        // left and top and ends two pixels outside at the right and bottom, so its outermost edge
        // is cut off.
        QCOMPARE(EventLog()->memo()->geometry(), QRect(-1, -1, 338, 146));
        QVERIFY(!EventLog()->memo()->isReadOnly());
        // It wraps a long line at its width, and its vertical scroll bar is always there.
        QCOMPARE(EventLog()->memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        Main()->eventLogAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(EventLog()));
        // 30 times five characters make one line of 150, which takes three rows at the memo's
        // width.
        EventLog()->appendLines({QString("Wort ").repeated(30)});
        const LogText& lines = *EventLog()->memo()->document();
        QCOMPARE(lines.rowsOf(lines.lineCount() - 1), 3);
    }

    void linesWrittenWhileHiddenAreThere() {
        Main()->solvedAction()->trigger();
        // The memo itself waits for the first show.
        QVERIFY(EventLog()->findChildren<LogView*>().isEmpty());
        // The first show has to fill the memo with what was logged before it existed, heading
        // included.
        Main()->eventLogAction()->trigger();
        QVERIFY(EventLog()->isVisible());
        QCOMPARE(LogLines(), (QStringList{"Ereignis Log:", "", "Würfel auf Standerd gesetzt"}));
        EventLog()->move(40, 50);
        EventLog()->close();
        QVERIFY(!Main()->eventLogAction()->isChecked());
        // Written after the log was closed again, by which time the memo exists; both ways of
        // logging while hidden are covered.
        Main()->clearAction()->trigger();
        Main()->eventLogAction()->trigger();
        QCOMPARE(EventLog()->pos(), QPoint(40, 50));
        QCOMPARE(LogLines(), (QStringList{"Ereignis Log:", "", "Würfel auf Standerd gesetzt", "Würfel gelöscht"}));
    }

    // ---- about window

    void aboutLabels() {
        QCOMPARE(About()->windowTitle(), QString("Vardel Cube v1.0"));
        QCOMPARE(About()->palette().color(QPalette::Window), QColor(Qt::black));
        // The Windows font where it is installed, else its free look-alike.
        struct Row { QLabel* label; QString text; QRect geometry; const char* family; const char* standIn; int pixels; };
        const Row rows[] = {
            {About()->titleLabel(), "Vardel Cube", {280, 48, 161, 35}, "Tempus Sans ITC", "Comic Neue", 27},
            {About()->versionLabel(), "Version 1.0.0.1", {344, 80, 105, 21}, "Book Antiqua", "P052", 16},
            {About()->byLabel(), "programmiert von:", {288, 144, 172, 23}, "Century Gothic", "URW Gothic", 19},
            {About()->authorLabel(), QString::fromUtf8(kAuthorName), {288, 176, 170, 38}, "Comic Sans MS", "Comic Neue", 27},
            {About()->contactLabel(), "(" + QString::fromUtf8(kAuthorContact) + ")", {296, 216, 157, 22}, "DfW Printer", "Nimbus Mono PS", 19},
            {About()->closeLabel(), "Schließen", {14, 8, 115, 33}, "Tempus Sans ITC", "Comic Neue", 27},
        };
        for (const Row& row : rows) {
            QCOMPARE(row.label->text(), row.text);
            QCOMPARE(row.label->geometry(), row.geometry);
            // value(0) gives an empty text for an empty list, so a label without a family fails
            // with a message instead of a crash.
            const QString family = row.label->font().families().value(0);
            QVERIFY2(family == row.family || family == row.standIn, qPrintable(family));
            QCOMPARE(row.label->font().pixelSize(), row.pixels);
            QVERIFY(row.label->font().bold());
            QCOMPARE(row.label->palette().color(QPalette::WindowText).name(), kPaleYellow);
            // A label that filled its background would cover the picture between its letters.
            QVERIFY(!row.label->autoFillBackground());
        }
        // The label's geometry therefore counts from the panel: (14, 8) in the panel at (416, 296)
        // is (430, 304) in the window.
        QCOMPARE(About()->closeLabel()->parentWidget(), About()->closePanel());
        QCOMPARE(About()->picture()->geometry(), QRect(8, 8, 385, 321));
        QCOMPARE(About()->closePanel()->geometry(), QRect(416, 296, 137, 49));
        QCOMPARE(About()->closePanel()->frameShape(), QFrame::Panel);
        QCOMPARE(About()->closePanel()->frameShadow(), QFrame::Raised);
    }

    void aboutPictureShowsAroundTheLetters() {
        const QImage picture(":/pictures/about_picture.png");
        QVERIFY(!picture.isNull());
        // The same size as the widget that shows it, so one picture pixel falls on one window
        // pixel and the colours can be compared directly.
        QCOMPARE(picture.size(), QSize(385, 321));
        Main()->aboutAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(About()));
        const QImage shot = About()->grab().toImage();
        // Subtracting this offset turns window into picture coordinates: (8, 8) in the window is
        // pixel (0, 0) of the picture.
        const QPoint image = About()->picture()->pos();
        QCOMPARE(shot.pixelColor(image), picture.pixelColor(0, 0));
        QCOMPARE(shot.pixelColor(image + QPoint(384, 320)), picture.pixelColor(384, 320));
        // Over the picture each label shows the picture between its letters and
        // its own pale yellow in them; beyond the picture, the black window.
        const QRect pictureArea = About()->picture()->geometry();
        // The closing label is left out: its panel starts at x 416, beyond the picture's last
        // column at 392.
        for (QLabel* label : {About()->titleLabel(), About()->versionLabel(), About()->byLabel(), About()->authorLabel(), About()->contactLabel()}) {
            // Only the part over the picture is compared. The title runs from x 280 to 440 and is
            // cut to 280 to 392, 113 pixels wide.
            const QRect over = label->geometry() & pictureArea;
            QVERIFY(!over.isEmpty());
            int same = 0, yellow = 0, all = 0;
            for (int y = over.top(); y <= over.bottom(); ++y)
                for (int x = over.left(); x <= over.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    ++all;
                    // The comparison adds 0 or 1. Smoothed letter edges match neither colour, so
                    // the two counts need not add up to all.
                    same += c == picture.pixelColor(x - image.x(), y - image.y());
                    yellow += c.name() == kPaleYellow;
                }
            QVERIFY2(same > all / 2, qPrintable(label->objectName()));
            QVERIFY2(yellow > 0 || over.width() < 20, qPrintable(label->objectName()));
        }
        // Beyond the picture: Label1 runs from x 280 to 440, the picture ends at 392.
        QCOMPARE(shot.pixelColor(440, 82), QColor(Qt::black));
    }

    void aboutPanelIsBlackAndRaised() {
        Main()->aboutAction()->trigger();
        const QImage panel = About()->closePanel()->grab().toImage();
        // Left of the label and below it, yet inside the edge, so this is the panel's own surface.
        QCOMPARE(panel.pixelColor(5, 45), QColor(Qt::black));
        // A raised edge: light at the top-left, darker at the bottom-right.
        QVERIFY(panel.pixelColor(0, 20).lightness() > panel.pixelColor(136, 20).lightness());
        QVERIFY(panel.pixelColor(0, 20) != QColor(Qt::black));
    }

    void schliessenClosesLikeTheCloseButton_data() {
        QTest::addColumn<bool>("onLabel");
        // The button is carried as an int and cast back to Qt::MouseButton at the click.
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closes");
        QTest::newRow("click on Schließen") << true << int(Qt::LeftButton) << true;
        QTest::newRow("click on the panel beside it") << false << int(Qt::LeftButton) << true;
        QTest::newRow("right click on Schließen") << true << int(Qt::RightButton) << false;
        QTest::newRow("right click on the panel") << false << int(Qt::RightButton) << false;
    }
    void schliessenClosesLikeTheCloseButton() {
        QFETCH(bool, onLabel);
        QFETCH(int, button);
        QFETCH(bool, closes);
        CloseCounter counter;
        About()->installEventFilter(&counter);
        Main()->aboutAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(About()));
        // The events go straight to the widget named. The point (6, 44) in the panel lies outside
        // the label, which covers x 14 to 128 and y 8 to 40.
        if (onLabel)
            QTest::mouseClick(About()->closeLabel(), Qt::MouseButton(button), {}, About()->closeLabel()->rect().center());
        else
            QTest::mouseClick(About()->closePanel(), Qt::MouseButton(button), {}, QPoint(6, 44));
        QCOMPARE(About()->isVisible(), !closes);
        QCOMPARE(Main()->aboutAction()->isChecked(), !closes);
        // The close must arrive as a real close event, unlike hiding through the menu; a right
        // click sends none.
        QCOMPARE(counter.closes, closes ? 1 : 0);
    }

    void pressOnSchliessenReleasedElsewhereKeepsItOpen() {
        Main()->aboutAction()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(About()));
        QTest::mousePress(About()->closeLabel(), Qt::LeftButton, {}, QPoint(10, 10));
        // The release goes to the label that got the press, as Qt does while a button is held. The
        // point is (230, 204) in the window, outside both label and panel.
        QTest::mouseRelease(About()->closeLabel(), Qt::LeftButton, {}, QPoint(-200, -100));
        QVERIFY(About()->isVisible());
        QVERIFY(Main()->aboutAction()->isChecked());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestToolWindows)
#include "tst_tool_windows.moc"
