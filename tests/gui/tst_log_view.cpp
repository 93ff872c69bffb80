// The event log field on its own, beside the plain text field it stands in for: the same picture
// (frame, rows, scroll bar, selection) at every scroll position, the same text and caret after the
// same keys, untouched lines kept as codes, the menu, and what a screen reader reads of it.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <memory>

#include "core/log_text.h"
#include "core/turn_list.h"
#include "ui/fonts.h"
#include "ui/log_view.h"

namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// The log as the window has it after a session: its first two lines, scrambles' turns,
// undone steps' longer lines that wrap, a line a user typed, empty lines.
void FillSession(LogText& text, int turns) {
    text.setPlainText(u"Ereignis Log:\n");
    std::vector<Turn> made;
    for (int k = 0; k < turns; ++k) made.push_back(Turn{k % 3 + 1, k / 3 % 3 + 1, k % 4 + 1, static_cast<std::uint8_t>(k / 7 % 2)});
    text.appendTurnLines(TurnList(std::span(made).first(static_cast<std::size_t>(turns / 2))).range());
    text.appendLineUtf8("Rückgängig: Drehe: Dimension: 1  Spalte: 3  Drehweite: 1  links rum");
    text.appendLineUtf8("Würfel gelöscht");
    text.appendLine(u"");
    text.appendLineUtf8("Ein langer Satz, den jemand ins Log geschrieben hat, mit Umlauten wie ä, ö und ü, der über mehrere Zeilen geht.");
    text.appendTurnLines(TurnList(std::span(made).subspan(static_cast<std::size_t>(turns / 2))).range());
    text.appendLineUtf8("Rückgängig: Verdrehen Level 3 (30 Drehungen)");
}

// The field and a plain text field as the memo was, side by side with the same text.
struct Pair {
    LogText text;  // outlives the field that reads it
    QWidget window;
    LogView* view;
    QPlainTextEdit* plain;

    explicit Pair(int turns) {
        window.setFont(WindowsFont("MS Sans Serif", 11));
        window.resize(700, 160);
        FillSession(text, turns);
        view = new LogView(text, &window);
        view->setGeometry(0, 0, 338, 146);
        plain = new QPlainTextEdit(&window);
        plain->setGeometry(350, 0, 338, 146);
        plain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain->setPlainText(Q(text.toPlainText()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->linesAppended(0);
        layOutPlain();
    }
    // The plain field counts a block it has not laid out as one row: every block laid out.
    void layOutPlain() {
        QTextDocument* doc = plain->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) doc->documentLayout()->blockBoundingRect(b);
        QCoreApplication::processEvents();
    }
    void scrollTo(int value) {
        view->verticalScrollBar()->setValue(value);
        plain->verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }
    void select(int anchor, int position) {
        view->setSelection(anchor, position);
        QTextCursor c(plain->document());
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        plain->setTextCursor(c);
    }
};

}  // namespace

