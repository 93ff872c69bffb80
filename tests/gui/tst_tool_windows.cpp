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
    int closes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++closes;
        return false;
    }
};

struct ToolWindow {
    QAction* entry;
    QWidget* window;
    QSize client;
};

// 0 turn dialog, 1 event log, 2 about window
ToolWindow Tool(int which) {
    switch (which) {
    case 0: return {Form1->Control1, reinterpret_cast<QWidget*>(Form2), {217, 145}};
    case 1: return {Form1->Ereignislogeinblenden1, reinterpret_cast<QWidget*>(Form3), {335, 143}};
    default: return {Form1->ber1, reinterpret_cast<QWidget*>(Form4), {556, 350}};
    }
}

void AddToolRows() {
    QTest::addColumn<int>("which");
    QTest::newRow("turn dialog") << 0;
    QTest::newRow("event log") << 1;
    QTest::newRow("about window") << 2;
}

const QString kPaleYellow = QColor(255, 251, 174).name();

}  // namespace

class TestToolWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindows> windows;

    // Shows the turn dialog through its menu entry and gives it the keyboard.
    bool ShowTurnDialog() {
        Form1->Control1->trigger();
        Form2->activateWindow();
        return QTest::qWaitForWindowActive(Form2);
    }

    // Clicks into a field and types over its whole text, as a user does.
    static void TypeInto(SpinEdit* spin, const QString& text) {
        QLineEdit* editor = spin->Editor();
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(10, editor->height() / 2));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
    }

