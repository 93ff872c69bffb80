// The move history field: wrapping by summed character widths, drawing of the visible lines, selection, and what screen readers read of it.
#include "ui/move_history_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "ui/cached_scroll_bar.h"

namespace {

// Moves are separated by the plain space alone: a line feed or a tab counts as part of a word
// here, so neither wrapping nor word movement stops at one.
bool IsSpace(char c) { return c == ' '; }

}  // namespace

// The order of the last steps matters: wrapAll needs the character widths and line heights that
// measureFont fills in, and both it and the width calculation ask the scroll bar, which is
// therefore replaced first.
MoveHistoryView::MoveHistoryView(const std::string& text, QWidget* parent) : QAbstractScrollArea(parent), text_(text) {
    setVerticalScrollBar(new CachedScrollBar(Qt::Vertical, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // popup returns at once while the menu is still open, so the menu has to delete itself when it
    // closes. The point arrives in the viewport's coordinates, not those of the frame.
    connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu* menu = createContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(at));
    });
    installAccessibility();
    measureFont();
    wrapAll();
}

// ---- the text and its lines

QString MoveHistoryView::toPlainText() const { return textBetween(0, characterCount()); }

// Both ends are clamped, the end to no less than the start, so a reversed range such as 5 to 3
// gives an empty string. Latin-1 turns one byte into one QChar, which makes byte offsets in text_
// and positions in the returned strings the same numbers.
QString MoveHistoryView::textBetween(int start, int end) const {
    start = std::clamp(start, 0, characterCount());
    end = std::clamp(end, start, characterCount());
    return QString::fromLatin1(text_.data() + start, end - start);
}

// A line past the last one starts at the end of the text. That lets callers write lineStart(line +
// 1) for the end of a line without treating the last one apart.
int MoveHistoryView::lineStart(int line) const {
    if (line >= lineCount()) return characterCount();
    return static_cast<int>(lineStarts_[static_cast<std::size_t>(std::max(0, line))]);
}

int MoveHistoryView::lineEnd(int line) const {
    const int end = lineStart(line + 1);
    return end > lineStart(line) && line + 1 < lineCount() && IsSpace(text_[static_cast<std::size_t>(end - 1)]) ? end - 1 : end;
}

int MoveHistoryView::lineOf(int position) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::uint32_t>(std::max(0, position)));
    return static_cast<int>(after - lineStarts_.begin()) - 1;
}

void MoveHistoryView::measureFont() {
    // Without shaping the glyphs are the same for these letters, and found without a shaper run per line.
    QFont drawn = font();
    drawn.setStyleStrategy(QFont::StyleStrategy(drawn.styleStrategy() | QFont::PreferNoShaping));
    // A painter on the viewport begins with the viewport's font, so the text is drawn with the
    // same font that is measured below.
    viewport()->setFont(drawn);
    const QFontMetricsF metrics(drawn);
    // In 64ths of a pixel, as the text layout keeps them: exact, and summed without a float's latency.
    for (int c = 0; c < static_cast<int>(advance_.size()); ++c)
        advance_[static_cast<std::size_t>(c)] = c < 32 ? 0 : static_cast<std::int32_t>(std::lround(metrics.horizontalAdvance(QChar(c)) * 64));
    // As a plain text field sets its lines: each a whole number of pixels high, the
    // next one raised by a negative leading, so their boxes overlap by that much.
    lineHeight_ = std::max(1.0, std::ceil(metrics.height()));
    // A height of 15.2 with a leading of -1.5 gives boxes 16 high and a step of 15, so
    // neighbouring lines overlap by one pixel. The lower bound of 1 keeps later divisions by step_
    // away from zero.
    step_ = std::max(1.0, lineHeight_ + (metrics.leading() < 0 ? std::ceil(metrics.leading()) : 0));
    ascent_ = metrics.ascent();
}

// The cast and the mask keep the index within 0 to 127, whatever the byte and whether or not char
// is signed.
std::int32_t MoveHistoryView::advanceOf(char c) const { return advance_[static_cast<unsigned char>(c) & 127]; }

