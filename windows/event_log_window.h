// The event log window: one memo that fills it, fed by the document's changes.
#pragma once

#include <QStringList>
#include <QWidget>

#include "core/document.h"

class QPlainTextEdit;

class EventLogWindow : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    explicit EventLogWindow(CubeDocument& document);
    ~EventLogWindow() override;

    // Appends the lines at the end of the memo in one go, shown or hidden.
    void appendLines(const QStringList& lines);

    QPlainTextEdit* memo() const { return log_; }

    void documentChanged(const DocumentChange& change) override;

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CubeDocument& document_;
    QPlainTextEdit* log_ = nullptr;
};
