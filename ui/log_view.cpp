// The event log field: rows counted from the log's compact lines, the lines in view laid out and drawn
// as a plain text field draws its blocks, editing, selection, and what screen readers read of it.
#include "ui/log_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "ui/cached_scroll_bar.h"

namespace {

// The size goes along with the pointer, so a string with embedded zero characters comes over
// whole. The QString holds its own copy, and the source may change afterwards.
QString FromU16(const std::u16string& s) { return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size())); }
std::u16string ToU16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())); }

// Line breaks as the user means them, whatever the source wrote.
QString Normalised(QString text) {
    // Pairs go first: were lone carriage returns replaced before them, "a\r\nb" would become
    // "a\n\nb", two breaks for one. Each replacement is a single character, so afterwards one line
    // break counts as exactly one position.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    return text;
}

// Tabs and no-break spaces count as spaces too, since QChar::isSpace does. Punctuation does not,
// so for the word moves "a,b" is one word.
bool IsSpace(QChar c) { return c.isSpace(); }

// More than this many characters arrive at once only with a long sequence: screen readers are not sent them.
constexpr std::int64_t kLongestAnnounced = 1 << 20;

}  // namespace

// The view keeps a reference to the log and calls it even in its destructor, so the log must
// outlive the view. Positions are UTF-16 offsets into the whole text; the scroll bar's value is a
// row number counted over the whole log, and drawing, hit testing and caret moves start from these
// two.
LogView::LogView(LogText& text, QWidget* parent) : QAbstractScrollArea(parent), text_(text) {
    setVerticalScrollBar(new CachedScrollBar(Qt::Vertical, this));
    // A bar that is always there takes a constant width. If it came and went with the number of
    // rows, each change would alter the wrap width and with it the number of rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu* menu = createContextMenu();
        // A new menu is made for each request as a child of the field. Without this attribute the
        // closed ones would pile up until the field itself is destroyed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // A scroll area reports the request in the viewport's coordinates, not its own, so the
        // viewport does the mapping.
        menu->popup(viewport()->mapToGlobal(at));
    });
    // The plain field's document options: its tab stops and flags, wrapped at words or anywhere.
    option_ = QTextDocument().defaultTextOption();
    // A word wider than the field is broken inside, so no row runs past the right edge and no
    // horizontal bar is needed.
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    installAccessibility();
    // Has to come after option_ is filled in, because the sample row is laid out with it, and
    // before updateScrollBar, which works with the two heights found here.
    measureFont();
    // Rows are counted at the width it first shows with (its first resize), not at a
    // passing default width: a long log is read through once.
    updateScrollBar();
    // It opens at its end, where the newest lines are.
    cursor_ = anchor_ = text_.size();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// The function handed over in remeasure captures this view. The log lives on after it, so the
// function is taken back here; otherwise the next measuring would call into a destroyed object.
LogView::~LogView() { text_.setMeasure({}); }

// ---- layout

void LogView::measureFont() {
    // Two heights come from one sample row: lineHeight_ is a block of a single row, step_ the
    // distance from one row to the next within a block. With a row 15 high and a leading of -1.5,
    // ceil gives -1 and the step is 14. This must stay the same sum as in layoutOf, or computed
    // tops drift away from the drawn rows.
    const std::unique_ptr<QTextLayout> sample = layoutOf(QStringLiteral("X"));
    const QTextLine line = sample->lineAt(0);
    lineHeight_ = sample->boundingRect().height();
    step_ = line.height() + (line.leading() < 0 ? std::ceil(line.leading()) : 0);
}

// The room for text between the two side margins. Where the options ask for space for separators,
// the width of the return arrow is held back as well, so that the sign fits behind a full row.
int LogView::wrapWidth() const {
    int extra = 0;
    if (option_.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) extra = QFontMetrics(font()).horizontalAdvance(QChar(0x21B5));
    return viewport()->width() - 2 * kMargin - extra;
}

// Painting, hit testing, caret moves and row counting all lay a line out through here, so they
// agree on where it wraps. The layout is built anew on each call and belongs to the caller; a
// QTextLine taken from it refers into it and must not outlive it.
std::unique_ptr<QTextLayout> LogView::layoutOf(const QString& line) const {
    auto layout = std::make_unique<QTextLayout>(line, font());
    layout->setTextOption(option_);
    // Without the cache QTextLayout drops most of its shaping data after endLayout and would work
    // it out again for the drawing or cursor queries that follow.
    layout->setCacheEnabled(true);
    // Until remeasure has run there is no width to wrap at. The huge width then keeps each line on
    // one row, which is also how measureFont gets its sample in the constructor.
    const int width = measuredWidth_ > 0 ? wrapWidth() : INT_MAX / 2;
    layout->beginLayout();
    double height = 0;
    // As the plain field's document lays out a block: each row a whole number of
    // pixels high, the next raised by a negative leading.
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(width);
        // The left margin is part of the row's position, so x values from cursorToX already
        // include it and callers add just the vertical offset of the line.
        row.setPosition(QPointF(kMargin, height));
        height += row.height();
        if (row.leading() < 0) height += std::ceil(row.leading());
    }
    layout->endLayout();
    return layout;
}

// The measuring function given to the log. An empty line still takes up one row on the screen, and
// no layout is needed to know it; the max keeps the same lower limit for the others.
int LogView::rowsOf(std::u16string_view line) const {
    if (line.empty()) return 1;
    return std::max(1, layoutOf(QString(reinterpret_cast<const QChar*>(line.data()), static_cast<qsizetype>(line.size())))->lineCount());
}

void LogView::remeasure() {
    // Set before the measuring function is handed over: rowsOf goes through layoutOf, which does
    // not wrap while this is 0, so rows counted earlier would come out as one per line.
    measuredWidth_ = viewport()->width();
    text_.setMeasure([this](std::u16string_view line) { return rowsOf(line); });
    updateScrollBar();
}

// With a step of 14 and a line height of 15, a line of three rows is 2 * 14 + 15 = 43 high. The
// margin below the last line is not included; updateScrollBar adds it itself.
double LogView::heightOf(std::size_t line) const {
    // A block's box: its rows, the last one whole; the text's last block also has the margin below.
    return (text_.rowsOf(line) - 1) * step_ + lineHeight_;
}