private Q_SLOTS:
    void init() {
        QVERIFY((windows = StartedWindows()));
    }
    void cleanup() { windows.reset(); }

    // ---- common to the three windows

    void toolWindowBorderAndSize_data() { AddToolRows(); }
    void toolWindowBorderAndSize() {
        QFETCH(int, which);
        const ToolWindow t = Tool(which);
        const Qt::WindowFlags flags = t.window->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QCOMPARE(t.window->minimumSize(), t.client);
        QCOMPARE(t.window->maximumSize(), t.client);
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
        QVERIFY(t.window->close());
        QCOMPARE(counter.closes, 1);
        QVERIFY(!t.window->isVisible());
        QVERIFY(!t.entry->isChecked());
        // Hidden, not destroyed: the entry shows it again.
        t.entry->trigger();
        QVERIFY(t.window->isVisible());
        QVERIFY(t.entry->isChecked());
        QVERIFY(Form1->isVisible());
    }

    void centredFirstThenWhereLeft_data() { AddToolRows(); }
    void centredFirstThenWhereLeft() {
        QFETCH(int, which);
        const ToolWindow t = Tool(which);
        const QRect desktop = t.window->screen()->geometry();
        t.entry->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(t.window));
        // The offscreen platform draws no frame, so the window is its client area.
        QCOMPARE(t.window->pos(), QPoint(std::max(0, (desktop.width() - t.client.width()) / 2),
                                         std::max(0, (desktop.height() - t.client.height()) / 2)));
        t.window->move(15, 25);
        t.entry->trigger();
        t.entry->trigger();
        QCOMPARE(t.window->pos(), QPoint(15, 25));
        t.window->close();
        t.entry->trigger();
        QCOMPARE(t.window->pos(), QPoint(15, 25));
    }

    // ---- turn dialog

    void turnDialogLayout() {
        QCOMPARE(Form2->windowTitle(), QString("Dreh-Formular"));
        struct LabelRow { QLabel* label; const char* text; QRect geometry; };
        for (const LabelRow& row : {LabelRow{Form2->Label7, "Dimension:", {7, 12, 63, 13}},
                                    LabelRow{Form2->Label6, "Spalte:", {8, 37, 41, 13}},
                                    LabelRow{Form2->Label5, "Drehweite:", {8, 60, 62, 13}},
                                    LabelRow{Form2->Label4, "Drehrichtung:", {8, 84, 78, 13}}}) {
            QCOMPARE(row.label->text(), QString(row.text));
            QCOMPARE(row.label->geometry(), row.geometry);
            QVERIFY(row.label->font().bold());
            QCOMPARE(row.label->font().pixelSize(), 11);
        }
        struct SpinRow { SpinEdit* spin; QRect geometry; int minValue, maxValue; };
        for (const SpinRow& row : {SpinRow{Form2->SpinEdit1, {88, 8, 121, 22}, 1, 3},
                                   SpinRow{Form2->SpinEdit2, {88, 32, 121, 22}, 1, 3},
                                   SpinRow{Form2->SpinEdit3, {88, 56, 121, 22}, 1, 4},
                                   SpinRow{Form2->SpinEdit4, {88, 80, 121, 22}, 0, 1}}) {
            QCOMPARE(row.spin->geometry(), row.geometry);
            QCOMPARE(row.spin->MinValue(), row.minValue);
            QCOMPARE(row.spin->MaxValue(), row.maxValue);
            QCOMPARE(row.spin->Text(), QString("1"));
        }
        QCOMPARE(Form2->SpinEdit4->Editor()->maxLength(), 1);
        QCOMPARE(Form2->Button2->text(), QString("Drehen"));
        QCOMPARE(Form2->Button2->geometry(), QRect(88, 112, 121, 25));
        QVERIFY(Form2->Button2->font().bold());
        QVERIFY(!Form2->Button2->isDefault());
        QVERIFY(!Form2->Button2->autoDefault());
    }

    void tabOrder() {
        QVERIFY(ShowTurnDialog());
        Form2->SpinEdit1->setFocus();
        QVERIFY(QTest::qWaitFor([] { return Form2->SpinEdit1->Editor()->hasFocus(); }));
        const QList<QWidget*> expected{Form2->SpinEdit2->Editor(), Form2->SpinEdit3->Editor(),
                                       Form2->SpinEdit4->Editor(), Form2->Button2, Form2->SpinEdit1->Editor()};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void turnFromDialog_data() {
        QTest::addColumn<int>("field");  // 0: none changed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byKeyboard");  // Space on the focused button instead of a mouse click
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("backToSolved");
        const QString fraction = "2" + QLocale::system().decimalPoint() + "5";
        QTest::newRow("start values") << 0 << "" << false
                                      << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "" << false;
        QTest::newRow("start values by Space") << 0 << "" << true
                                               << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "" << false;
        QTest::newRow("dimension 7 pulled to 3") << 1 << "7" << false
                                                 << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum" << "3" << false;
        QTest::newRow("dimension 7 by Space") << 1 << "7" << true
                                              << "Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum" << "3" << false;
        QTest::newRow("column 0 pulled to 1") << 2 << "0" << false
                                              << "Drehe: Dimension: 1  Spalte: 1  Drehweite: 1  rechts rum" << "1" << false;
        QTest::newRow("column 2") << 2 << "2" << false
                                  << "Drehe: Dimension: 1  Spalte: 2  Drehweite: 1  rechts rum" << "2" << false;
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
        Form1->aufStanderdsetzten1->trigger();
        const CubeFaces solved = Form1->Cube;
        const SpinEdit* spins[] = {nullptr, Form2->SpinEdit1, Form2->SpinEdit2, Form2->SpinEdit3, Form2->SpinEdit4};
        SpinEdit* spin = const_cast<SpinEdit*>(spins[field]);
        if (spin) TypeInto(spin, typed);
        const int linesBefore = int(LogLines().size());
        if (byKeyboard) {
            for (int i = 0; i < 5 && !Form2->Button2->hasFocus(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(Form2->Button2->hasFocus());
            QTest::keyClick(Form2->Button2, Qt::Key_Space);
        } else {
            QTest::mouseClick(Form2->Button2, Qt::LeftButton);
        }
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), linesBefore + 1);
        QTEST(lines.last(), "logLine");
        if (spin) QTEST(spin->Text(), "shown");
        QFETCH(bool, backToSolved);
        QCOMPARE(Form1->Cube == solved, backToSolved);
        // The dialog stays and keeps its values: the same turn again.
        QVERIFY(Form2->isVisible());
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
        QTEST(LogLines().last(), "logLine");
    }

    void enterInFieldBeepsAndDoesNotTurn() {
        QVERIFY(ShowTurnDialog());
        TypeInto(Form2->SpinEdit3, "2");
        QSignalSpy beeps(Form2->SpinEdit3, &SpinEdit::KeyRefused);
        const QStringList before = LogLines();
        QTest::keyClick(Form2->SpinEdit3->Editor(), Qt::Key_Return);
        QCOMPARE(beeps.count(), 1);
        QCOMPARE(LogLines(), before);
    }

    void clickFromCodeStillLeavesTheField() {
        // A click that does not pass through the focus must not carry 7 to the turn.
        QVERIFY(ShowTurnDialog());
        TypeInto(Form2->SpinEdit1, "7");
        QVERIFY(Form2->SpinEdit1->Editor()->hasFocus());
        Form2->Button2->click();
        QCOMPARE(LogLines().last(), QString("Drehe: Dimension: 3  Spalte: 1  Drehweite: 1  rechts rum"));
        QCOMPARE(Form2->SpinEdit1->Text(), QString("3"));
    }

    void valuesKeptWhileHidden() {
        QVERIFY(ShowTurnDialog());
        TypeInto(Form2->SpinEdit2, "2");
        Form1->Control1->trigger();
        QVERIFY(!Form2->isVisible());
        QVERIFY(ShowTurnDialog());
        QCOMPARE(Form2->SpinEdit2->Text(), QString("2"));
    }

    // ---- event log

    void eventLogLayout() {
        QCOMPARE(Form3->windowTitle(), QString("Ereignis Log"));
        QCOMPARE(Form3->log->geometry(), QRect(-1, -1, 338, 146));
        QVERIFY(!Form3->log->isReadOnly());
        QCOMPARE(Form3->log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    void linesWrittenWhileHiddenAreThere() {
        Form1->aufStanderdsetzten1->trigger();
        Form1->Ereignislogeinblenden1->trigger();
        QVERIFY(Form3->isVisible());
        QCOMPARE(LogLines(), (QStringList{"Ereignis Log:", "", "Würfel auf Standerd gesetzt"}));
        Form3->move(40, 50);
        Form3->close();
        QVERIFY(!Form1->Ereignislogeinblenden1->isChecked());
        Form1->leeren1->trigger();
        Form1->Ereignislogeinblenden1->trigger();
        QCOMPARE(Form3->pos(), QPoint(40, 50));
        QCOMPARE(LogLines(), (QStringList{"Ereignis Log:", "", "Würfel auf Standerd gesetzt", "Würfel gelöscht"}));
    }

    // ---- about window

    void aboutLabels() {
        QCOMPARE(Form4->windowTitle(), QString("Vardel Cube v1.0"));
        QCOMPARE(Form4->palette().color(QPalette::Window), QColor(Qt::black));
        struct Row { QLabel* label; QString text; QRect geometry; const char* family; int pixels; };
        const Row rows[] = {
            {Form4->Label1, "Vardel Cube", {280, 48, 161, 35}, "Tempus Sans ITC", 27},
            {Form4->Label2, "Version 1.0.0.1", {344, 80, 105, 21}, "Book Antiqua", 16},
            {Form4->Label3, "programmiert von:", {288, 144, 172, 23}, "Century Gothic", 19},
            {Form4->Label4, QString::fromUtf8(kAuthorName), {288, 176, 170, 38}, "Comic Sans MS", 27},
            {Form4->Label5, "(" + QString::fromUtf8(kAuthorContact) + ")", {296, 216, 157, 22}, "DfW Printer", 19},
            {Form4->Label6, "Schließen", {14, 8, 115, 33}, "Tempus Sans ITC", 27},
        };
        for (const Row& row : rows) {
            QCOMPARE(row.label->text(), row.text);
            QCOMPARE(row.label->geometry(), row.geometry);
            QCOMPARE(row.label->font().families().value(0), QString(row.family));
            QCOMPARE(row.label->font().pixelSize(), row.pixels);
            QVERIFY(row.label->font().bold());
            QCOMPARE(row.label->palette().color(QPalette::WindowText).name(), kPaleYellow);
            QVERIFY(!row.label->autoFillBackground());
        }
        QCOMPARE(Form4->Label6->parentWidget(), Form4->Panel1);
        QCOMPARE(Form4->Image1->geometry(), QRect(8, 8, 385, 321));
        QCOMPARE(Form4->Panel1->geometry(), QRect(416, 296, 137, 49));
        QCOMPARE(Form4->Panel1->frameShape(), QFrame::Panel);
        QCOMPARE(Form4->Panel1->frameShadow(), QFrame::Raised);
    }

    void aboutPictureShowsAroundTheLetters() {
        const QImage picture(":/pictures/about_picture.png");
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(385, 321));
        Form1->ber1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
        const QImage shot = Form4->grab().toImage();
        const QPoint image = Form4->Image1->pos();
        QCOMPARE(shot.pixelColor(image), picture.pixelColor(0, 0));
        QCOMPARE(shot.pixelColor(image + QPoint(384, 320)), picture.pixelColor(384, 320));
        // Over the picture each label shows the picture between its letters and
        // its own pale yellow in them; beyond the picture, the black window.
        const QRect pictureArea = Form4->Image1->geometry();
        for (QLabel* label : {Form4->Label1, Form4->Label2, Form4->Label3, Form4->Label4, Form4->Label5}) {
            const QRect over = label->geometry() & pictureArea;
            QVERIFY(!over.isEmpty());
            int same = 0, yellow = 0, all = 0;
            for (int y = over.top(); y <= over.bottom(); ++y)
                for (int x = over.left(); x <= over.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    ++all;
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
        Form1->ber1->trigger();
        const QImage panel = Form4->Panel1->grab().toImage();
        QCOMPARE(panel.pixelColor(5, 45), QColor(Qt::black));
        // A raised edge: light at the top-left, darker at the bottom-right.
        QVERIFY(panel.pixelColor(0, 20).lightness() > panel.pixelColor(136, 20).lightness());
        QVERIFY(panel.pixelColor(0, 20) != QColor(Qt::black));
    }

    void schliessenClosesLikeTheCloseButton_data() {
        QTest::addColumn<bool>("onLabel");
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
        Form4->installEventFilter(&counter);
        Form1->ber1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
        if (onLabel)
            QTest::mouseClick(Form4->Label6, Qt::MouseButton(button), {}, Form4->Label6->rect().center());
        else
            QTest::mouseClick(Form4->Panel1, Qt::MouseButton(button), {}, QPoint(6, 44));
        QCOMPARE(Form4->isVisible(), !closes);
        QCOMPARE(Form1->ber1->isChecked(), !closes);
        QCOMPARE(counter.closes, closes ? 1 : 0);
    }

    void pressOnSchliessenReleasedElsewhereKeepsItOpen() {
        Form1->ber1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
        QTest::mousePress(Form4->Label6, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(Form4->Label6, Qt::LeftButton, {}, QPoint(-200, -100));
        QVERIFY(Form4->isVisible());
        QVERIFY(Form1->ber1->isChecked());
    }
};

QTEST_MAIN(TestToolWindows)
#include "tst_tool_windows.moc"