// The sum stays in whole 64ths and is divided once at the end, so long lines gather no rounding
// error. An empty or reversed range has width 0.
double MoveHistoryView::widthOf(int from, int to) const {
    std::int64_t width = 0;
    for (int i = from; i < to; ++i) width += advanceOf(text_[static_cast<std::size_t>(i)]);
    return static_cast<double>(width) / 64;
}

// Gives the text width for a state of the scroll bar that may not be the present one: the width a
// shown bar takes is added back, then taken off again if the bar is wanted. A viewport of 285
// beside a shown bar of 15 gives 300 without the bar and 285 with it, less the margins.
int MoveHistoryView::availableWidthFor(bool barShown) const {
    const int bar = verticalScrollBar()->sizeHint().width();
    const int shown = verticalScrollBar()->isVisibleTo(this) ? bar : 0;
    return viewport()->width() + shown - (barShown ? bar : 0) - 2 * kMargin;
}

// Keeps the starts of the lines up to and including `from` and breaks everything after that start
// again. The kept lines must have been broken at the present wrapWidth_, and lineStarts_ must hold
// at least one entry.
void MoveHistoryView::wrapFrom(int from) {
    from = std::clamp(from, 0, lineCount() - 1);
    lineStarts_.resize(static_cast<std::size_t>(from) + 1);
    // Widened before multiplying, to compare with x in the same 64ths of a pixel.
    const std::int64_t width = std::int64_t{wrapWidth_} * 64;
    const char* const s = text_.data();
    const std::size_t n = text_.size();
    const std::int32_t space = advance_[' '];
    std::size_t p = lineStarts_.back();
    std::int64_t x = 0;
    // Greedy, as a text layout breaks: a move goes on the line if it ends within the
    // width; the space after a line's last move belongs to that line.
    while (p < n) {
        // Each round takes one run of non-spaces and the single space after it; w leaves out the
        // space, so only the move itself has to fit.
        std::size_t q = p;
        std::int64_t w = 0;
        while (q < n && !IsSpace(s[q])) w += advanceOf(s[q++]);
        // With a width of 100, moves of 30 and spaces of 5, the third move ends exactly at 100 and
        // stays, its space runs on to 105, and the fourth move starts a new line. The test x > 0
        // leaves a move wider than the whole field on a line of its own instead of putting an
        // empty line before it.
        if (x > 0 && x + w > width) {
            lineStarts_.push_back(static_cast<std::uint32_t>(p));
            x = 0;
        }
        x += w;
        if (q < n) {
            x += space;
            ++q;
        }
        p = q;
    }
}

void MoveHistoryView::wrapAll() {
    // Broken at the width the scroll bar leaves first: a text that overflows keeps the
    // bar and is broken once; one that fits is broken again at the full width.
    QScrollBar* bar = verticalScrollBar();
    // isVisibleTo tells whether the bar would show together with the view, so the answer also
    // holds before the window is on screen.
    const bool barWas = bar->isVisibleTo(this);
    const bool atEnd = bar->value() >= bar->maximum();  // a field that showed its end shows it again
    // Starting from the single entry 0 gives even an empty text one line, which the clamps to
    // lineCount() - 1 elsewhere rely on.
    const auto wrapAt = [this](bool barShown) {
        lineStarts_.assign(1, 0);
        wrapWidth_ = availableWidthFor(barShown);
        wrapFrom(0);
    };
    wrapAt(true);
    const bool overflows = lineCount() > visibleLineCount();
    if (!overflows) wrapAt(false);
    if (overflows != barWas) {
        // Shown or hidden now, so the viewport takes its width before the lines are drawn.
        bar->setRange(0, overflows ? 1 : 0);
        // Setting the policy it already has makes a visible scroll area lay itself out at once, by
        // the range just set. wrapWidth_ already fits the new viewport width, so the resize this
        // causes need not wrap again.
        setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    }
    updateScrollBar();
    // Done after the range is set, since a scroll bar limits its value to its range.
    if (atEnd) bar->setValue(bar->maximum());
}