// Turns the scroll value into the line that holds this row, the line's start in the text, and the
// y of the line's top in the viewport. Example: the line's first row is 10 and the value 12, so
// row is 2; with a step of 14 and a height of 15 the top is -(1 * 14 + 15) = -29. The line then
// begins above the view, and its second row ends exactly at the edge.
LogView::Where LogView::firstShown() const {
    const int value = verticalScrollBar()->value();
    const std::size_t line = text_.lineOfRow(value);
    const std::int64_t row = value - text_.firstRowOf(line);
    // At the top the margin shows above the first line; scrolled to a block's first row,
    // that row is at the top edge; scrolled into a block, the row above ends at the edge.
    const double top = value == 0 ? kMargin : row == 0 ? 0 : -((static_cast<double>(row) - 1) * step_ + lineHeight_) ;
    return {line, text_.lineStart(line), top};
}

// Finds a line's place by walking from the first line shown and adding up heights, down or up. The
// walk is capped at 2000 lines, so asking for a distant line does not mean visiting all those in
// between.
LogView::Where LogView::whereIs(std::size_t line) const {
    Where w = firstShown();
    const std::size_t first = w.line;
    const std::size_t farthest = 2000;
    if (line >= first && line - first <= farthest) {
        while (w.line < line) {
            w.top += heightOf(w.line);
            // The start of the next line is one further than the length, for the line break
            // between them. The walk upwards takes the same one off again.
            w.lineStart += text_.lineLength(w.line) + 1;
            ++w.line;
        }
        return w;
    }
    if (line < first && first - line <= farthest) {
        while (w.line > line) {
            --w.line;
            w.top -= heightOf(w.line);
            w.lineStart -= text_.lineLength(w.line) + 1;
        }
        return w;
    }
    // Far away: by rows, which is exact while its lines do not wrap.
    const double rows = static_cast<double>(text_.firstRowOf(line) - text_.firstRowOf(first));
    // The start in the text stays exact here; just the top is estimated from the row difference.
    // Such a line is far outside the view.
    return {line, text_.lineStart(line), w.top + rows * step_};
}

// The rows that fit at the end of the log become the page step, and the rest the largest scroll
// value. Example: 100 pixels visible, lines of one row 15 high, a margin of 4: y runs 19, 34, 49,
// 64, 79, 94, then 109 is too much. Six rows fit, so a log of 50 rows gets the range 0 to 44 and a
// page step of 6.
void LogView::updateScrollBar() {
    // As the plain field counts the rows that fit when it shows its end: blocks from
    // the last one up, the last with the bottom margin, till one does not fit.
    const double visible = viewport()->height() - kMargin - 1;
    double y = 0;
    std::int64_t fromBottom = 0;
    for (std::size_t line = text_.lineCount(); line-- > 0;) {
        const int rows = text_.rowsOf(line);
        y += heightOf(line) + (line + 1 == text_.lineCount() ? kMargin : 0);
        if (y > visible) {
            int k = 0;
            // A wrapped line that fits in part counts with its lower rows: rows are taken off from
            // the top until the rest fits. With 79 pixels used and a line of three rows 43 high, y
            // goes 122, 107, 92, so two rows are dropped and one is counted.
            while (rows > k && y > visible) {
                y -= lineHeight_;
                ++k;
            }
            fromBottom += rows - k;
            break;
        }
        fromBottom += rows;
    }
    QScrollBar* bar = verticalScrollBar();
    // A log that fits entirely would give zero or less, hence the lower limit. The upper one is
    // there because the bar counts in int while rows are 64 bits wide.
    const auto maximum = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(0, text_.rowCount() - fromBottom), INT_MAX));
    // Shrinking the range makes the bar pull its value in and report the change. Callers that want
    // to keep or restore a place must therefore read the value before calling this function.
    bar->setRange(0, maximum);
    bar->setPageStep(static_cast<int>(fromBottom));
    bar->setSingleStep(1);
}

int LogView::firstVisibleRow() const { return verticalScrollBar()->value(); }

// Called once the log already holds the new lines; oldSize is its length before them. Neither the
// caret nor the selection moves, as appended text lies behind both.
void LogView::linesAppended(std::int64_t oldSize) {
    QScrollBar* bar = verticalScrollBar();
    // Asked before the range grows. A view at 44 of 44 follows to 54 when ten rows arrive, while
    // one scrolled back to 30 stays at 30; asked afterwards, 44 of 54 would no longer look like
    // the end.
    const bool atEnd = bar->value() >= bar->maximum();
    updateScrollBar();
    if (atEnd) bar->setValue(bar->maximum());
    viewport()->update();
    if (QAccessible::isActive() && text_.size() - oldSize <= kLongestAnnounced)
        notifyInserted(oldSize, textBetween(static_cast<int>(oldSize), characterCount()));
}

// ---- text

QString LogView::toPlainText() const { return FromU16(text_.toPlainText()); }

