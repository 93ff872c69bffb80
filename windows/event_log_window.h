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

    // Appends the lines at the end of the log in one go. While the window is
    // hidden they wait and go into the memo together when it is next shown or
    // read: laying out text nobody sees was most of a scramble's cost.
    void appendLines(const QStringList& lines);

    // The memo with every line so far. It is made when the window is first
    // shown or the memo first asked for: a text field costs the start-up a
    // font and a layout, and the window starts hidden.
    QPlainTextEdit* memo();

    void setVisible(bool visible) override;

    void documentChanged(const DocumentChange& change) override;

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeMemo();
    void appendWaitingLines();

    CubeDocument& document_;
    QPlainTextEdit* log_ = nullptr;
    QStringList waiting_;
};