// With 151 pixels between the margins, boxes of 16 and a step of 15 this is (151 - 1 - 1) / 15 =
// 9.9, so 9 lines. A field too low for one line still counts one, which keeps paging and scrolling
// moving.
int MoveHistoryView::visibleLineCount() const {
    // As a plain text field counts them when it scrolls to its end: the lines that fit
    // between the margins, the last line's box and one pixel to spare.
    return std::max(1, static_cast<int>(std::floor((viewport()->height() - 2 * kMargin - 1 - (lineHeight_ - step_)) / step_)));
}

void MoveHistoryView::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int visible = visibleLineCount();
    bar->setSingleStep(1);
    bar->setPageStep(visible);
    bar->setRange(0, std::max(0, lineCount() - visible));
}

int MoveHistoryView::firstVisibleLine() const { return verticalScrollBar()->value(); }

double MoveHistoryView::lineTop(int line) const {
    // At the top the first line sits below the margin; scrolled, the line above the
    // first ends at the field's top edge, and its box overlaps the next line.
    const int top = firstVisibleLine();
    return top == 0 ? kMargin + line * step_ : (line - top) * step_ - (lineHeight_ - step_);
}

// To be called after the text has grown, with its size from before. The view goes to the end on
// every append, wherever it was scrolled to, while the selection stays as it is.
void MoveHistoryView::textAppended(std::size_t oldSize) {
    if (text_.size() == oldSize) return;
    const QScrollBar* bar = verticalScrollBar();
    // Greedy breaking looks only forward, so appended text leaves the earlier lines alone, and
    // breaking the last one again is enough. That holds while the bar is shown and the lines were
    // broken for it; otherwise the new text may bring the bar in, which wrapAll decides.
    if (bar->isVisibleTo(this) && wrapWidth_ == availableWidthFor(true)) {
        wrapFrom(lineCount() - 1);
        updateScrollBar();
    } else {
        wrapAll();
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent inserted(this, static_cast<int>(oldSize), textBetween(static_cast<int>(oldSize), characterCount()));
        QAccessible::updateAccessibility(&inserted);
    }
}

// To be called after the text has been shortened at its end. Line starts at or past the new end go
// first, because wrapFrom resumes at the last start left: starts 0, 6, 12 and a new size of 6
// leave just 0.
void MoveHistoryView::textCut(std::size_t oldSize, const QString& removed) {
    const int size = characterCount();
    while (lineStarts_.size() > 1 && lineStarts_.back() >= static_cast<std::uint32_t>(size)) lineStarts_.pop_back();
    if (verticalScrollBar()->isVisibleTo(this)) {
        wrapFrom(lineCount() - 1);
        if (lineCount() <= visibleLineCount()) wrapAll();  // it may fit without the bar now
        updateScrollBar();
    } else {
        wrapAll();
    }
    const int oldAnchor = anchor_, oldCursor = cursor_;
    // The selection may reach into the removed part; both ends are pulled back so that later reads
    // of text_ stay within it.
    anchor_ = std::min(anchor_, size);
    cursor_ = std::min(cursor_, size);
    viewport()->update();
    if (QAccessible::isActive() && !removed.isEmpty()) {
        // The removed piece stood at the end of the old text, so it began at the old size less its
        // own length.
        QAccessibleTextRemoveEvent gone(this, static_cast<int>(oldSize) - static_cast<int>(removed.size()), removed);
        QAccessible::updateAccessibility(&gone);
    }
    if (oldAnchor != anchor_ || oldCursor != cursor_) notifySelection(oldAnchor, oldCursor);
}

// ---- caret and selection