// Goes through replaceText, so screen readers hear of the old text leaving and the new one coming.
// The caret is then put behind the new text and the view scrolled to its end.
void LogView::setPlainText(const QString& text) {
    replaceText(0, characterCount(), text);
    setSelection(characterCount(), characterCount());
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Qt's accessibility and text interfaces count in int, so a longer log is reported as INT_MAX
// characters instead of wrapping round to a negative number.
int LogView::characterCount() const { return static_cast<int>(std::min<std::int64_t>(text_.size(), INT_MAX)); }

QString LogView::textBetween(int start, int end) const { return FromU16(text_.text(start, end)); }

// The anchor lies behind the cursor when the selection was made backwards, hence the min and max
// here and wherever the two are used as a range.
QString LogView::selectedText() const { return FromU16(text_.text(std::min(anchor_, cursor_), std::max(anchor_, cursor_))); }

// The common way for edits by the user and by screen readers. The ends may come in either order
// and beyond the text; both are put right first. The caret and anchor are carried along with the
// text but not placed anew: that is left to insertText.
void LogView::replaceText(int start, int end, const QString& with) {
    const std::int64_t from = std::clamp<std::int64_t>(std::min(start, end), 0, text_.size());
    const std::int64_t to = std::clamp<std::int64_t>(std::max(start, end), 0, text_.size());
    QScrollBar* bar = verticalScrollBar();
    // Kept because updateScrollBar may pull the value in when the text gets shorter. Setting it
    // again leaves the view on the same row number, as far as the new range allows.
    const int value = bar->value();
    // Has to be read before the replacement, when it is still there. The copy is skipped when
    // nobody listens, which also keeps the removal notice below from being sent.
    const QString removed = QAccessible::isActive() ? FromU16(text_.text(from, to)) : QString();
    const QString inserted = Normalised(with);
    text_.replace(from, to, ToU16(inserted));
    const std::int64_t oldAnchor = anchor_, oldCursor = cursor_;
    const std::int64_t delta = inserted.size() - (to - from);
    // Replacing 10 to 20 by four characters gives a delta of -6: position 25 becomes 19, 20
    // becomes 14, 15 falls back to 10, and 5 stays. For a pure insertion, where from equals to, a
    // caret exactly there ends up behind the new text.
    const auto moved = [&](std::int64_t p) { return p >= to ? p + delta : p > from ? from : p; };
    anchor_ = moved(anchor_);
    cursor_ = moved(cursor_);
    updateScrollBar();
    bar->setValue(value);
    viewport()->update();
    // Sent after the text, the caret and the scroll range have been updated, since a screen reader
    // may ask for them in answer. Removal comes before insertion, because the second offset counts
    // in the text without the removed part.
    if (!removed.isEmpty()) notifyRemoved(from, removed);
    if (!inserted.isEmpty() && QAccessible::isActive()) notifyInserted(from, inserted);
    if (oldAnchor != anchor_ || oldCursor != cursor_) notifySelection(oldAnchor, oldCursor);
}

// Typing, pasting, dropping, cutting and deleting end up here. The selection is replaced by the
// text, so an empty text just deletes it, and does nothing when nothing is selected.
void LogView::insertText(const QString& text) {
    const std::int64_t from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
    replaceText(static_cast<int>(from), static_cast<int>(to), text);
    // Measured on the normalised text, as that is what replaceText put in. "a\r\nb" has four
    // characters but takes up three; with the raw length the caret would land one too far.
    const std::int64_t at = from + Normalised(text).size();
    anchor_ = cursor_ = at;
    goalX_ = -1;
    ensureVisible(static_cast<int>(at));
    restartBlink();
}

void LogView::notifyInserted(std::int64_t at, const QString& inserted) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextInsertEvent event(this, static_cast<int>(at), inserted);
    QAccessible::updateAccessibility(&event);
}

void LogView::notifyRemoved(std::int64_t at, const QString& removed) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextRemoveEvent event(this, static_cast<int>(at), removed);
    QAccessible::updateAccessibility(&event);
}

// ---- caret and selection

void LogView::setSelection(int anchor, int cursor) {
    const std::int64_t oldAnchor = anchor_, oldCursor = cursor_;
    // Positions from outside, such as a screen reader's, may lie beyond the text and are pulled
    // in. The view is not scrolled here; callers that want the caret in sight call ensureVisible
    // themselves.
    anchor_ = std::clamp<std::int64_t>(anchor, 0, text_.size());
    cursor_ = std::clamp<std::int64_t>(cursor, 0, text_.size());
    // A caret placed anew forgets the column that up and down aim for. For this reason upDown has
    // to set goalX_ again after its own move.
    goalX_ = -1;
    if (oldAnchor != anchor_ || oldCursor != cursor_) notifySelection(oldAnchor, oldCursor);
    restartBlink();
    viewport()->update();
}

void LogView::selectAll() {
    setSelection(0, characterCount());
    setPrimarySelection();
}

void LogView::copySelection() const {
    // Without a selection the clipboard keeps what it has, rather than being overwritten with an
    // empty text.
    if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void LogView::setPrimarySelection() const {
    // The primary selection exists on some platforms only, such as X11; elsewhere
    // supportsSelection is false and nothing happens.
    if (hasSelection() && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

void LogView::notifySelection(std::int64_t oldAnchor, std::int64_t oldCursor) {
    if (!QAccessible::isActive()) return;
    // The old pair is looked at as well, so that a selection that goes away is announced too. From
    // 3 to 8 down to a caret at 5, the event reports the empty range 5 to 5, and the cursor event
    // follows because the caret moved from 8.
    if (anchor_ != cursor_ || oldAnchor != oldCursor) {
        QAccessibleTextSelectionEvent selected(this, static_cast<int>(std::min(anchor_, cursor_)), static_cast<int>(std::max(anchor_, cursor_)));
        selected.setCursorPosition(static_cast<int>(cursor_));
        QAccessible::updateAccessibility(&selected);
    }
    if (oldCursor != cursor_) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(cursor_));
        QAccessible::updateAccessibility(&moved);
    }
}

// A move by key: with the anchor kept the selection grows or shrinks, otherwise it collapses onto
// the new place. The view then follows the caret.
void LogView::moveCursor(std::int64_t position, bool keepAnchor) {
    const int at = static_cast<int>(std::clamp<std::int64_t>(position, 0, text_.size()));
    setSelection(keepAnchor ? static_cast<int>(anchor_) : at, at);
    ensureVisible(at);
}

// Start and end of the screen row holding the position, as offsets in the whole text and without a
// line break. In a wrapped line the end of one row is also the start of the next, which LogText_
// relies on when it steps from row to row.
std::pair<int, int> LogView::rowAround(int position) const {
    const std::size_t line = text_.lineAt(position);
    const std::int64_t start = text_.lineStart(line);
    const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(line)));
    const QTextLine row = layout->lineForTextPosition(static_cast<int>(position - start));
    if (!row.isValid()) return {static_cast<int>(start), static_cast<int>(start)};
    return {static_cast<int>(start + row.textStart()), static_cast<int>(start + row.textStart() + row.textLength())};
}

