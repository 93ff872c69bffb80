// The event log keeps every line for the whole run, shown or hidden.
#include "windows/event_log_window.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

#include "ui/accessibility.h"
#include "ui/fonts.h"
#include "ui/text_menu.h"
#include "ui/tool_window.h"

EventLogWindow::EventLogWindow(CubeDocument& document) : document_(document) {
    setObjectName("Form3");
    setWindowTitle("Ereignis Log");
    MakeToolWindow(*this, {335, 143});
    setFont(WindowsFont("MS Sans Serif", 11));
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
}

void EventLogWindow::appendLines(const QStringList& lines) {
    waiting_ += lines;
    if (isVisible()) appendWaitingLines();
}

void EventLogWindow::appendWaitingLines() {
    makeMemo();
    if (waiting_.isEmpty()) return;
    log_->appendPlainText(waiting_.join('\n'));
    waiting_.clear();
}

QPlainTextEdit* EventLogWindow::memo() {
    appendWaitingLines();
    return log_;
}

void EventLogWindow::setVisible(bool visible) {
    // Made before the window shows, so the memo shows with it.
    if (visible) makeMemo();
    QWidget::setVisible(visible);
}

void EventLogWindow::showEvent(QShowEvent* event) {
    appendWaitingLines();
    QWidget::showEvent(event);
}

void EventLogWindow::documentChanged(const DocumentChange& change) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(change.logLines.size()));
    for (const std::string& line : change.logLines) lines << QString::fromStdString(line);
    appendLines(lines);
}

void EventLogWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}