QString MoveHistoryView::selectedText() const {
    return textBetween(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
}

// Clicks, keys, the menu and screen readers all set the selection through here. Both ends are
// clamped, so callers may pass positions such as cursor_ - 1 at the start of the text. The anchor
// may lie after the cursor, and equal ends mean a bare caret. Restarting the blink shows the caret
// right after it moves.
void MoveHistoryView::setSelection(int anchor, int cursor) {
    const int oldAnchor = anchor_, oldCursor = cursor_;
    anchor_ = std::clamp(anchor, 0, characterCount());
    cursor_ = std::clamp(cursor, 0, characterCount());
    // A negative value means that no column is remembered; the next vertical move then takes the
    // caret's own x.
    goalX_ = -1;
    if (oldAnchor != anchor_ || oldCursor != cursor_) notifySelection(oldAnchor, oldCursor);
    restartBlink();
    viewport()->update();
}

void MoveHistoryView::selectAll() { setSelection(0, characterCount()); }

void MoveHistoryView::copySelection() const {
    if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

// Expects the members to hold the new ends already. The selection event is also sent when a
// selection has just vanished, so that a reader drops the old one; a bare caret that moves sends
// the cursor event alone.
void MoveHistoryView::notifySelection(int oldAnchor, int oldCursor) {
    if (!QAccessible::isActive()) return;
    if (anchor_ != cursor_ || oldAnchor != oldCursor) {
        QAccessibleTextSelectionEvent selected(this, std::min(anchor_, cursor_), std::max(anchor_, cursor_));
        selected.setCursorPosition(cursor_);
        QAccessible::updateAccessibility(&selected);
    }
    if (oldCursor != cursor_) {
        QAccessibleTextCursorEvent moved(this, cursor_);
        QAccessible::updateAccessibility(&moved);
    }
}

void MoveHistoryView::moveCursor(int position, bool keepAnchor) {
    const double goal = goalX_;
    setSelection(keepAnchor ? anchor_ : position, position);
    goalX_ = goal;
    // Uses cursor_, not `position`, because setSelection has clamped it.
    ensureVisible(cursor_);
}

void MoveHistoryView::ensureVisible(int position) {
    const int line = lineOf(position);
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + visibleLineCount())
        bar->setValue(line - visibleLineCount() + 1);
}

// Looks at the character before the position, so a start of a word stays where it is and the end
// of a word goes to its start: in "e4 e5", positions 2 and 0 both give 0, and 4 gives 3.
int MoveHistoryView::wordStart(int position) const {
    while (position > 0 && !IsSpace(text_[static_cast<std::size_t>(position - 1)])) --position;
    return position;
}

int MoveHistoryView::wordEnd(int position) const {
    while (position < characterCount() && !IsSpace(text_[static_cast<std::size_t>(position)])) ++position;
    return position;
}

// Steps back over spaces only. Callers follow it with wordStart to reach the move before a gap.
int MoveHistoryView::spacesStart(int position) const {
    while (position > 0 && IsSpace(text_[static_cast<std::size_t>(position - 1)])) --position;
    return position;
}

int MoveHistoryView::spacesEnd(int position) const {
    while (position < characterCount() && IsSpace(text_[static_cast<std::size_t>(position)])) ++position;
    return position;
}

// In viewport coordinates. At the end of the text there is no character, so the width is 0, but
// the place and height still serve the caret.
QRectF MoveHistoryView::characterRect(int position) const {
    position = std::clamp(position, 0, characterCount());
    const int line = lineOf(position);
    const double x = kMargin + widthOf(lineStart(line), position);
    const double w = position < characterCount() ? advanceOf(text_[static_cast<std::size_t>(position)]) / 64.0 : 0;
    return {x, lineTop(line), w, lineHeight_};
}

int MoveHistoryView::positionAt(QPointF point) const {
    const int top = firstVisibleLine();
    // floor, not a plain cast, so that a point above the lines gives a negative line; the clamp
    // then takes the nearest line there is.
    const int line = std::clamp(top + static_cast<int>(std::floor((point.y() - lineTop(top)) / step_)), 0, lineCount() - 1);
    const int start = lineStart(line), end = lineEnd(line);
    double x = kMargin;
    for (int i = start; i < end; ++i) {
        const double w = advanceOf(text_[static_cast<std::size_t>(i)]) / 64.0;
        // The left half of a character gives the position before it, the right half the one after.
        // Right of the line's last move the result is lineEnd, since the position after the space
        // would put the caret on the next line.
        if (point.x() < x + w / 2) return i;
        x += w;
    }
    return end;
}

// ---- drawing

void MoveHistoryView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPalette& colours = palette();
    const int selFrom = std::min(anchor_, cursor_), selTo = std::max(anchor_, cursor_);
    for (int line = std::max(firstVisibleLine(), 0); line < lineCount(); ++line) {
        const double top = lineTop(line);
        // QRect's bottom() is the last row inside the area, so the first row outside it is one
        // further.
        if (top >= area.bottom() + 1) break;
        if (top + lineHeight_ <= area.top()) continue;
        const int start = lineStart(line), end = lineEnd(line), next = lineStart(line + 1);
        const QString shown = textBetween(start, end);
        const QPointF origin(kMargin, top + ascent_);
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(origin, shown);
        // The selection over it: the highlight and its text, clipped to the selected part.
        const int a = std::max(selFrom, start), b = std::min(selTo, next);
        // The mark reaches to the next line's start, so a selected trailing space is highlighted
        // although `shown` leaves it out. The whole line is drawn again under the clip, which
        // keeps the letters exactly where the first drawing put them.
        if (a < b) {
            const QRectF mark(kMargin + widthOf(start, a), top, widthOf(a, b), lineHeight_);
            painter.save();
            painter.fillRect(mark, colours.color(QPalette::Highlight));
            painter.setClipRect(mark);
            painter.setPen(colours.color(QPalette::HighlightedText));
            painter.drawText(origin, shown);
            painter.restore();
        }
    }
    if (caretOn_ && hasFocus()) {
        const QRectF caret = characterRect(cursor_);
        painter.fillRect(QRectF(caret.x(), caret.y(), 1, caret.height()), colours.color(QPalette::Text));
    }
}

