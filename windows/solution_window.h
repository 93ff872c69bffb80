// The "Lösung" window: a solution of the cube in face turns, performed one move at a time or all at once.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "core/document.h"
#include "core/face_turns.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class SolverTablesLoader;

class SolutionWindow : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    SolutionWindow(CubeDocument& document, SolverTablesLoader& tables);
    ~SolutionWindow() override;

    // The buttons' commands: the next move of the solution, and all the moves
    // left, each an ordinary turn of its own.
    void nextMove();
    void allMoves();

    const std::vector<LayerMove>& solution() const { return solution_; }
    std::size_t movesDone() const { return done_; }
    // A search for the cube as it is now is running.
    bool searching() const { return searching_; }

    QLabel* statusLabel() const { return status_; }
    QProgressBar* progressBar() const { return progress_; }
    QTableWidget* movesTable() const { return moves_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* allButton() const { return all_; }

    void documentChanged(const DocumentChange& change) override;

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();
    // The window shows what it has to say about the cube as it is now.
    void answered();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the window shows is for the cube as it is now, or (hidden) is worked
    // out when it is shown next.
    void refresh(bool outsideChange);
    void compute(bool outsideChange);
    void showSolution(std::uint64_t generation, const std::optional<std::vector<LayerMove>>& moves);
    void showLoading();
    void stopSearch();
    void clearSolution();
    void markDone(std::size_t row);
    void setAnswer(const QString& text);
    void announceStatus();

    CubeDocument& document_;
    SolverTablesLoader& tables_;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableWidget* moves_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* all_ = nullptr;

    std::vector<LayerMove> solution_;
    std::size_t done_ = 0;
    bool allMoves_ = false;    // "Alle Züge" runs: its state is said once, at its end
    bool ownMove_ = false;     // the change being reported is this window's own move
    bool stale_ = true;        // the cube changed while the window was hidden
    bool waitingForTables_ = false;
    bool searching_ = false;
    std::uint64_t generation_ = 0;  // counts the cubes asked about; a late answer for an older one is dropped
    std::jthread search_;
};
