// A read-only, selectable text field for a long run of moves: it wraps the text itself and draws only the lines in view.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QMenu;

// The text is a string of ASCII moves parted by single spaces, owned by the caller, who
// says when it grew or was cut back. A text document would copy it, lay out every line it
// gains and shape its glyphs twice; here a line is found by summing character widths, and
// only the lines that show are drawn. It looks and is worked like a read-only plain text
// field: wrapped at spaces to its width, selectable by mouse and keyboard, with a caret.
class MoveHistoryView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // As a plain text field: the text this far from the frame.
    static constexpr int kMargin = 4;

    MoveHistoryView(const std::string& text, QWidget* parent);

    // The text gained characters at its end (it had `oldSize`), or was cut back.
    void textAppended(std::size_t oldSize);
    // The text was cut back from `oldSize` characters; `removed` is what went, for screen readers.
    void textCut(std::size_t oldSize, const QString& removed);

    // Screen readers read the field as a read-only text: its lines, its caret and selection.
    static void installAccessibility();

    QString toPlainText() const;
    std::string_view text() const { return text_; }
    int characterCount() const { return static_cast<int>(text_.size()); }
    QString textBetween(int start, int end) const;

    // Lines as they show: line k holds the characters [lineStart(k), lineStart(k + 1)),
    // its last one the space it breaks at; the text is their concatenation.
    int lineCount() const { return static_cast<int>(lineStarts_.size()); }
    int lineStart(int line) const;
    int lineEnd(int line) const;  // after its last character but the space it breaks at
    int lineOf(int position) const;
    int firstVisibleLine() const;
    // Lines that show whole at once.
    int visibleLineCount() const;

    // The caret and the selection (anchor to caret), as character positions.
    int cursorPosition() const { return cursor_; }
    int anchorPosition() const { return anchor_; }
    bool hasSelection() const { return anchor_ != cursor_; }
    QString selectedText() const;
    void setSelection(int anchor, int cursor);
    void selectAll();
    void copySelection() const;
    void ensureVisible(int position);
    // The ends of the move at or around `position` (moves are parted by spaces).
    int wordStart(int position) const;
    int wordEnd(int position) const;
    // `position` moved back, or on, past the spaces next to it.
    int spacesStart(int position) const;
    int spacesEnd(int position) const;

    // In viewport coordinates: the box of the character at `position`, and the position a point falls on.
    QRectF characterRect(int position) const;
    int positionAt(QPointF point) const;

    // The menu the right button opens: copying and selecting, no keys named (they are the cube's).
    QMenu* createContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void measureFont();
    std::int32_t advanceOf(char c) const;  // in 64ths of a pixel
    double widthOf(int from, int to) const;
    // Breaks the text into lines from line `from` on, at the width the lines have now.
    void wrapFrom(int from);
    // Wraps everything anew; shows the scroll bar if the lines overflow, so they are broken once.
    void wrapAll();
    void updateScrollBar();
    double lineTop(int line) const;
    void moveCursor(int position, bool keepAnchor);
    void restartBlink();
    int availableWidthFor(bool barShown) const;
    void notifySelection(int oldAnchor, int oldCursor);
    void extendDrag(QPointF point);

    const std::string& text_;
    std::vector<std::uint32_t> lineStarts_{0};
    std::array<std::int32_t, 128> advance_{};  // in 64ths of a pixel
    double lineHeight_ = 1, step_ = 1, ascent_ = 0;  // a line's box, the distance between lines
    int wrapWidth_ = 0;  // the width the lines were broken at
    int cursor_ = 0, anchor_ = 0;
    double goalX_ = -1;  // where up and down keep the caret
    bool caretOn_ = false;
    bool selecting_ = false;
    enum class Unit { Character, Word, Line } dragUnit_ = Unit::Character;
    int dragOrigin_ = 0, dragOriginEnd_ = 0;
    QBasicTimer blink_, dragScroll_, tripleClick_;
    QPointF lastDrag_;
};
