// The event log window: one memo that fills it, fed by the document's changes.
#pragma once

#include <QStringList>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include "core/document.h"
#include "core/log_backlog.h"

class QPlainTextEdit;

class EventLogWindow : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    // A backlog up to this many lines goes into the memo at once; a longer one in
    // pieces of about kFillSliceMs each, the newest first, so the window opens at
    // its end and answers the user in between.
    static constexpr qsizetype kAtOnceLines = 5000;
    static constexpr int kFillSliceMs = 25;

    explicit EventLogWindow(CubeDocument& document);
    ~EventLogWindow() override;

    // Appends the lines at the end of the log. While the window is hidden they
    // wait, a turn's line as its four numbers, and go into the memo when it is
    // next shown or read: laying out text nobody sees was most of a scramble's cost.
    void appendLines(const QStringList& lines);

    // The memo with every line so far (what still waits is written in first). It is
    // made when the window is first shown or the memo first asked for: a text
    // field costs the start-up a font and a layout, and the window starts hidden.
    QPlainTextEdit* memo();
    // Whether lines still wait to be written into the memo.
    bool filling() const { return !before_.empty() || !after_.empty(); }
    // The lines waiting and the heap they hold.
    std::size_t waitingLines() const { return before_.size() + after_.size(); }
    std::size_t waitingBytes() const { return before_.bytes() + after_.bytes(); }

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
    LogBacklog& waiting();
    // Writes waiting lines into the memo: all of them, or as many as fit in one slice.
    void fill(bool all);
    void insertLines(QTextCursor& at, const std::string& lines);
    void insertAtGap(const std::string& lines);
    void insertAtEnd(const std::string& lines);
    void startFilling();

    CubeDocument& document_;
    QPlainTextEdit* log_ = nullptr;
    // The memo's text is: its lines, [before_], the lines after the gap, [after_].
    // `before_` is filled in from its end at the gap, `after_` from its start at the end.
    LogBacklog before_;
    LogBacklog after_;
    QTextCursor gap_;
    bool gapAtEnd_ = true;  // nothing written after the gap yet
    QTimer fillTimer_;
    std::size_t linesPerSlice_ = 2000;
};