void MoveHistoryView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A change of height alone leaves the line breaks valid. The new range may still show or hide
    // the bar; that changes the viewport's width and leads back here to wrap.
    if (wrapWidth_ != viewport()->width() - 2 * kMargin)
        wrapAll();
    else
        updateScrollBar();
}

// Everything is repainted because the lines do not move by an even amount: leaving the top also
// drops the margin.
void MoveHistoryView::scrollContentsBy(int, int) { viewport()->update(); }

void MoveHistoryView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Measured first, as wrapping uses the new widths. measureFont sets the font on the
        // viewport and not on the view, so it does not raise this event again.
        measureFont();
        wrapAll();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

// ---- the caret's blinking

void MoveHistoryView::restartBlink() {
    // The flash time covers one whole cycle, on and off, so the timer runs at half of it: 1000 ms
    // toggles the caret every 500. A time below 2 means no blinking, and the caret then stays on
    // while the field has the focus.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    caretOn_ = hasFocus();
    if (hasFocus() && flash >= 2)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    viewport()->update();
}

void MoveHistoryView::focusInEvent(QFocusEvent* event) {
    restartBlink();
    QAbstractScrollArea::focusInEvent(event);
}

void MoveHistoryView::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    caretOn_ = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void MoveHistoryView::timerEvent(QTimerEvent* event) {
    // Three timers share this event and are told apart by their ids. The one for dragging repeats
    // while the mouse rests outside the field and sends no moves of its own, which is why the last
    // point is kept in lastDrag_.
    if (event->timerId() == blink_.timerId()) {
        caretOn_ = !caretOn_;
        viewport()->update();
    } else if (event->timerId() == dragScroll_.timerId()) {
        // Dragged above or below the lines: they scroll, and the selection follows.
        QScrollBar* bar = verticalScrollBar();
        if (lastDrag_.y() < 0)
            bar->setValue(bar->value() - 1);
        else if (lastDrag_.y() > viewport()->height())
            bar->setValue(bar->value() + 1);
        else
            dragScroll_.stop();
        extendDrag(lastDrag_);
    } else if (event->timerId() == tripleClick_.timerId()) {
        // The time for a third click has run out; the next press counts as a single click again.
        tripleClick_.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ---- mouse and keys

void MoveHistoryView::extendDrag(QPointF point) {
    const int at = positionAt(point);
    switch (dragUnit_) {
    case Unit::Character:
        setSelection(anchor_, at);
        break;
    case Unit::Word:
        if (at < dragOrigin_)
            setSelection(dragOriginEnd_, wordStart(at));
        else
            setSelection(dragOrigin_, std::max(dragOriginEnd_, wordEnd(at)));
        break;
    case Unit::Line: {
        const int line = lineOf(at);
        if (at < dragOrigin_)
            setSelection(dragOriginEnd_, lineStart(line));
        else
            setSelection(dragOrigin_, std::max(dragOriginEnd_, lineStart(line + 1)));
        break;
    }
    }
}

void MoveHistoryView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int at = positionAt(event->position());
    selecting_ = true;
    if (tripleClick_.isActive()) {
        // A third click selects the line, as in any text field.
        tripleClick_.stop();
        dragUnit_ = Unit::Line;
        const int line = lineOf(at);
        dragOrigin_ = lineStart(line);
        // The line's trailing space is included, as this is the start of the next line.
        dragOriginEnd_ = lineStart(line + 1);
        setSelection(dragOrigin_, dragOriginEnd_);
    } else {
        dragUnit_ = Unit::Character;
        // With Shift the old anchor stays and the selection is stretched or shrunk to the click.
        setSelection(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
    }
    event->accept();
}

void MoveHistoryView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const int at = positionAt(event->position());
    dragUnit_ = Unit::Word;
    selecting_ = true;
    // A double click on a space right after a move selects that move, since wordStart looks at the
    // character before the position.
    dragOrigin_ = wordStart(at);
    dragOriginEnd_ = wordEnd(at);
    setSelection(dragOrigin_, dragOriginEnd_);
    // A press before this runs out is the third click that mousePressEvent looks for.
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    event->accept();
}

void MoveHistoryView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    lastDrag_ = event->position();
    extendDrag(lastDrag_);
    if (lastDrag_.y() < 0 || lastDrag_.y() > viewport()->height()) {
        // Started only when idle: starting it again on every move would keep putting off the next
        // step while the mouse is in motion.
        if (!dragScroll_.isActive()) dragScroll_.start(50, this);
    } else {
        dragScroll_.stop();
        ensureVisible(cursor_);
    }
}

