// The move history field on its own: lines as a plain text field breaks them, caret and selection by
// keys and mouse, its menu, what a screen reader reads of it, and the scroll bar that keeps its picture.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <memory>
#include <string>

#include "ui/cached_scroll_bar.h"
#include "ui/fonts.h"
#include "ui/move_history_view.h"

namespace {

std::string Moves(int count) {
    static const char* const kMoves[] = {"R", "U'", "F2", "L", "D'", "B2", "M", "E'", "S2"};
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k) text += ' ';
        text += kMoves[k % 9];
    }
    return text;
}

// A field as the "Zugfolge" window has it, holding `text`.
struct Field {
    std::string text;
    QWidget window;
    MoveHistoryView* view;

    explicit Field(std::string moves) : text(std::move(moves)) {
        window.setFont(WindowsFont("MS Sans Serif", 11));
        window.resize(420, 200);
        view = new MoveHistoryView(text, &window);
        view->setGeometry(8, 8, 404, 112);
        view->setAccessibleName(QStringLiteral("Bisherige Züge"));
        view->textAppended(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void append(const std::string& more) {
        const std::size_t before = text.size();
        text += (text.empty() ? "" : " ") + more;
        view->textAppended(before);
    }
    void cutTo(std::size_t size) {
        const std::size_t before = text.size();
        text.resize(size);
        view->textCut(before, {});
    }
    QString line(int k) const { return view->textBetween(view->lineStart(k), view->lineStart(k + 1)); }
};

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

}  // namespace

class TestMoveHistoryView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lines are those a plain text field of the same font and width makes of
    // the text, and the same after the text grew and was cut back bit by bit.
    void linesAreAPlainFieldsLines() {
        Field field(Moves(40));
        for (int step = 0; step < 6; ++step) field.append(Moves(37 + 11 * step));
        field.cutTo(field.text.rfind(' ', field.text.size() / 2));
        field.append(Moves(5));
        QPlainTextEdit reference(&field.window);
        reference.setGeometry(field.view->geometry());
        reference.setReadOnly(true);
        reference.setPlainText(field.view->toPlainText());
        reference.show();
        QCoreApplication::processEvents();
        const QTextLayout* layout = reference.document()->firstBlock().layout();
        QCOMPARE(field.view->lineCount(), layout->lineCount());
        for (int k = 0; k < layout->lineCount(); ++k) QCOMPARE(field.view->lineStart(k), layout->lineAt(k).textStart());
        QCOMPARE(field.view->verticalScrollBar()->isVisible(), reference.verticalScrollBar()->isVisible());
        // Cut back to what fits, the bar goes and the lines take the full width.
        field.cutTo(field.text.find(' ', 60));
        QCoreApplication::processEvents();
        reference.setPlainText(field.view->toPlainText());
        QCoreApplication::processEvents();
        QCOMPARE(field.view->verticalScrollBar()->isVisible(), false);
        QCOMPARE(field.view->lineCount(), reference.document()->firstBlock().layout()->lineCount());
        field.view->clearFocus();  // both without a caret
        QCOMPARE(field.view->viewport()->grab().toImage(), reference.viewport()->grab().toImage());
    }

    // Given its text before it first shows (when its width is not yet known), it opens at its end.
    void opensAtItsEnd() {
        Field field(Moves(3000));
        QScrollBar* bar = field.view->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(field.view->firstVisibleLine() + field.view->visibleLineCount(), field.view->lineCount());
    }

