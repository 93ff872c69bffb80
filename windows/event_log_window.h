// The event log window: one memo that fills it, fed by the document's changes.
#pragma once

#include <QStringList>
#include <QWidget>

#include "core/document.h"
#include "core/log_text.h"
#include "ui/log_view.h"

class EventLogWindow : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    explicit EventLogWindow(CubeDocument& document);
    ~EventLogWindow() override;

    // Appends the lines at the end of the log.
    void appendLines(const QStringList& lines);

    // The memo with every line so far. It is made when the window is first shown or the
    // memo first asked for: a text field costs the start-up a font and a layout, and the
    // window starts hidden. The lines themselves are kept compactly from the start (a
    // turn's line is one byte), shown or hidden, and the memo lays out only those in view.
    LogView* memo();
    const LogText& lines() const { return text_; }

    void setVisible(bool visible) override;

    void documentChanged(const DocumentChange& change) override;

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeMemo();
    void appended(std::int64_t oldSize);

    CubeDocument& document_;
    LogText text_;
    LogView* log_ = nullptr;
};