void MoveHistoryView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        dragScroll_.stop();
        // As in every X11 text field, a selection made with the mouse is the primary selection.
        if (hasSelection() && QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void MoveHistoryView::keyPressEvent(QKeyEvent* event) {
    const bool keep = event->modifiers() & Qt::ShiftModifier;
    const bool word = event->modifiers() & Qt::ControlModifier;
    const int line = lineOf(cursor_);
    // Vertical moves aim at the x kept in goalX_, so a short line on the way does not lose the
    // column. moveCursor goes through setSelection, which clears goalX_, so it is set again
    // afterwards.
    const auto toLine = [&](int target) {
        const double x = goalX_ >= 0 ? goalX_ : characterRect(cursor_).x();
        target = std::clamp(target, 0, lineCount() - 1);
        // The target is the present line only when clamping stopped it at an end of the text.
        // Otherwise the point is taken in the middle of the target line; lineTop and positionAt
        // count from the same first line, so this works for lines out of view too.
        const int to = target == line ? (target == 0 ? 0 : characterCount()) : positionAt({x, lineTop(target) + step_ / 2});
        moveCursor(to, keep);
        goalX_ = x;
    };
    switch (event->key()) {
    case Qt::Key_Left:
        // A plain Left with a selection drops it and goes to its left end without a further step.
        // With Ctrl it goes to the start of a move: in "e4 e5 Nf3" from 6 over the space to 5,
        // then to 3.
        if (!keep && hasSelection() && !word)
            moveCursor(std::min(anchor_, cursor_), false);
        else if (word)
            moveCursor(wordStart(spacesStart(cursor_)), keep);
        else
            moveCursor(cursor_ - 1, keep);
        break;
    case Qt::Key_Right:
        // Mirrors Left: a selection collapses to its right end, and Ctrl goes to the start of the
        // next move, from 3 to 5 and over the space to 6.
        if (!keep && hasSelection() && !word)
            moveCursor(std::max(anchor_, cursor_), false);
        else if (word)
            moveCursor(spacesEnd(wordEnd(cursor_)), keep);
        else
            moveCursor(cursor_ + 1, keep);
        break;
    case Qt::Key_Up:
        if (line == 0) moveCursor(0, keep); else toLine(line - 1);
        break;
    case Qt::Key_Down:
        if (line == lineCount() - 1) moveCursor(characterCount(), keep); else toLine(line + 1);
        break;
    case Qt::Key_PageUp:
        // The view is scrolled by a page first and the caret moved by as many lines after it, so
        // it keeps its height in the field where the text is long enough.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - visibleLineCount());
        toLine(line - visibleLineCount());
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + visibleLineCount());
        toLine(line + visibleLineCount());
        break;
    case Qt::Key_Home:
        moveCursor(word ? 0 : lineStart(line), keep);
        break;
    case Qt::Key_End:
        moveCursor(word ? characterCount() : lineEnd(line), keep);
        break;
    default:
        // Every other key, Strg+C and Strg+A too, is the program's.
        event->ignore();
        return;
    }
    event->accept();
}