    void keysMoveTheCaretAndSelect_data() {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<int>("anchor");  // -1: the same as the caret
        QTest::addColumn<QString>("at");  // the caret's position, named
        using K = QKeyCombination;
        const auto shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("right") << QList<K>{K(Qt::Key_Right), K(Qt::Key_Right)} << -1 << "2";
        QTest::newRow("left at the start") << QList<K>{K(Qt::Key_Left)} << -1 << "0";
        QTest::newRow("shift+right selects") << QList<K>{K(shift, Qt::Key_Right), K(shift, Qt::Key_Right)} << 0 << "2";
        QTest::newRow("right ends a selection at its end") << QList<K>{K(shift, Qt::Key_Right), K(shift, Qt::Key_Right), K(Qt::Key_Right)} << -1 << "2";
        QTest::newRow("ctrl+right: the next move") << QList<K>{K(ctrl, Qt::Key_Right), K(ctrl, Qt::Key_Right)} << -1 << "5";
        QTest::newRow("ctrl+shift+right selects moves") << QList<K>{K(ctrl | shift, Qt::Key_Right)} << 0 << "2";
        QTest::newRow("ctrl+left back to the move's start") << QList<K>{K(ctrl, Qt::Key_End), K(ctrl, Qt::Key_Left)} << -1 << "last move";
        QTest::newRow("end of the first line") << QList<K>{K(Qt::Key_End)} << -1 << "end of line 0";
        QTest::newRow("home after end") << QList<K>{K(Qt::Key_End), K(Qt::Key_Home)} << -1 << "0";
        QTest::newRow("down: the next line") << QList<K>{K(Qt::Key_Down)} << -1 << "start of line 1";
        QTest::newRow("down and up") << QList<K>{K(Qt::Key_Down), K(Qt::Key_Up)} << -1 << "0";
        QTest::newRow("up on the first line: its start") << QList<K>{K(Qt::Key_Right), K(Qt::Key_Up)} << -1 << "0";
        QTest::newRow("ctrl+end") << QList<K>{K(ctrl, Qt::Key_End)} << -1 << "end";
        QTest::newRow("ctrl+shift+end selects all after the caret") << QList<K>{K(ctrl | shift, Qt::Key_End)} << 0 << "end";
        QTest::newRow("page down: a page of lines") << QList<K>{K(Qt::Key_PageDown)} << -1 << "start of a page down";
    }
    void keysMoveTheCaretAndSelect() {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(int, anchor);
        QFETCH(QString, at);
        Field field(Moves(400));  // "R U' F2 L ..."
        MoveHistoryView* v = field.view;
        v->setFocus();
        v->setSelection(0, 0);
        for (const QKeyCombination key : keys) QTest::keyClick(v, key.key(), key.keyboardModifiers());
        const int end = v->characterCount();
        const int expected = at == "end"                     ? end
                             : at == "last move"             ? static_cast<int>(field.text.rfind(' ')) + 1
                             : at == "end of line 0"         ? v->lineStart(1) - 1
                             : at == "start of line 1"       ? v->lineStart(1)
                             : at == "start of a page down"  ? v->lineStart(v->visibleLineCount())
                                                             : at.toInt();
        QCOMPARE(v->cursorPosition(), expected);
        QCOMPARE(v->anchorPosition(), anchor < 0 ? expected : anchor);
        if (at == "start of a page down") QCOMPARE(v->verticalScrollBar()->value(), v->visibleLineCount());
    }

    // Strg+C, Strg+A and the letters are the program's: the field takes none of them.
    void programKeysPassThrough() {
        Field field(Moves(20));
        field.view->setFocus();
        for (const auto& [key, mods] : {std::pair{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_R, Qt::NoModifier}}) {
            QKeyEvent override(QEvent::ShortcutOverride, key, mods);
            QCoreApplication::sendEvent(field.view, &override);
            QVERIFY(!override.isAccepted());
            QKeyEvent press(QEvent::KeyPress, key, mods);
            QCoreApplication::sendEvent(field.view, &press);
            QVERIFY(!press.isAccepted());
        }
        QVERIFY(!field.view->hasSelection());
    }