// Scrolls no further than needed. With a value of 10 and a page step of 6, rows 10 to 15 count as
// visible: row 16 gives 16 - 6 + 1 = 11, row 9 gives 9, and rows between them leave the bar alone.
void LogView::ensureVisible(int position) {
    const std::size_t line = text_.lineAt(position);
    const std::int64_t start = text_.lineStart(line);
    const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(line)));
    const QTextLine r = layout->lineForTextPosition(static_cast<int>(position - start));
    const std::int64_t row = text_.firstRowOf(line) + (r.isValid() ? r.lineNumber() : 0);
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(static_cast<int>(row));
    else if (row >= bar->value() + bar->pageStep())
        bar->setValue(static_cast<int>(row - bar->pageStep() + 1));
}

// In viewport coordinates, and possibly outside the viewport when the position is scrolled away.
// Behind the last character of a line there is no glyph to measure, so the width is 1 there.
QRectF LogView::characterRect(int position) const {
    const std::size_t line = text_.lineAt(position);
    const Where w = whereIs(line);
    const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(line)));
    const int column = static_cast<int>(position - w.lineStart);
    const QTextLine row = layout->lineForTextPosition(column);
    if (!row.isValid()) return {kMargin, w.top, 1, lineHeight_};
    const double x = row.cursorToX(column);
    const double next = column < layout->text().size() ? row.cursorToX(column + 1) : x + 1;
    // In right-to-left text the next cursor place lies to the left and the difference is negative;
    // the limit keeps the rectangle at least one pixel wide.
    return {x, w.top + row.y(), std::max(1.0, next - x), row.height()};
}

// Gives a position for any point, also above or below the viewport, which dragging out of the view
// depends on. Beyond the ends of the log the first or last line is used.
int LogView::positionAt(QPointF point) const {
    Where w = firstShown();
    // Above the view: the lines before it, as far as the point reaches.
    while (point.y() < w.top && w.line > 0) {
        --w.line;
        w.top -= heightOf(w.line);
        w.lineStart -= text_.lineLength(w.line) + 1;
    }
    while (w.line + 1 < text_.lineCount() && point.y() >= w.top + heightOf(w.line)) {
        w.top += heightOf(w.line);
        w.lineStart += text_.lineLength(w.line) + 1;
        ++w.line;
    }
    const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(w.line)));
    const double y = point.y() - w.top;
    QTextLine row = layout->lineAt(0);
    // Ends with the last row whose top is at or above the point. A point above the first row, in
    // the top margin, keeps row 0 from the line before, and one below the last row keeps that one.
    for (int k = 0; k < layout->lineCount(); ++k)
        if (y >= layout->lineAt(k).y()) row = layout->lineAt(k);
    if (!row.isValid()) return static_cast<int>(w.lineStart);
    return static_cast<int>(w.lineStart + row.xToCursor(point.x()));
}

// Steps by what the user sees as one character, so a surrogate pair or a letter with combining
// marks is passed in one go. The layout knows a single line; at its start the step goes over the
// line break, which is always one position.
std::int64_t LogView::previousCharacter(std::int64_t position) const {
    if (position <= 0) return 0;
    const std::size_t line = text_.lineAt(position);
    const std::int64_t start = text_.lineStart(line);
    if (position == start) return position - 1;
    const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(line)));
    return start + layout->previousCursorPosition(static_cast<int>(position - start));
}

// The counterpart of previousCharacter: at the end of a line the step goes over the line break to
// the start of the next one, and at the end of the text it stays.
std::int64_t LogView::nextCharacter(std::int64_t position) const {
    if (position >= text_.size()) return text_.size();
    const std::size_t line = text_.lineAt(position);
    const std::int64_t start = text_.lineStart(line);
    if (position == start + text_.lineLength(line)) return position + 1;
    const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(line)));
    return start + layout->nextCursorPosition(static_cast<int>(position - start));
}

// In "foo bar" followed by two spaces, position 9 first goes back over the spaces to 7 and then
// over the word to 4.
std::int64_t LogView::wordStart(std::int64_t position) const {
    // Back over spaces, then over the word before them; a line break is a word's edge.
    const std::size_t line = text_.lineAt(position);
    const std::int64_t start = text_.lineStart(line);
    if (position == start) return std::max<std::int64_t>(0, position - 1);
    const QString s = FromU16(text_.line(line));
    auto k = static_cast<qsizetype>(position - start);
    while (k > 0 && IsSpace(s[k - 1])) --k;
    while (k > 0 && !IsSpace(s[k - 1])) --k;
    return start + k;
}

// Unlike wordStart this passes the rest of the word first and the spaces after it second, so from
// 1 in "foo bar" it stops at 4, the start of the next word. At the end of a line it takes the line
// break as its one step.
std::int64_t LogView::wordEnd(std::int64_t position) const {
    const std::size_t line = text_.lineAt(position);
    const std::int64_t start = text_.lineStart(line);
    const QString s = FromU16(text_.line(line));
    auto k = static_cast<qsizetype>(position - start);
    if (k == s.size()) return std::min(text_.size(), position + 1);
    while (k < s.size() && !IsSpace(s[k])) ++k;
    while (k < s.size() && IsSpace(s[k])) ++k;
    return start + k;
}

// ---- drawing

void LogView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    QRect clip = event->rect();
    // As the plain field keeps its right margin clear of a selection drawn to the edge.
    clip.setRight(std::min(clip.right(), viewport()->width() - kMargin + 1));
    painter.setClipRect(clip);
    painter.setPen(colours.text().color());
    QTextCharFormat selected;
    // Without the focus the selection is still drawn, in the palette's inactive colours; the focus
    // handlers therefore repaint the viewport.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    selected.setBackground(colours.brush(group, QPalette::Highlight));
    selected.setForeground(colours.brush(group, QPalette::HighlightedText));
    QStyleOption option;
    option.initFrom(this);
    if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this)) selected.setProperty(QTextFormat::FullWidthSelection, true);
    const std::int64_t selFrom = std::min(anchor_, cursor_), selTo = std::max(anchor_, cursor_);
    const bool caret = caretOn_ && hasFocus();
    Where w = firstShown();
    const double bottom = viewport()->height();
    while (w.line < text_.lineCount() && w.top < bottom) {
        const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(w.line)));
        // Counting the break gives each position to exactly one line: a caret behind the last
        // character is drawn at the end of this line, and the next position is already the start
        // of the following one.
        const std::int64_t length = layout->text().size() + 1;  // with its line break
        QList<QTextLayout::FormatRange> selections;
        if (selFrom - w.lineStart < length && selTo - w.lineStart > 0 && selTo > selFrom) {
            // Not cut to the line, as the plain field hands it over: a selection that begins
            // before the line covers its rows whole, not glyph by glyph.
            QTextLayout::FormatRange range;
            // Example: a selection from 10 to 20 on a line starting at 15 becomes start -5 and
            // length 10. The limits keep the 64-bit distances of a very long log within int, with
            // room left for adding the two.
            range.start = static_cast<int>(std::max<std::int64_t>(selFrom - w.lineStart, INT_MIN / 2));
            range.length = static_cast<int>(std::min<std::int64_t>(selTo - selFrom, INT_MAX / 2));
            range.format = selected;
            selections << range;
        }
        // The x is 0 because layoutOf has already put each row at the left margin.
        const QPointF origin(0, w.top);
        layout->draw(&painter, origin, selections, clip);
        if (caret && cursor_ >= w.lineStart && cursor_ < w.lineStart + length)
            layout->drawCursor(&painter, origin, static_cast<int>(cursor_ - w.lineStart), 1);
        w.top += heightOf(w.line);
        w.lineStart += length;
        ++w.line;
    }
}

void LogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    // Read before the rows are counted anew, since the range changes with them. A view at the end
    // of the log stays there through resizing.
    const bool atEnd = bar->value() >= bar->maximum();
    // Only a new width changes where lines wrap and calls for measuring the log again. With a new
    // height alone, just the number of rows that fit is different. The first resize also comes
    // through here and starts the measuring.
    if (viewport()->width() != measuredWidth_)
        remeasure();
    else
        updateScrollBar();
    if (atEnd) bar->setValue(bar->maximum());
}

// The distances are not used: they count rows, and how many pixels a row moves depends on where
// firstShown puts the top. So the whole viewport is drawn again from the new value.
void LogView::scrollContentsBy(int, int) { viewport()->update(); }

void LogView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // A new font changes both the row heights and where lines wrap. The heights come first,
        // because remeasure ends in updateScrollBar, which uses them. Before the first resize
        // there is nothing to count again yet.
        measureFont();
        if (measuredWidth_ > 0) remeasure();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

// ---- the caret's blinking

void LogView::restartBlink() {
    // The style's time covers a whole cycle, on and off, so the timer runs at half of it: 1000
    // gives a change every 500 ms. With less than 2, which includes 0 for no blinking, the caret
    // stays on without a timer.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The caret starts visible after each move or edit, so it can be followed while a key is held
    // down.
    caretOn_ = hasFocus();
    if (hasFocus() && flash >= 2)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    viewport()->update();
}

void LogView::focusInEvent(QFocusEvent* event) {
    restartBlink();
    QAbstractScrollArea::focusInEvent(event);
}

void LogView::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    caretOn_ = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// One handler for three timers: blinking, scrolling while the mouse is dragged outside, and the
// time in which a third click counts.
void LogView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretOn_ = !caretOn_;
        viewport()->update();
    } else if (event->timerId() == dragScroll_.timerId()) {
        QScrollBar* bar = verticalScrollBar();
        if (lastDrag_.y() < 0)
            bar->setValue(bar->value() - 1);
        else if (lastDrag_.y() > viewport()->height())
            bar->setValue(bar->value() + 1);
        else
            dragScroll_.stop();
        // The pointer may be held still while the text moves under it, so the selection is
        // extended again from its last place after each scrolled row.
        extendDrag(lastDrag_);
    } else if (event->timerId() == tripleClick_.timerId()) {
        // The timer would go on firing. It is stopped the first time, so that isActive tells
        // whether the time for a third click is still running.
        tripleClick_.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ---- mouse

void LogView::extendDrag(QPointF point) {
    const std::int64_t at = positionAt(point);
    switch (dragUnit_) {
    case Unit::Character:
        setSelection(static_cast<int>(anchor_), static_cast<int>(at));
        break;
    case Unit::Word:
        // Dragging before the first word anchors at its end, so that it stays selected. The + 1
        // steps into the word under the pointer: in "foo bar" wordStart(4) would go on to 0,
        // whereas wordStart(5) gives 4, the start of "bar".
        if (at < dragOrigin_)
            setSelection(static_cast<int>(dragOriginEnd_), static_cast<int>(wordStart(at + 1)));
        else
            setSelection(static_cast<int>(dragOrigin_), static_cast<int>(std::max(dragOriginEnd_, wordEnd(at))));
        break;
    case Unit::Line: {
        const std::size_t line = text_.lineAt(at);
        if (at < dragOrigin_)
            setSelection(static_cast<int>(dragOriginEnd_), static_cast<int>(text_.lineStart(line)));
        else
            setSelection(static_cast<int>(dragOrigin_), static_cast<int>(std::max(dragOriginEnd_, std::min(text_.size(), text_.lineStart(line + 1)))));
        break;
    }
    }
}

void LogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const std::int64_t at = positionAt(event->position());
    selecting_ = true;
    // Qt delivers the third click as an ordinary press. It is told apart by the timer that the
    // double click started.
    if (tripleClick_.isActive()) {
        // A third click selects the line with its line break, as in the plain field.
        tripleClick_.stop();
        dragUnit_ = Unit::Line;
        const std::size_t line = text_.lineAt(at);
        dragOrigin_ = text_.lineStart(line);
        dragOriginEnd_ = std::min(text_.size(), text_.lineStart(line) + text_.lineLength(line) + 1);
        setSelection(static_cast<int>(dragOrigin_), static_cast<int>(dragOriginEnd_));
    } else {
        dragUnit_ = Unit::Character;
        // With Shift the old anchor stays and the selection runs from there to the click.
        // Otherwise both ends meet at the click, and a drag goes on from that anchor.
        setSelection(static_cast<int>(event->modifiers() & Qt::ShiftModifier ? anchor_ : at), static_cast<int>(at));
    }
    event->accept();
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const std::int64_t at = positionAt(event->position());
    // The word under the pointer, without the spaces after it.
    const std::size_t line = text_.lineAt(at);
    // Widens from the click to both sides until a space or the edge of the line. In "foo bar" a
    // click at 3, just behind the first word, gives 0 to 3. Between two spaces neither side moves
    // and the selection is empty.
    const std::int64_t start = text_.lineStart(line);
    const QString s = FromU16(text_.line(line));
    auto a = static_cast<qsizetype>(at - start), b = a;
    while (a > 0 && !IsSpace(s[a - 1])) --a;
    while (b < s.size() && !IsSpace(s[b])) ++b;
    dragUnit_ = Unit::Word;
    selecting_ = true;
    dragOrigin_ = start + a;
    dragOriginEnd_ = start + b;
    setSelection(static_cast<int>(dragOrigin_), static_cast<int>(dragOriginEnd_));
    // From now until the interval ends, a press is taken as the third click by mousePressEvent.
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    event->accept();
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only after a press in the text, and only while the left button is still down.
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    lastDrag_ = event->position();
    extendDrag(lastDrag_);
    if (lastDrag_.y() < 0 || lastDrag_.y() > viewport()->height()) {
        // Started just once: restarting it with each move would put off the next tick again and
        // again while the mouse keeps moving, and the text would not scroll.
        if (!dragScroll_.isActive()) dragScroll_.start(50, this);
    } else {
        dragScroll_.stop();
        ensureVisible(static_cast<int>(cursor_));
    }
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        dragScroll_.stop();
        // Handed over once at the end of the drag, rather than with each step of it.
        setPrimarySelection();
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // As in every X11 text field: the primary selection goes in where the middle button lets go.
        const int at = positionAt(event->position());
        // The caret goes to the pointer first, as insertText would otherwise replace what is
        // selected. Dropping the selection does not lose the text to paste: setPrimarySelection
        // gave the clipboard its own copy.
        setSelection(at, at);
        paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// ---- dropped text

void LogView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void LogView::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    const int at = positionAt(event->position());
    // The caret follows the pointer and shows where the text would go in. A selection made before
    // is given up for it.
    setSelection(at, at);
}