class TestLogView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Frame, rows, the scroll bar and a selection: the plain field's picture, pixel for pixel,
    // at the top, at the end and scrolled into a wrapped line.
    void looksLikeThePlainField_data() {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("selected");
        for (const int turns : {0, 3, 30, 300})
            for (const char* at : {"top", "end", "into a wrapped line", "a wrapped line's first row"})
                for (const bool selected : {false, true})
                    QTest::addRow("%d turns, %s%s", turns, at, selected ? ", a selection" : "") << turns << QString(at) << selected;
    }
    void looksLikeThePlainField() {
        QFETCH(int, turns);
        QFETCH(QString, at);
        QFETCH(bool, selected);
        Pair pair(turns);
        QScrollBar* bar = pair.view->verticalScrollBar();
        QCOMPARE(bar->maximum(), pair.plain->verticalScrollBar()->maximum());
        QCOMPARE(bar->pageStep(), pair.plain->verticalScrollBar()->pageStep());
        QCOMPARE(pair.view->rowCount(), pair.plain->document()->lineCount());
        // The long typed line: its second row, or its first.
        const std::size_t typed = 2 + static_cast<std::size_t>(turns / 2) + 3;
        const int value = at == "top" ? 0 : at == "end" ? bar->maximum() : static_cast<int>(pair.text.firstRowOf(typed)) + (at == "into a wrapped line" ? 1 : 0);
        if (selected) {
            // Across a line break, and to the end of a line with its break.
            const int from = static_cast<int>(pair.text.lineStart(typed) - 9);
            pair.select(from, static_cast<int>(pair.text.lineStart(typed + 1)));
        }
        pair.scrollTo(std::min(value, bar->maximum()));
        QCOMPARE(bar->value(), pair.plain->verticalScrollBar()->value());
        pair.view->clearFocus();
        pair.plain->clearFocus();
        QCoreApplication::processEvents();
        const QImage mine = pair.view->grab().toImage(), theirs = pair.plain->grab().toImage();
        if (mine != theirs) {
            mine.save(QDir::temp().filePath("log_view_mine.png"));
            theirs.save(QDir::temp().filePath("log_view_plain.png"));
        }
        QCOMPARE(mine, theirs);
    }

    // The same keys give the same text and caret as in the plain field; lines the keys do not
    // touch stay turns' codes.
    void keysEditAsInThePlainField_data() {
        QTest::addColumn<QString>("keys");  // letters typed; <X> a named key, <S-X> with Shift
        QTest::newRow("typing at the end") << "abc";
        QTest::newRow("enter and typing") << "<Enter>neue Zeile<Enter><Enter>x";
        QTest::newRow("backspace over a line break") << "<Home><Up><Home><Backspace><Backspace>";
        QTest::newRow("delete at a line's end") << "<Up><End><Delete>z";
        QTest::newRow("a selection typed over") << "<Up><Up><S-Left><S-Left><S-Left><S-Up>Ü";
        QTest::newRow("a selection deleted") << "<S-Up><S-Up><S-Up><Delete>";
        QTest::newRow("up and down through wrapped rows") << "<Up><Up><Up><Up>1<Down><Down>2";
        QTest::newRow("home, typing, ctrl+end") << "<Up><Up><Home>x<C-End>y";
        QTest::newRow("start of the text") << "<C-Home><Delete><Delete>E";
        QTest::newRow("left and right over umlauts") << "<Up><Up><Up><Home><Right><Right><Right><Right><Right><Right><Right><Right>|";
    }
    void keysEditAsInThePlainField() {
        QFETCH(QString, keys);
        Pair pair(60);
        const std::size_t lines = pair.text.lineCount();
        for (QWidget* field : {static_cast<QWidget*>(pair.view), static_cast<QWidget*>(pair.plain)}) {
            pair.window.activateWindow();
            field->setFocus();
            if (field == pair.view) pair.view->setSelection(pair.view->characterCount(), pair.view->characterCount());
            else pair.plain->moveCursor(QTextCursor::End);
            for (qsizetype i = 0; i < keys.size();) {
                if (keys[i] != '<') {
                    QTest::keyClicks(field, keys.mid(i, 1));
                    ++i;
                    continue;
                }
                const qsizetype close = keys.indexOf('>', i);
                QString name = keys.mid(i + 1, close - i - 1);
                i = close + 1;
                Qt::KeyboardModifiers mods;
                if (name.startsWith("S-")) mods = Qt::ShiftModifier, name = name.mid(2);
                if (name.startsWith("C-")) mods = Qt::ControlModifier, name = name.mid(2);
                const QHash<QString, Qt::Key> named{{"Enter", Qt::Key_Return}, {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete},
                                                    {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
                                                    {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"PageUp", Qt::Key_PageUp}};
                QVERIFY2(named.contains(name), qPrintable(name));
                QTest::keyClick(field, named[name], mods);
            }
        }
        QCOMPARE(pair.view->toPlainText(), pair.plain->toPlainText());
        QCOMPARE(pair.view->cursorPosition(), pair.plain->textCursor().position());
        QCOMPARE(pair.view->anchorPosition(), pair.plain->textCursor().anchor());
        // The first turns' lines were not touched: still one byte each.
        for (std::size_t k = 3; k < 20; ++k) QVERIFY2(pair.text.isCoded(k), qPrintable(QString::number(k)));
        QVERIFY(pair.text.lineCount() >= lines - 3);
    }

    // A paste comes in as lines, whatever line breaks it has; cut and copy go to the clipboard.
    void pasteCutAndCopy() {
        Pair pair(10);
        LogView* v = pair.view;
        v->setFocus();
        QGuiApplication::clipboard()->setText("eins\r\nzwei\rdrei");
        v->setSelection(v->characterCount(), v->characterCount());
        QTest::keyClick(v, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(v->toPlainText().endsWith("(30 Drehungen)eins\nzwei\ndrei"));
        v->setSelection(v->characterCount() - 4, v->characterCount());
        QTest::keyClick(v, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("drei"));
        QVERIFY(v->toPlainText().endsWith("zwei\n"));
        std::unique_ptr<QMenu> menu(v->createContextMenu());
        QStringList names;
        for (QAction* a : menu->actions()) names << a->objectName();
        QCOMPARE(names, (QStringList{"edit-cut", "edit-copy", "edit-paste", "edit-delete", "", "select-all"}));
        menu->findChild<QAction*>("select-all")->trigger();
        QCOMPARE(v->selectedText(), v->toPlainText());
        // Text dropped on the first line goes in where it falls.
        QMimeData dropped;
        dropped.setText("fallen\r\n");
        // just inside the left edge of the fourth character, so it goes in before it
        const QPointF onFirstLine(v->characterRect(3).left() + 1, v->characterRect(3).center().y());
        QDragEnterEvent enter(onFirstLine.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QCoreApplication::sendEvent(v->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(onFirstLine, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QCoreApplication::sendEvent(v->viewport(), &drop);
        QVERIFY2(v->toPlainText().startsWith("Erefallen\nignis Log:\n"), qPrintable(v->toPlainText().left(30)));
    }

    // A screen reader reads rows as they show, and can edit the text.
    void screenReaderReadsRowsAndEdits() {
        Pair pair(30);
        LogView* v = pair.view;
        v->setAccessibleName("Ereignis Log");
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QCOMPARE(a->text(QAccessible::Name), QString("Ereignis Log"));
        QVERIFY(a->state().editable && a->state().multiLine && !a->state().readOnly);
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), v->characterCount());
        QCOMPARE(text->text(0, -1), v->toPlainText());
        int start = -1, end = -1;
        const int third = static_cast<int>(pair.text.lineStart(2));
        QCOMPARE(text->textAtOffset(third + 3, QAccessible::LineBoundary, &start, &end), Q(pair.text.line(2)) + "\n");
        QCOMPARE(start, third);
        QCOMPARE(text->textBeforeOffset(third + 3, QAccessible::LineBoundary, &start, &end), QString("\n"));
        QCOMPARE(text->textAfterOffset(third + 3, QAccessible::LineBoundary, &start, &end), Q(pair.text.line(3)) + "\n");
        // the long typed line reads row by row, as a plain field shows it
        const int typed = static_cast<int>(pair.text.lineStart(2 + 15 + 3));
        const QString firstRow = text->textAtOffset(typed, QAccessible::LineBoundary, &start, &end);
        QVERIFY(firstRow.startsWith("Ein langer Satz") && !firstRow.endsWith("\n"));
        QVERIFY(Q(pair.text.line(2 + 15 + 3)).startsWith(firstRow));
        // a word and a character, found in their line alone
        QCOMPARE(text->textAtOffset(third + 1, QAccessible::WordBoundary, &start, &end), QString("Drehe"));
        QCOMPARE(std::pair(start, end), std::pair(third, third + 5));
        QCOMPARE(text->textAfterOffset(third + 1, QAccessible::WordBoundary, &start, &end), QString(":"));
        QCOMPARE(text->textBeforeOffset(third + 5, QAccessible::WordBoundary, &start, &end), QString("Drehe"));  // before the colon
        QCOMPARE(text->textAtOffset(third + 2, QAccessible::CharBoundary, &start, &end), QString("e"));
        QCOMPARE(text->textAtOffset(third + 2, QAccessible::ParagraphBoundary, &start, &end), Q(pair.text.line(2)) + "\n");
        QAccessibleEditableTextInterface* edit = a->editableTextInterface();
        QVERIFY(edit);
        edit->insertText(0, "Neu: ");
        QVERIFY(v->toPlainText().startsWith("Neu: Ereignis Log:\n"));
        edit->deleteText(0, 5);
        QVERIFY(v->toPlainText().startsWith("Ereignis Log:\n"));
    }

    // Lines added while it shows its end keep it at its end; while the user reads further up, they stay put.
    void appendedLinesFollowTheEndOnly() {
        Pair pair(300);
        LogView* v = pair.view;
        QScrollBar* bar = v->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        const std::int64_t size = pair.text.size();
        pair.text.appendTurnLines(TurnList(std::vector<Turn>(30, Turn{1, 1, 1, 1})).range());
        v->linesAppended(size);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(5);
        const std::int64_t more = pair.text.size();
        pair.text.appendTurnLines(TurnList(std::vector<Turn>(30, Turn{1, 1, 1, 1})).range());
        v->linesAppended(more);
        QCOMPARE(bar->value(), 5);
    }
};

QTEST_MAIN(TestLogView)
#include "tst_log_view.moc"
