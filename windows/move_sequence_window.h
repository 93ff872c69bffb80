// The "Zugfolge" window: move sequences typed in notation and performed, and the run's turns written as notation.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/notation.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The step name of "Ausführen" and of "Schritt".
inline constexpr const char* kSequenceStepName = "Zugfolge";

class MoveSequenceWindow : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    // The history breaks its text into lines of this many moves, so an append
    // lays out one short line, never the whole history.
    static constexpr int kMovesPerLine = 16;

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
    QPlainTextEdit* history() { return makeControls(), history_; }
    QLabel* keysHint() { return makeControls(), keysHint_; }

    void setVisible(bool visible) override;

    void documentChanged(const DocumentChange& change) override;

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeControls();
    void inputEdited();
    // Whether the input reads; if not, its error is shown and marked.
    bool inputReads();
    void showError(const NotationError& error);
    void markSpan(const TextSpan& span, const QColor& background);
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
    QPlainTextEdit* history_ = nullptr;
    QLabel* keysHint_ = nullptr;

    ParsedMoves parsed_;  // the input as read at its last edit
    std::size_t next_ = 0;

    // The history exactly as its text field holds it: moves parted by spaces,
    // lines by '\n'. turnStarts_[k] is the text's length before turn k was
    // written, so an undo cuts its turns off at once.
    std::string historyText_;
    std::vector<std::uint32_t> turnStarts_;
    int movesInLine_ = 0;
};