void LogView::dropEvent(QDropEvent* event) {
    // Text from anywhere goes in where it is dropped, as typed: lines and nothing else.
    if (!event->mimeData()->hasText()) return;
    const int at = positionAt(event->position());
    setSelection(at, at);
    insertText(event->mimeData()->text());
    event->acceptProposedAction();
}

// ---- keys

bool LogView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The field's own keys before any shortcut with the same key; the program's
        // shortcuts are taken before the field sees them.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Text with Ctrl alone or Alt alone is not typing, but with both it is: Windows reports
        // AltGr as Ctrl+Alt, and characters such as @ need it on many keyboards. keyPressEvent
        // applies the same rule to what it inserts.
        const bool plainText = !key->text().isEmpty() && key->text().at(0).isPrint() && (mods & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier &&
                               !(mods & Qt::AltModifier && !(mods & Qt::ControlModifier));
        bool ours = plainText;
        for (const QKeySequence::StandardKey k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::MoveToNextChar,
                                                  QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
                                                  QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfDocument,
                                                  QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
                                                  QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine,
                                                  QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
                                                  QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::Delete,
                                                  QKeySequence::Backspace})
            ours = ours || key->matches(k);
        // These keys carry a control character or no text, so the test for printable text misses
        // them. Here they are taken with any modifiers, while the list above holds for its exact
        // combinations.
        ours = ours || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        if (ours) {
            // Accepting the override makes Qt send the key on to the field as an ordinary key
            // press instead of triggering a shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void LogView::paste(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || !data->hasText()) return;
    const QString text = data->text();
    // An empty text is left out, because insertText would delete the selection for it.
    if (!text.isEmpty()) insertText(text);
}

