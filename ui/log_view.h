// An editable, wrapping text field over the event log's compact lines: it lays out and draws only the lines in view.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QTextOption>
#include <memory>

#include "core/log_text.h"

class QMenu;
class QTextLayout;

// A plain text field would keep every line as UTF-16 text in a block of its document
// (about 250 bytes a line). This one reads the log's own lines, a turn's line one byte,
// and lays out only those that show, with the same text layout the plain field uses, so
// it looks the same pixel for pixel: wrapped at its width, a vertical scroll bar that
// counts rows, the same margins. It is worked the same way too: caret, selection by
// keys and mouse, typing, Backspace and Delete, Enter, pasting and dropped text, its menu, the primary
// selection, and the text interface screen readers read and edit. A line the user edits
// is kept as its text; every other line stays as it was.
class LogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // As a plain text field's document: the text this far from the frame.
    static constexpr int kMargin = 4;

    LogView(LogText& text, QWidget* parent);
    ~LogView() override;

    // The lines it shows, as a text field names its text.
    LogText* document() { return &text_; }
    const LogText* document() const { return &text_; }

    // Lines were added at the end: a field that showed its end shows it again.
    void linesAppended(std::int64_t oldSize);

    QString toPlainText() const;
    // The whole text replaced, the caret at its end.
    void setPlainText(const QString& text);
    int characterCount() const;
    QString textBetween(int start, int end) const;
    bool isReadOnly() const { return false; }

    int cursorPosition() const { return static_cast<int>(cursor_); }
    int anchorPosition() const { return static_cast<int>(anchor_); }
    bool hasSelection() const { return anchor_ != cursor_; }
    QString selectedText() const;
    void setSelection(int anchor, int cursor);
    void selectAll();
    void copySelection() const;
    // Replaces the selection with `text` (typing, pasting), or inserts it at the caret.
    void insertText(const QString& text);
    void replaceText(int start, int end, const QString& text);
    void ensureVisible(int position);

    // Rows as they show, counted from the top of the text; the first row in view.
    int rowCount() const { return static_cast<int>(text_.rowCount()); }
    int firstVisibleRow() const;
    // The text of the row at `position`: its start and end (after its last character).
    std::pair<int, int> rowAround(int position) const;

    // In viewport coordinates: the box of the character at `position`, and the position a point falls on.
    QRectF characterRect(int position) const;
    int positionAt(QPointF point) const;

    // The menu the right button opens: Qt's own words, no keys the cube uses.
    QMenu* createContextMenu();

    static void installAccessibility();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    struct Where {
        std::size_t line;
        std::int64_t lineStart;
        double top;  // the line's top in viewport coordinates
    };
    void measureFont();
    int wrapWidth() const;
    // A laid-out line as the plain field lays out its block: rows `step_` apart.
    std::unique_ptr<QTextLayout> layoutOf(const QString& line) const;
    int rowsOf(std::u16string_view line) const;
    // The line at the top of the view and where it starts; then each next one.
    Where firstShown() const;
    double heightOf(std::size_t line) const;
    Where whereIs(std::size_t line) const;  // relative to the view, for lines near it
    void updateScrollBar();
    void remeasure();
    void moveCursor(std::int64_t position, bool keepAnchor);
    void restartBlink();
    void notifySelection(std::int64_t oldAnchor, std::int64_t oldCursor);
    void notifyRemoved(std::int64_t at, const QString& removed);
    void notifyInserted(std::int64_t at, const QString& inserted);
    void setPrimarySelection() const;
    void extendDrag(QPointF point);
    std::int64_t wordStart(std::int64_t position) const;
    std::int64_t wordEnd(std::int64_t position) const;
    std::int64_t previousCharacter(std::int64_t position) const;
    std::int64_t nextCharacter(std::int64_t position) const;
    void paste(QClipboard::Mode mode);

    LogText& text_;
    QTextOption option_;
    double lineHeight_ = 1, step_ = 1;
    int measuredWidth_ = -1;
    std::int64_t cursor_ = 0, anchor_ = 0;
    double goalX_ = -1;
    bool caretOn_ = false;
    bool selecting_ = false;
    enum class Unit { Character, Word, Line } dragUnit_ = Unit::Character;
    std::int64_t dragOrigin_ = 0, dragOriginEnd_ = 0;
    QBasicTimer blink_, dragScroll_, tripleClick_;
    QPointF lastDrag_;
};