    void mouseSelectsCharactersMovesAndLines() {
        Field field(Moves(400));
        MoveHistoryView* v = field.view;
        QWidget* port = v->viewport();
        // Just inside a character's left edge: a click there puts the caret before it.
        const auto pointOf = [&](int position) {
            const QRectF r = v->characterRect(position);
            return QPoint(static_cast<int>(r.left()) + 1, static_cast<int>(r.center().y()));
        };
        // Line 0 holds "R U' F2 L ...": a click in the 'F' of "F2", a drag to the next line.
        QTest::mouseClick(port, Qt::LeftButton, {}, pointOf(5));
        QCOMPARE(v->cursorPosition(), 5);
        QVERIFY(!v->hasSelection());
        QTest::mousePress(port, Qt::LeftButton, {}, pointOf(5));
        QTest::mouseMove(port, pointOf(v->lineStart(1) + 1));
        QTest::mouseRelease(port, Qt::LeftButton, {}, pointOf(v->lineStart(1) + 1));
        QCOMPARE(v->anchorPosition(), 5);
        QCOMPARE(v->cursorPosition(), v->lineStart(1) + 1);
        // Shift and a click extends it.
        QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, pointOf(9));
        QCOMPARE(v->selectedText(), field.view->textBetween(5, 9));
        // A double click takes the move, a third click the line.
        QTest::mouseDClick(port, Qt::LeftButton, {}, pointOf(6));
        QCOMPARE(v->selectedText(), QString("F2"));
        QTest::mousePress(port, Qt::LeftButton, {}, pointOf(6));
        QTest::mouseRelease(port, Qt::LeftButton, {}, pointOf(6));
        QCOMPARE(v->selectedText(), field.line(0));
        // A drag below the field scrolls it and selects on.
        QTest::mousePress(port, Qt::LeftButton, {}, pointOf(1));
        QTest::mouseMove(port, QPoint(20, port->height() + 10));
        QTRY_VERIFY(v->verticalScrollBar()->value() > 0);
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(20, port->height() + 10));
        QVERIFY(v->cursorPosition() > v->lineStart(v->visibleLineCount()));
        QCOMPARE(v->anchorPosition(), 1);
    }

    void menuCopiesAndSelectsAll() {
        Field field(Moves(30));
        std::unique_ptr<QMenu> menu(field.view->createContextMenu());
        QAction* copy = menu->findChild<QAction*>("edit-copy");
        QAction* all = menu->findChild<QAction*>("select-all");
        QVERIFY(copy && all);
        QVERIFY(!copy->isEnabled());  // nothing selected yet
        for (QAction* a : menu->actions()) QVERIFY2(!a->text().contains("Ctrl") && !a->text().contains("Strg"), qPrintable(a->text()));
        all->trigger();
        QCOMPARE(field.view->selectedText(), QString::fromStdString(field.text));
        menu.reset(field.view->createContextMenu());
        copy = menu->findChild<QAction*>("edit-copy");
        QVERIFY(copy->isEnabled());
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(field.text));
    }

    // A screen reader reads the lines as they show, a move as a word, and moves the caret.
    void screenReaderReadsLinesAndMoves() {
        Field field(Moves(2000));
        QAccessibleInterface* a = Accessible(field.view);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QCOMPARE(a->text(QAccessible::Name), QString("Bisherige Züge"));
        QVERIFY(a->state().readOnly && a->state().multiLine && a->state().focusable);
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), static_cast<int>(field.text.size()));
        QCOMPARE(text->text(0, 6), QString("R U' F"));
        int start = -1, end = -1;
        const int inLine1 = field.view->lineStart(1) + 2;
        QCOMPARE(text->textAtOffset(inLine1, QAccessible::LineBoundary, &start, &end), field.line(1));
        QCOMPARE(start, field.view->lineStart(1));
        QCOMPARE(text->textBeforeOffset(inLine1, QAccessible::LineBoundary, &start, &end), field.line(0));
        QCOMPARE(text->textAfterOffset(inLine1, QAccessible::LineBoundary, &start, &end), field.line(2));
        struct Word {
            int offset;
            const char *before, *at, *after;
        };
        // "R U' F2 L D' ...": offsets 0 R, 1 space, 2 U, 3 ', 4 space, 5 F
        for (const Word& w : {Word{0, "", "R ", "U' "}, Word{3, "R ", "U' ", "F2 "}, Word{4, "R ", "U' ", "F2 "}, Word{5, "U' ", "F2 ", "L "}}) {
            QCOMPARE(text->textBeforeOffset(w.offset, QAccessible::WordBoundary, &start, &end), QString(w.before));
            QCOMPARE(text->textAtOffset(w.offset, QAccessible::WordBoundary, &start, &end), QString(w.at));
            QCOMPARE(text->textAfterOffset(w.offset, QAccessible::WordBoundary, &start, &end), QString(w.after));
        }
        QCOMPARE(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QString("U"));
        // The caret and a selection set by the reader show in the field.
        text->setCursorPosition(field.view->lineStart(20));
        QCOMPARE(field.view->cursorPosition(), field.view->lineStart(20));
        QVERIFY(field.view->firstVisibleLine() <= 20 && 20 < field.view->firstVisibleLine() + field.view->visibleLineCount());
        text->setSelection(0, 2, 7);
        QCOMPARE(field.view->selectedText(), QString("U' F2"));
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(2, 7));
        // A point on the screen names the character under it; one outside the field, none.
        const int shown = field.view->lineStart(20) + 2;
        const QRect r = text->characterRect(shown);
        QCOMPARE(text->offsetAtPoint(r.topLeft() + QPoint(1, r.height() / 2)), shown);
        QCOMPARE(text->offsetAtPoint(text->characterRect(5).center()), -1);
    }

    // The cached bar draws what the style draws, and draws again only when its picture changes.
    void cachedBarLooksLikeAPlainBar() {
        QWidget window;
        auto* cached = new CachedScrollBar(Qt::Vertical, &window);
        auto* plain = new QScrollBar(Qt::Vertical, &window);
        cached->setGeometry(0, 0, 16, 110);
        plain->setGeometry(20, 0, 16, 110);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        struct State {
            int maximum, page, value;
            bool enabled;
        };
        for (const State s : {State{10, 6, 0, true}, State{10, 6, 5, true}, State{10, 6, 10, true}, State{100000, 6, 100000, true},
                              State{200000, 6, 200000, true}, State{0, 6, 0, true}, State{50, 6, 25, false}}) {
            for (QScrollBar* bar : {static_cast<QScrollBar*>(cached), plain}) {
                bar->setRange(0, s.maximum);
                bar->setPageStep(s.page);
                bar->setValue(s.value);
                bar->setEnabled(s.enabled);
            }
            QCOMPARE(cached->grab().toImage(), plain->grab().toImage());
        }
        // At its smallest slider and at the end, a longer range draws nothing new.
        cached->setEnabled(true);
        cached->setRange(0, 300000);
        cached->setValue(300000);
        cached->grab();
        const int drawn = cached->drawCount();
        cached->setRange(0, 300001);
        cached->setValue(300001);
        cached->grab();
        QCOMPARE(cached->drawCount(), drawn);
        cached->setValue(0);
        cached->grab();
        QCOMPARE(cached->drawCount(), drawn + 1);
    }
};

QTEST_MAIN(TestMoveHistoryView)
#include "tst_move_history_view.moc"