void LogView::keyPressEvent(QKeyEvent* event) {
    const bool keep = event->modifiers() & Qt::ShiftModifier;
    const bool word = event->modifiers() & Qt::ControlModifier;
    // Moves the caret by rows on the screen, not by lines, by way of row numbers counted over the
    // whole log. Going above the first row leads to the start of the text, going below the last
    // one to its end.
    const auto upDown = [&](int rows) {
        const QRectF here = characterRect(static_cast<int>(cursor_));
        // The x from which a run of up and down moves began. It is kept over shorter rows, so the
        // caret returns to its column on the next long one; a negative value means that none is
        // set.
        const double x = goalX_ >= 0 ? goalX_ : here.x();
        const std::size_t line = text_.lineAt(cursor_);
        const std::int64_t start = text_.lineStart(line);
        const std::unique_ptr<QTextLayout> layout = layoutOf(FromU16(text_.line(line)));
        const QTextLine r = layout->lineForTextPosition(static_cast<int>(cursor_ - start));
        const std::int64_t row = text_.firstRowOf(line) + (r.isValid() ? r.lineNumber() : 0);
        const std::int64_t target = std::clamp<std::int64_t>(row + rows, 0, text_.rowCount() - 1);
        std::int64_t to;
        if (row + rows < 0) {
            to = 0;
        } else if (row + rows >= text_.rowCount()) {
            to = text_.size();
        } else {
            const std::size_t targetLine = text_.lineOfRow(target);
            const std::int64_t targetStart = text_.lineStart(targetLine);
            const std::unique_ptr<QTextLayout> l = layoutOf(FromU16(text_.line(targetLine)));
            const QTextLine tr = l->lineAt(static_cast<int>(target - text_.firstRowOf(targetLine)));
            to = targetStart + (tr.isValid() ? tr.xToCursor(x) : 0);
        }
        moveCursor(to, keep);
        // Has to follow moveCursor, which resets it through setSelection.
        goalX_ = x;
    };
    if (event->matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Cut)) {
        if (hasSelection()) {
            copySelection();
            insertText({});
        }
    } else if (event->matches(QKeySequence::Copy)) {
        copySelection();
    } else {
        switch (event->key()) {
        case Qt::Key_Left:
            // Without Shift, the arrow first collapses a selection to its left end, and Right to
            // its right end, instead of moving by one from the caret.
            if (!keep && hasSelection() && !word)
                moveCursor(std::min(anchor_, cursor_), false);
            else
                moveCursor(word ? wordStart(cursor_) : previousCharacter(cursor_), keep);
            break;
        case Qt::Key_Right:
            if (!keep && hasSelection() && !word)
                moveCursor(std::max(anchor_, cursor_), false);
            else
                moveCursor(word ? wordEnd(cursor_) : nextCharacter(cursor_), keep);
            break;
        case Qt::Key_Up:
            upDown(-1);
            break;
        case Qt::Key_Down:
            upDown(1);
            break;
        case Qt::Key_PageUp:
            // The view moves first and the caret by the same number of rows after it, so the caret
            // keeps its height in the view. The other way round, ensureVisible would already have
            // scrolled and the page would be added on top. At the top the bar stops, but the caret
            // still moves up.
            verticalScrollBar()->setValue(verticalScrollBar()->value() - verticalScrollBar()->pageStep());
            upDown(-verticalScrollBar()->pageStep());
            break;
        case Qt::Key_PageDown:
            verticalScrollBar()->setValue(verticalScrollBar()->value() + verticalScrollBar()->pageStep());
            upDown(verticalScrollBar()->pageStep());
            break;
        case Qt::Key_Home:
            // Home and End go to the edges of the row on the screen, which in a wrapped line is
            // only a part of it; with Ctrl they go to the ends of the text.
            moveCursor(word ? 0 : rowAround(static_cast<int>(cursor_)).first, keep);
            break;
        case Qt::Key_End:
            moveCursor(word ? text_.size() : rowAround(static_cast<int>(cursor_)).second, keep);
            break;
        case Qt::Key_Backspace:
            // Sets the anchor so that insertText deletes up to the caret. It takes one code point,
            // not the whole visible character as Left does, so a combining accent goes alone. A
            // surrogate pair goes whole: at 5, with its low half at 4, the anchor becomes 5 - 1 -
            // 1 = 3.
            if (!hasSelection()) anchor_ = word ? wordStart(cursor_) : std::max<std::int64_t>(0, cursor_ - 1 - (cursor_ >= 2 && QChar::isLowSurrogate(text_.text(cursor_ - 1, cursor_)[0]) ? 1 : 0));
            insertText({});
            break;
        case Qt::Key_Delete:
            // Forwards the whole visible character goes. At the end of the text the anchor equals
            // the caret and nothing is deleted.
            if (!hasSelection()) anchor_ = word ? wordEnd(cursor_) : nextCharacter(cursor_);
            insertText({});
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            insertText(QStringLiteral("\n"));
            break;
        case Qt::Key_Tab:
            if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
                event->ignore();
                return;
            }
            insertText(QStringLiteral("\t"));
            break;
        default: {
            const QString typed = event->text();
            const Qt::KeyboardModifiers mods = event->modifiers();
            const bool control = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
            if (typed.isEmpty() || !typed.at(0).isPrint() || control || ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))) {
                // Every other key, Strg+C and Strg+A too, is the program's.
                event->ignore();
                return;
            }
            insertText(typed);
        }
        }
    }
    // Reached by the keys handled above, even when nothing changed, so that the parent does not
    // get them as well. Ignored keys have returned before this.
    event->accept();
}

void LogView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0) {
            // The start is relative to the caret: at 10, with a start of -3 and a length of 3, the
            // range 7 to 10 is selected and insertText replaces it. With an empty commit text it
            // is simply deleted.
            const std::int64_t from = std::clamp<std::int64_t>(cursor_ + event->replacementStart(), 0, text_.size());
            setSelection(static_cast<int>(from), static_cast<int>(std::min(text_.size(), from + event->replacementLength())));
        }
        insertText(event->commitString());
    }
    event->accept();
}

QVariant LogView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImCursorRectangle:
        // characterRect answers in the viewport's coordinates, while the input method expects
        // those of the field, hence the shift by the viewport's position.
        return characterRect(static_cast<int>(cursor_)).translated(viewport()->pos()).toRect();
    case Qt::ImCursorPosition:
        // Counted from the start of the line, because ImSurroundingText hands out just this line.
        // The two answers must keep the same starting point.
        return static_cast<int>(cursor_ - text_.lineStart(text_.lineAt(cursor_)));
    case Qt::ImSurroundingText:
        return FromU16(text_.line(text_.lineAt(cursor_)));
    case Qt::ImEnabled:
        return true;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

QMenu* LogView::createContextMenu() {
    // Qt's own words for them, so they read as in every other text field of the desktop; no keys
    // named, since Strg+C and Strg+A are the cube's, and no undo of the text under the cube's keys.
    auto* menu = new QMenu(this);
    const auto add = [&](const char* icon, const char* name, const char* words, bool enabled, auto act) {
        // The words are the key to the translation: context and text, the & included, have to
        // match Qt's own exactly, or the entry appears in English.
        QAction* a = menu->addAction(QIcon::fromTheme(QLatin1String(icon)), QCoreApplication::translate("QWidgetTextControl", words));
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, act);
    };
    const bool canPaste = QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasText();
    add("edit-cut", "edit-cut", "Cu&t", hasSelection(), [this] {
        copySelection();
        insertText({});
    });
    add("edit-copy", "edit-copy", "&Copy", hasSelection(), [this] { copySelection(); });
    add("edit-paste", "edit-paste", "&Paste", canPaste, [this] { paste(QClipboard::Clipboard); });
    add("edit-delete", "edit-delete", "Delete", hasSelection(), [this] { insertText({}); });
    menu->addSeparator();
    add("edit-select-all", "select-all", "Select All", characterCount() > 0, [this] { selectAll(); });
    return menu;
}

// ---- what screen readers read