QVariant MoveHistoryView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // characterRect is in viewport coordinates, while the input method expects those of the
    // widget.
    if (query == Qt::ImCursorRectangle) return characterRect(cursor_).translated(viewport()->pos()).toRect();
    return QAbstractScrollArea::inputMethodQuery(query);
}

// Whether the entries are enabled is settled here, by the selection and text of this moment, so a
// new menu is needed for each showing. The caller shows it and sees to its deletion.
QMenu* MoveHistoryView::createContextMenu() {
    // Qt's own words for them, so they read as in every other text field of the desktop.
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(hasSelection());
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    menu->addSeparator();
    QAction* all = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-select-all")), QCoreApplication::translate("QWidgetTextControl", "Select All"));
    all->setObjectName(QStringLiteral("select-all"));
    all->setEnabled(characterCount() > 0);
    connect(all, &QAction::triggered, this, [this] { selectAll(); });
    return menu;
}

// ---- what screen readers read

namespace {

// Presents the view to screen readers as a read-only text with at most one selection. It keeps no
// copy of the text or caret: each call asks the view, and changes go through the view's
// setSelection, so they are drawn and announced like those made with mouse or keys.
class HistoryText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HistoryText(MoveHistoryView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    MoveHistoryView* view() const { return static_cast<MoveHistoryView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Without this answer a reader would find just a plain widget and none of the text methods
        // below.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The role alone would announce a field one can type in.
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return view()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !view()->hasSelection()) return;
        *start = std::min(view()->anchorPosition(), view()->cursorPosition());
        *end = std::max(view()->anchorPosition(), view()->cursorPosition());
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    // The field holds one selection, so adding one replaces the present one.
    void addSelection(int start, int end) override { view()->setSelection(start, end); }
    void removeSelection(int index) override {
        // Collapses the selection to the caret, which stays where it is.
        if (index == 0) view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) view()->setSelection(start, end);
    }
    int cursorPosition() const override { return view()->cursorPosition(); }
    void setCursorPosition(int position) override {
        view()->setSelection(position, position);
        view()->ensureVisible(position);
    }
    QString text(int start, int end) const override { return view()->textBetween(start, end); }
    int characterCount() const override { return view()->characterCount(); }

