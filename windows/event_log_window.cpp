// The event log keeps every line for the whole run, shown or hidden.
#include "windows/event_log_window.h"

#include <QCloseEvent>

#include "ui/accessibility.h"
#include "ui/fonts.h"
#include "ui/log_view.h"
#include "ui/tool_window.h"

EventLogWindow::EventLogWindow(CubeDocument& document) : document_(document) {
    setObjectName("Form3");
    setWindowTitle("Ereignis Log");
    MakeToolWindow(*this, {335, 143});
    setFont(WindowsFont("MS Sans Serif", 11));
    text_.setPlainText(u"Ereignis Log:\n");
    document_.addObserver(this);
}

EventLogWindow::~EventLogWindow() {
    document_.removeObserver(this);
    // The memo reads the lines: it goes before them, not with the window's children after.
    delete log_;
}

void EventLogWindow::makeMemo() {
    if (log_) return;
    log_ = new LogView(text_, this);
    log_->setObjectName("log");
    NameTextField(*log_, "Ereignis Log");
    // One pixel beyond the client area on the left and top, two on the right
    // and bottom, so the memo's own border lies outside the window.
    log_->setGeometry(-1, -1, 338, 146);
}

void EventLogWindow::appended(std::int64_t oldSize) {
    if (log_) log_->linesAppended(oldSize);
}

void EventLogWindow::appendLines(const QStringList& lines) {
    const std::int64_t size = text_.size();
    for (const QString& line : lines) text_.appendLine(std::u16string_view(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<std::size_t>(line.size())));
    appended(size);
}

void EventLogWindow::documentChanged(const DocumentChange& change) {
    const std::int64_t size = text_.size();
    text_.append(change);
    appended(size);
}

LogView* EventLogWindow::memo() {
    makeMemo();
    return log_;
}

void EventLogWindow::setVisible(bool visible) {
    // Made before the window shows, so the memo shows with it.
    if (visible) makeMemo();
    QWidget::setVisible(visible);
}

void EventLogWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}