namespace {

// Answers screen readers from the view and keeps no state of its own. Offsets are the view's
// positions in the whole text. Edits go to the view's replaceText, which reports them back as
// events.
class LogText_ : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit LogText_(LogView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    LogView* view() const { return static_cast<LogView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Each interface is a separate base with its own address inside the object, so the cast
        // has to be made before the pointer turns into void*. Without these two answers Qt would
        // treat the field as one without text.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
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
    // The view has a single selection, so adding one replaces the one there is. It has index 0,
    // and other indexes are ignored.
    void addSelection(int start, int end) override { view()->setSelection(start, end); }
    void removeSelection(int index) override {
        // Collapses the selection onto the caret, which stays where it is.
        if (index == 0) view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) view()->setSelection(start, end);
    }
    int cursorPosition() const override { return view()->cursorPosition(); }
    void setCursorPosition(int position) override {
        view()->setSelection(position, position);
        // Needed because the view's setSelection does not scroll.
        view()->ensureVisible(position);
    }
    QString text(int start, int end) const override {
        if (end < 0) end = characterCount();
        return view()->textBetween(start, end);
    }
    int characterCount() const override { return view()->characterCount(); }

    // Rows as the field shows them, read from the view's own lines: the defaults would
    // copy the whole log for every step of the caret.
    // Characters, words and sentences are looked for in the line around the offset alone.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type == QAccessible::LineBoundary) return row(offset, -1, start, end);
        return inLine(offset, type, -1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type == QAccessible::LineBoundary) return row(offset, 0, start, end);
        return inLine(offset, type, 0, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type == QAccessible::LineBoundary) return row(offset, 1, start, end);
        return inLine(offset, type, 1, start, end);
    }

    QRect characterRect(int offset) const override {
        // Rounded outwards to whole pixels, so that the character is fully covered, then mapped to
        // the screen.
        const QRect r = view()->characterRect(offset).toAlignedRect();
        return {view()->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = view()->viewport()->mapFromGlobal(point);
        // positionAt finds a nearest character for any point, so points outside have to be turned
        // away here.
        if (!view()->viewport()->rect().contains(at)) return -1;
        return view()->positionAt(at);
    }
    void scrollToSubstring(int start, int) override { view()->ensureVisible(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // These go to replaceText and not to the view's insertText, so the user's caret and selection
    // just shift with the text, and the view does not jump to the edit.
    void deleteText(int start, int end) override { view()->replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { view()->replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { view()->replaceText(start, end, text); }

private:
    // The piece of `type` at `offset` (or the one before or after it), found in the
    // offset's line with its line break, or the whole text when it is asked for.
    QString inLine(int offset, QAccessible::TextBoundaryType type, int step, int* start, int* end) const {
        const LogView* v = view();
        const int count = v->characterCount();
        if (offset == -2) offset = v->cursorPosition();
        *start = *end = 0;
        if (offset < 0 || offset > count) return {};
        if (type == QAccessible::NoBoundary) {
            *end = count;
            return step == 0 ? v->toPlainText() : QString();
        }
        const LogText& text = *v->document();
        std::size_t line = text.lineAt(offset);
        if (type == QAccessible::ParagraphBoundary) {
            const auto next = static_cast<std::size_t>(static_cast<std::int64_t>(line) + step);
            // For the line before the first one the sum would wrap round to a huge unsigned
            // number, which is why this case is asked for by itself.
            if ((step < 0 && line == 0) || next >= text.lineCount()) return {};
            line = next;
        }
        const auto lineStart = static_cast<int>(text.lineStart(line));
        // The count ends the piece at the last line, which has no break after it.
        const QString s = v->textBetween(lineStart, static_cast<int>(std::min<std::int64_t>(count, text.lineStart(line) + text.lineLength(line) + 1)));
        if (type == QAccessible::ParagraphBoundary) {
            *start = lineStart;
            *end = lineStart + static_cast<int>(s.size());
            return s;
        }
        if (s.isEmpty()) return {};
        const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                                                       : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                                           : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, s);
        // The piece that holds the offset; at the very end, the last one.
        finder.setPosition(std::min<qsizetype>(offset - lineStart, s.size() - 1) + 1);
        // The search begins one behind the offset and goes back, so a piece that starts right at
        // the offset is found. In "ab cd" with offset 3, going back from 4 gives 3 and then
        // forward gives 5: the word "cd".
        qsizetype a = finder.toPreviousBoundary();
        finder.setPosition(a);
        qsizetype b = finder.toNextBoundary();
        if (step < 0) {
            // Neighbouring pieces are looked for within this line alone, so the first piece has
            // none before it and the last none after it.
            if (a == 0) return {};
            b = a;
            finder.setPosition(a);
            a = finder.toPreviousBoundary();
        } else if (step > 0) {
            if (b >= s.size()) return {};
            a = b;
            b = finder.toNextBoundary();
        }
        if (a < 0 || b < 0) return {};
        *start = lineStart + static_cast<int>(a);
        *end = lineStart + static_cast<int>(b);
        return s.mid(a, b - a);
    }

    // The row at `offset`, or the one before or after it, with its line break.
    QString row(int offset, int step, int* start, int* end) const {
        const LogView* v = view();
        const int count = v->characterCount();
        if (offset == -2) offset = v->cursorPosition();  // the caret, as the bridge asks for it
        *start = *end = 0;
        if (offset < 0 || offset > count) return {};
        auto [a, b] = v->rowAround(offset);
        if (step < 0) {
            if (a == 0) return {};
            // One before the row's start is either the line break of the line above or the last
            // character of the previous row of the same wrapped line; both lie in the row wanted.
            std::tie(a, b) = v->rowAround(a - 1);
        } else if (step > 0) {
            // After a line the next row begins behind its break, but within a wrapped line it
            // begins at b itself. In "ab\n" from offset 1, b is 2 and next is 3, the empty last
            // row, which is still returned; without a final break there is no row after it.
            const int next = b < count && v->textBetween(b, b + 1) == QLatin1String("\n") ? b + 1 : b;
            if (next >= count && next == b) return {};
            std::tie(a, b) = v->rowAround(next);
        }
        // rowAround leaves the break out. It is added here, so that reading row after row gives
        // back the whole text.
        if (b < count && v->textBetween(b, b + 1) == QLatin1String("\n")) ++b;
        *start = a;
        *end = b;
        return v->textBetween(a, b);
    }
};

QAccessibleInterface* LogFactory(const QString& className, QObject* object) {
    // A null answer tells Qt to go on asking other factories, so other widgets are not affected by
    // this one.
    if (className == QLatin1String("LogView"))
        if (auto* view = qobject_cast<LogView*>(object)) return new LogText_(view);
    return nullptr;
}

}  // namespace

void LogView::installAccessibility() {
    // Each view's constructor comes here, but the factory serves the whole process and is
    // registered by the first one alone.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&LogFactory); });
}