    // Lines as the field shows them, and moves as words, read from the view's own
    // lines: the defaults would copy the whole history for every step of the caret.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (const auto piece = pieceAt(offset, type, -1)) return found(*piece, start, end);
        return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (const auto piece = pieceAt(offset, type, 0)) return found(*piece, start, end);
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (const auto piece = pieceAt(offset, type, 1)) return found(*piece, start, end);
        return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    }

    QRect characterRect(int offset) const override {
        // Rounded outwards, so the whole numbers still cover the character.
        const QRect r = view()->characterRect(offset).toAlignedRect();
        return {view()->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = view()->viewport()->mapFromGlobal(point);
        // Needed because positionAt takes the nearest character for a point anywhere, even one
        // outside the field.
        if (!view()->viewport()->rect().contains(at)) return -1;
        return view()->positionAt(at);
    }
    void scrollToSubstring(int start, int) override { view()->ensureVisible(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // A half-open range of the text; one with equal ends is empty and says that there is no such
    // piece.
    struct Piece {
        int start, end;
    };
    // The piece before (-1), at (0) or after (1) the offset. No value means that the kind of
    // boundary is not handled here and the caller falls back on Qt's default; an empty piece is an
    // answer in itself.
    std::optional<Piece> pieceAt(int offset, QAccessible::TextBoundaryType type, int step) const {
        const MoveHistoryView* v = view();
        const int count = v->characterCount();
        if (offset == -2) offset = v->cursorPosition();  // the caret, as the bridge asks for it
        // An offset equal to the count is allowed: it is the caret at the end of the text.
        if (offset < 0 || offset > count) return Piece{0, 0};
        if (type == QAccessible::LineBoundary) {
            const int line = v->lineOf(offset) + step;
            if (line < 0 || line >= v->lineCount()) return Piece{0, 0};
            return Piece{v->lineStart(line), v->lineStart(line + 1)};
        }
        if (type == QAccessible::WordBoundary) {
            // A move and the spaces after it.
            const auto wordFrom = [&](int from) { return Piece{from, v->spacesEnd(v->wordEnd(from))}; };
            int s = std::min(offset, count);
            // In "e4 e5 Nf3" offset 5, the space after e5, leads back to 3 and gives the piece 3
            // to 6. The end of the text is treated the same way and gives the last move.
            if (s == count || IsSpace(v->text()[static_cast<std::size_t>(s)])) s = v->spacesStart(s);  // in the spaces after a move: that move
            const Piece here = wordFrom(v->wordStart(s));
            if (step == 0) return here;
            // Pieces join without gaps, so the next one begins where this one ends: after 3 to 6
            // comes 6 to 9, and after that an empty piece at the end.
            if (step > 0) return here.end >= count ? Piece{count, count} : wordFrom(here.end);
            if (here.start == 0) return Piece{0, 0};
            // From 3 back over the space to 2, then to the start of that move at 0, which gives 0
            // to 3.
            return wordFrom(v->wordStart(v->spacesStart(here.start)));
        }
        if (type == QAccessible::CharBoundary) {
            const int at = offset + step;
            // At the end of the text there is a caret position but no character, so nothing is
            // returned for it.
            if (at < 0 || at >= count) return Piece{0, 0};
            return Piece{at, at + 1};
        }
        return std::nullopt;
    }
    QString found(Piece piece, int* start, int* end) const {
        *start = piece.start;
        *end = piece.end;
        return view()->textBetween(piece.start, piece.end);
    }
};

// Qt asks this for objects of every class; null leaves the others to the remaining factories and
// Qt's own.
QAccessibleInterface* HistoryFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("MoveHistoryView"))
        if (auto* view = qobject_cast<MoveHistoryView*>(object)) return new HistoryText(view);
    return nullptr;
}

}  // namespace

void MoveHistoryView::installAccessibility() {
    static std::once_flag installed;
    // The factory serves the whole program, so it is installed once however many views are made.
    std::call_once(installed, [] { QAccessible::installFactory(&HistoryFactory); });
}
