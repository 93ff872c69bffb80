// The "Zugfolge" window: move sequences typed in notation and performed, and the run's turns written as notation.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/document.h"
#include "core/notation.h"

class MoveHistoryView;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The step name of "Ausführen" and of "Schritt".
inline constexpr const char* kSequenceStepName = "Zugfolge";

class MoveSequenceWindow : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    // An input up to this many characters is read at each edit; a longer one
    // after a pause in typing of kParsePauseMs, on a thread of its own.
    static constexpr int kReadAtOnceCharacters = 20'000;
    static constexpr int kParsePauseMs = 200;
    // A sequence of more turns than this is made in slices of about kSliceMs,
    // with a progress dialog that can cancel it.
    static constexpr std::size_t kTurnsAtOnce = 200'000;
    static constexpr std::size_t kSliceMs = 40;

    explicit MoveSequenceWindow(CubeDocument& document);
    ~MoveSequenceWindow() override;

    // The buttons' commands.
    void runSequence();   // "Ausführen": the whole input as one step
    void stepSequence();  // "Schritt": the next move of the input as one step
    void invertInput();   // "Umkehren"
    void copyHistory();   // "Kopieren"

    // The run's turns as notation on one line, as "Kopieren" copies it.
    QString historyLine() const;
    // The 0-based number of the move "Schritt" performs next.
    std::size_t nextMove() const { return next_; }

    // The controls are made when the window is first shown or one of them is
    // first asked for: the two text fields cost the start-up a font and their
    // layouts, and the window starts hidden. Till then only the data is kept.
    QPlainTextEdit* input() { return makeControls(), input_; }
    QLabel* errorLabel() { return makeControls(), error_; }
    QLabel* nextMoveLabel() { return makeControls(), nextLabel_; }
    QPushButton* runButton() { return makeControls(), run_; }
    QPushButton* stepButton() { return makeControls(), step_; }
    QPushButton* invertButton() { return makeControls(), invert_; }
    QPushButton* copyButton() { return makeControls(), copy_; }
    MoveHistoryView* history() { return makeControls(), history_; }
    QLabel* keysHint() { return makeControls(), keysHint_; }

    void setVisible(bool visible) override;

    void documentChanged(const DocumentChange& change) override;

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void makeControls();
    void inputEdited();
    void startParse();
    void parseDone(std::uint64_t revision, ParsedMoves parsed);
    // The input read as it is now, waiting for the thread or reading it here.
    void readInputNow();
    void performTurns(std::span<const Turn> turns);
    // Whether the input reads; if not, its error is shown and marked.
    bool inputReads();
    void showError(const NotationError& error);
    void markSpan(const TextSpan& span, const QColor& background, const QColor& text);
    // The error text's colour from the window's palette.
    void colourErrorText();
    void showNextMove(bool mark);
    void appendHistory(const TurnRange& turns);
    void dropHistory(std::size_t turnCount);

    CubeDocument& document_;
    QPlainTextEdit* input_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* nextLabel_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* step_ = nullptr;
    QPushButton* invert_ = nullptr;
    QPushButton* copy_ = nullptr;
    MoveHistoryView* history_ = nullptr;
    QLabel* keysHint_ = nullptr;

    ParsedMoves parsed_;  // the input as last read
    std::size_t next_ = 0;
    std::uint64_t inputRevision_ = 0, parsedRevision_ = 0;  // of the input's edits
    QTimer parseTimer_;
    std::thread parser_;
    bool parsing_ = false;
    bool running_ = false;  // a long sequence is being made

    // The history as its field shows it and "Kopieren" copies it: moves parted by
    // spaces. turnStarts_[k] is the text's length before turn k was written, so an
    // undo cuts its turns off at once.
    std::string historyText_;
    std::vector<std::uint32_t> turnStarts_;
};
