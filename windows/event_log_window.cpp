// The event log keeps every line for the whole run, shown or hidden.
#include "windows/event_log_window.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "ui/accessibility.h"
#include "ui/fonts.h"
#include "ui/text_menu.h"
#include "ui/tool_window.h"

EventLogWindow::EventLogWindow(CubeDocument& document) : document_(document) {
    setObjectName("Form3");
    setWindowTitle("Ereignis Log");
    MakeToolWindow(*this, {335, 143});
    setFont(WindowsFont("MS Sans Serif", 11));
    fillTimer_.setInterval(0);
    connect(&fillTimer_, &QTimer::timeout, this, [this] { fill(false); });
    document_.addObserver(this);
}

EventLogWindow::~EventLogWindow() { document_.removeObserver(this); }

void EventLogWindow::makeMemo() {
    if (log_) return;
    log_ = new QPlainTextEdit(this);
    log_->setObjectName("log");
    NameTextField(*log_, "Ereignis Log");
    // One pixel beyond the client area on the left and top, two on the right
    // and bottom, so the memo's own border lies outside the window.
    log_->setGeometry(-1, -1, 338, 146);
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setPlainText("Ereignis Log:\n");
    // Qt's menu would offer the text's own undo under the cube's keys.
    UseCubeKeysMenu(*log_);
    // The lines waiting so far go in at the end of the start text.
    gap_ = QTextCursor(log_->document());
    gap_.movePosition(QTextCursor::End);
    gapAtEnd_ = true;
}

LogBacklog& EventLogWindow::waiting() {
    // With nothing waiting the gap moves to the end, so a long backlog opens at its end again.
    if (log_ && !filling()) {
        gap_.movePosition(QTextCursor::End);
        gapAtEnd_ = true;
    }
    // All lines waiting come before new ones: at the gap while nothing follows it, else at the end.
    return gapAtEnd_ ? before_ : after_;
}

void EventLogWindow::appendLines(const QStringList& lines) {
    for (const QString& line : lines) waiting().appendLine(line.toStdString());
    startFilling();
}

void EventLogWindow::documentChanged(const DocumentChange& change) {
    waiting().append(change);
    startFilling();
}

void EventLogWindow::startFilling() {
    if (!isVisible() || !filling()) return;
    if (waitingLines() <= static_cast<std::size_t>(kAtOnceLines)) {
        fill(true);
        return;
    }
    if (!fillTimer_.isActive()) fillTimer_.start();
}

// Qt's plain text inserts a new block for each '\n': lines go in after a
// separator, so the gap and the end stay at the end of a line.
// The memo's own undo takes back what the user typed, not the program's lines: a
// line written in forgets the user's edits before it, and no line is kept twice.
void EventLogWindow::insertLines(QTextCursor& at, const std::string& lines) {
    QTextDocument* text = log_->document();
    text->setUndoRedoEnabled(false);
    at.insertText(QStringLiteral("\n") + QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size()) - 1));
    text->setUndoRedoEnabled(true);
}

void EventLogWindow::insertAtGap(const std::string& lines) {
    const int at = gap_.position();
    QScrollBar* bar = log_->verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    const int value = bar->value();
    const int blocksBefore = log_->document()->blockCount();
    insertLines(gap_, lines);
    gap_.setPosition(at);
    // Lines written above what the user looks at keep it in place.
    bar->setValue(atBottom ? bar->maximum() : value + log_->document()->blockCount() - blocksBefore);
}

void EventLogWindow::insertAtEnd(const std::string& lines) {
    QTextCursor end(log_->document());
    end.movePosition(QTextCursor::End);
    QScrollBar* bar = log_->verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    insertLines(end, lines);
    gapAtEnd_ = false;
    if (atBottom) bar->setValue(bar->maximum());
}

void EventLogWindow::fill(bool all) {
    makeMemo();
    QElapsedTimer slice;
    slice.start();
    const std::size_t budget = all ? std::max(before_.size(), after_.size()) : linesPerSlice_;
    // The newest lines first: those at the end, then the older ones at the gap, from their end.
    if (!after_.empty()) {
        insertAtEnd(after_.takeFront(budget));
    } else if (!before_.empty()) {
        if (gapAtEnd_) {
            // The first piece goes where the end is: the memo is scrolled there as it fills.
            const int at = gap_.position();
            insertAtEnd(before_.takeBack(budget));
            gap_.setPosition(at);
        } else {
            insertAtGap(before_.takeBack(budget));
        }
    }
    if (!all) {
        // Pieces sized to the slice: the machine's speed varies.
        const qint64 ms = std::max<qint64>(1, slice.elapsed());
        linesPerSlice_ = std::clamp<std::size_t>(linesPerSlice_ * static_cast<std::size_t>(kFillSliceMs) / static_cast<std::size_t>(ms),
                                                 500, 100000);
    }
    if (all && filling()) fill(true);
    if (!filling() || !isVisible()) fillTimer_.stop();
}

QPlainTextEdit* EventLogWindow::memo() {
    makeMemo();
    if (filling()) fill(true);
    fillTimer_.stop();
    return log_;
}

void EventLogWindow::setVisible(bool visible) {
    // Made before the window shows, so the memo shows with it.
    if (visible) makeMemo();
    QWidget::setVisible(visible);
    if (!visible) fillTimer_.stop();
}

void EventLogWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startFilling();
}

void EventLogWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}
