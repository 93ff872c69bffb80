// The spin field: what typing accepts, what leaving the field does, what reading gives, stepping.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "ui/spin_edit.h"

namespace {

// A window with one spin field and a button after it to take the focus.
struct Host {
    // The window is held by value and owns the field and the button as its children, so destroying
    // a Host deletes both; the two pointers are never deleted by hand.
    QWidget window;
    SpinEdit* spin;
    QPushButton* next;

    // The field is created before the button. Qt's default tab order follows creation, so Tab from
    // the field lands on the button, which TypeAndLeave relies on.
    Host(int minValue, int maxValue, int value) {
        auto* layout = new QVBoxLayout(&window);
        spin = new SpinEdit(minValue, maxValue, value, &window);
        // buttonsSitAtTheRightEdge compares the field's size with these same numbers.
        spin->setFixedSize(121, 22);
        next = new QPushButton("weiter", &window);
        layout->addWidget(spin);
        layout->addWidget(next);
        window.show();
        // Keyboard focus is given only inside an active window; Start waits until this request has
        // taken effect.
        window.activateWindow();
    }
};

// Rows with a fraction are built with the system's own separator, so they type 2,5 on one machine
// and 2.5 on another and mean the same on both.
QString Decimal() { return QLocale::system().decimalPoint(); }

}  // namespace

class TestSpinEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<Host> host;

    // Types into an emptied, focused field, then leaves it with Tab as a user does.
    bool TypeAndLeave(const QString& typed, int* refused = nullptr) {
        // The spy lives only for this call, so the count covers this one round of typing and
        // leaving.
        QSignalSpy beeps(host->spin, &SpinEdit::KeyRefused);
        host->spin->Editor()->clear();
        host->spin->setFocus();
        // The focus is set on the spin field but awaited on its inner line edit: the field has to
        // hand it on. Keys sent earlier would be typed into an editor without focus, and leaving
        // it would then be no focus change.
        if (!QTest::qWaitFor([&] { return host->spin->Editor()->hasFocus(); })) return false;
        QTest::keyClicks(host->spin->Editor(), typed);
        QTest::keyClick(host->spin->Editor(), Qt::Key_Tab);
        if (refused) *refused = int(beeps.count());
        // True means that Tab moved the focus to the button, so whatever the field does on losing
        // it has run before the caller reads the text.
        return host->next->hasFocus();
    }

    // The default start value 1 lies inside each range used here (1..3, 1..4 and 0..1), so a test
    // begins with a field that has nothing to correct.
    void Start(int minValue, int maxValue, int value = 1) {
        host = std::make_unique<Host>(minValue, maxValue, value);
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, so no row sees the
    // text, focus or length limit of the one before.
    void cleanup() { host.reset(); }

    // A maxLength of 0 means that no limit is set. The rows separate three results: the text left
    // in the field, the number read from it, and how many keys were refused.
    void typedTextAfterLeaving_data() {
        QTest::addColumn<int>("minValue");
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("beeps");
        const QString dec = Decimal();
        // name                                   min max len typed          shown after leaving  read beeps
        QTest::newRow("in range stays") << 1 << 3 << 0 << "2" << "2" << 2 << 0;
        // A whole number outside the range is replaced by the nearer bound on leaving: 7 in 1..3
        // becomes 3, and 0 becomes 1.
        QTest::newRow("above range -> upper bound") << 1 << 3 << 0 << "7" << "3" << 3 << 0;
        QTest::newRow("below range -> lower bound") << 1 << 3 << 0 << "0" << "1" << 1 << 0;
        QTest::newRow("negative -> lower bound") << 1 << 4 << 0 << "-5" << "1" << 1 << 0;
        QTest::newRow("upper bound itself") << 1 << 4 << 0 << "4" << "4" << 4 << 0;
        // Text that is no whole number is treated differently from one out of range: it stays in
        // the field as typed, and only reading gives the lower bound.
        QTest::newRow("empty reads lower bound") << 1 << 4 << 0 << "" << "" << 1 << 0;
        QTest::newRow("lone minus reads lower bound") << 1 << 3 << 0 << "-" << "-" << 1 << 0;
        QTest::newRow("lone plus reads lower bound") << 0 << 1 << 0 << "+" << "+" << 0 << 0;
        QTest::newRow("fraction reads lower bound") << 1 << 3 << 0 << "2" + dec + "5" << "2" + dec + "5" << 1 << 0;
        QTest::newRow("whole fraction still a fraction") << 1 << 3 << 0 << "3" + dec + "0" << "3" + dec + "0" << 1 << 0;
        QTest::newRow("double sign is no number") << 1 << 3 << 0 << "--2" << "--2" << 1 << 0;
        QTest::newRow("trailing sign is no number") << 1 << 3 << 0 << "2-" << "2-" << 1 << 0;
        QTest::newRow("plus sign is a number") << 1 << 3 << 0 << "+3" << "+3" << 3 << 0;
        // -0 counts as 0. In 0..1 that is in range, so the typed text stays; in 1..3 it is below,
        // so the text turns into 1.
        QTest::newRow("minus zero in 0..1 is zero") << 0 << 1 << 0 << "-0" << "-0" << 0 << 0;
        QTest::newRow("minus zero in 1..3 is below") << 1 << 3 << 0 << "-0" << "1" << 1 << 0;
        // The text is rewritten only when its number is out of range: 002 is 2 and keeps its
        // zeros, while 007 is 7 and becomes 4.
        QTest::newRow("leading zeros in range") << 1 << 4 << 0 << "002" << "002" << 2 << 0;
        QTest::newRow("leading zeros above range") << 1 << 4 << 0 << "007" << "4" << 4 << 0;
        // Thirty digits fit no built-in integer type, yet the sign alone still decides the bound:
        // 3 without a minus, 1 with one.
        QTest::newRow("too long for any integer") << 1 << 3 << 0 << "123456789012345678901234567890" << "3" << 3 << 0;
        QTest::newRow("too long and negative") << 1 << 3 << 0 << "-123456789012345678901234567890" << "1" << 1 << 0;
        QTest::newRow("letter refused") << 1 << 3 << 0 << "2a" << "2" << 2 << 1;
        QTest::newRow("space refused") << 1 << 3 << 0 << " 3" << "3" << 3 << 1;
        QTest::newRow("symbols and letters refused") << 1 << 4 << 0 << "4#e*" << "4" << 4 << 3;
        // The 0 of "10" is dropped by the length limit, which is no refusal: the beep count stays
        // 0.
        QTest::newRow("one character at most") << 0 << 1 << 1 << "10" << "1" << 1 << 0;
        QTest::newRow("one character, above range") << 0 << 1 << 1 << "9" << "1" << 1 << 0;
    }
    void typedTextAfterLeaving() {
        QFETCH(int, minValue);
        QFETCH(int, maxValue);
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        Start(minValue, maxValue);
        if (maxLength) host->spin->SetMaxLength(maxLength);
        // No count can be -1, and TypeAndLeave leaves the variable untouched when it gives up
        // early.
        int refused = -1;
        QVERIFY(TypeAndLeave(typed, &refused));
        QTEST(host->spin->Text(), "shown");
        QTEST(host->spin->Value(), "read");
        QTEST(refused, "beeps");
        QTEST(host->spin->Text(), "shown");  // reading leaves the text as it is
    }

    void refusedKeysBeepAndChangeNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        // Enter and the editing keys below all carry control characters as text, but only Enter is
        // refused, so the field cannot judge by the text's being printable alone.
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << true;
        QTest::newRow("letter") << int(Qt::Key_X) << "x" << true;
        QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("umlaut") << int(Qt::Key_Udiaeresis) << "ü" << true;
        // Whichever of point and comma the system does not use must be refused, so that only one
        // separator can be typed.
        QTest::newRow("the other separator") << int(Qt::Key_Semicolon) << (Decimal() == "," ? "." : ",") << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << false;
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << false;
    }
    void refusedKeysBeepAndChangeNothing() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        Start(1, 3, 2);
        QLineEdit* editor = host->spin->Editor();
        host->spin->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return editor->hasFocus(); }));
        QSignalSpy beeps(host->spin, &SpinEdit::KeyRefused);
        // The events are built by hand to pair key code and text freely, for instance for an
        // umlaut. sendEvent delivers them at once, so the count can be read without waiting.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
        // Press and release together give one beep, so the release must not be counted as a second
        // refusal.
        QCOMPARE(beeps.count(), refused ? 1 : 0);
        // The accepted editing keys may change the text, so only the refused rows require the
        // start value 2 to stand.
        if (refused) QCOMPARE(editor->text(), QString("2"));
    }

    void controlKeysEdit() {
        Start(1, 4, 1);
        QLineEdit* editor = host->spin->Editor();
        host->spin->setFocus();
        QSignalSpy beeps(host->spin, &SpinEdit::KeyRefused);
        // 123 is far above the upper bound 4 and still stands, because the range is applied on
        // leaving the field and not during typing.
        QTest::keyClicks(editor, "23");        // after the start text: "123"
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->text(), QString("12"));
        QTest::keyClick(editor, Qt::Key_Home);
        // With the caret at the start, Delete takes the 1 out of "12" and leaves "2".
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), QString("2"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);  // select all, then type over it
        QTest::keyClicks(editor, "3");
        QCOMPARE(editor->text(), QString("3"));
        QCOMPARE(beeps.count(), 0);
    }

    void pastingTakesOnlyNumberCharacters_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "3" << "3";
        // Pasting checks the characters and not the range: -12 is below 1 and is still shown while
        // the focus stays.
        QTest::newRow("sign and digits") << "-12" << "-12";
        QTest::newRow("letters refused as a whole") << "abc" << "";
        // A paste is taken whole or not at all: the 2 is not rescued from the text before the line
        // break.
        QTest::newRow("digits with a line break refused") << "2\n" << "";
        QTest::newRow("digits with letters refused") << "1x2" << "";
    }
    void pastingTakesOnlyNumberCharacters() {
        QFETCH(QString, clipboard);
        Start(1, 3);
        QLineEdit* editor = host->spin->Editor();
        // The start value has to go first, so that a refused paste shows as an empty field.
        editor->clear();
        host->spin->setFocus();
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTEST(editor->text(), "shown");
    }

    void stepping_data() {
        QTest::addColumn<int>("minValue");
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("withButtons");
        QTest::addColumn<int>("steps");  // positive: up, negative: down
        QTest::addColumn<QString>("shown");
        QTest::newRow("up key once") << 1 << 3 << "1" << false << 1 << "2";
        // Five steps from 1 run 2, 3, 3, 3, 3: a step at the bound does nothing and does not wrap
        // round.
        QTest::newRow("up key stops at the top") << 1 << 3 << "1" << false << 5 << "3";
        QTest::newRow("down key stops at the bottom") << 1 << 3 << "2" << false << -3 << "1";
        QTest::newRow("distance up to 4") << 1 << 4 << "1" << false << 3 << "4";
        QTest::newRow("direction down to 0") << 0 << 1 << "1" << false << -2 << "0";
        QTest::newRow("empty counts as lower bound") << 1 << 3 << "" << false << 1 << "2";
        QTest::newRow("fraction counts as lower bound") << 1 << 3 << "2" + Decimal() + "5" << false << 1 << "2";
        // The step comes first and the bound after it: 7 - 1 = 6 becomes 3. Clamping first would
        // give 3 - 1 = 2. In the next row -4 + 1 = -3 becomes 1 in the same way.
        QTest::newRow("down from above the range") << 1 << 3 << "7" << false << -1 << "3";
        QTest::newRow("up from below the range") << 1 << 3 << "-4" << false << 1 << "1";
        QTest::newRow("up button") << 1 << 3 << "1" << true << 1 << "2";
        QTest::newRow("up button stops at the top") << 1 << 3 << "2" << true << 4 << "3";
        QTest::newRow("down button stops at the bottom") << 0 << 1 << "1" << true << -3 << "0";
    }
    void stepping() {
        QFETCH(int, minValue);
        QFETCH(int, maxValue);
        QFETCH(QString, start);
        QFETCH(bool, withButtons);
        QFETCH(int, steps);
        Start(minValue, maxValue);
        QLineEdit* editor = host->spin->Editor();
        // The start text is put in where the focus already is, so no focus change clamps it first.
        QWidget* focus = withButtons ? static_cast<QWidget*>(host->next) : host->spin;
        focus->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return focus->hasFocus(); }));
        editor->setText(start);
        // The sign of steps picks the direction and its size the number of presses, so -3 is three
        // presses down.
        for (int i = 0; i < std::abs(steps); ++i) {
            if (withButtons)
                QTest::mouseClick(steps > 0 ? host->spin->UpButton() : host->spin->DownButton(), Qt::LeftButton);
            else
                QTest::keyClick(editor, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        QTEST(editor->text(), "shown");
        // A click on a button brings the caret into the field.
        QVERIFY(editor->hasFocus());
    }

    void buttonsSitAtTheRightEdge() {
        Start(1, 3);
        const QRect field = host->spin->rect();
        QCOMPARE(field.size(), QSize(121, 22));
        const QRect up = host->spin->UpButton()->geometry();
        const QRect down = host->spin->DownButton()->geometry();
        QVERIFY(field.right() - up.right() <= 3);
        QCOMPARE(up.left(), down.left());
        // QRect's bottom is the last row inside the rectangle, so "less than" means that the two
        // buttons share no pixel row.
        QVERIFY(up.bottom() < down.top());
        QVERIFY(up.width() < 25);
        // With NoFocus a click never gives the focus to the button itself, so stepping by mouse
        // can leave the caret in the text.
        QCOMPARE(host->spin->UpButton()->focusPolicy(), Qt::NoFocus);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(TestSpinEdit)
#include "tst_spin_edit.moc"
