// The main window's "Extras" menu (the check and the "Lösung" window) and the random-state scramble.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/cube_check.h"
#include "core/face_turns.h"
#include "core/mistake_pointer.h"
#include "ui/application_title.h"
#include "ui/error_box.h"
#include "ui/modal.h"
#include "ui/solver_tables_loader.h"
#include "ui/tool_window.h"
#include "windows/main_window.h"
#include "windows/smart_cube_window.h"
#include "windows/solution_window.h"

namespace {

// Fills the "Extras" menu and runs its commands, along with the scramble to a random state. The
// tool windows are made on demand: a command calls makeToolWindows, and the setters here then
// store the window and tie its closing to the tick of its menu entry, so the menu has to be built
// before a window can report being closed. The solver's tables are shared: the scramble waits for
// them and gives up without them, while the check uses them only if they are already there.
const char* const kRandomScrambleStepName = "Verdrehen zufällig";

}  // namespace

void MainWindow::buildExtrasMenu() {
    extrasMenu_ = menuBar()->addMenu("Extras");
    extrasMenu_->setObjectName("Extras1");
    check_ = addEntry(extrasMenu_, "Wuerfelpruefen1", "Würfel prüfen", QKeySequence(Qt::CTRL | Qt::Key_P),
                      &MainWindow::checkCube);
    showSolution_ = addEntry(extrasMenu_, "Loesung1", "Lösung", QKeySequence(Qt::CTRL | Qt::Key_R),
                             &MainWindow::toggleSolution);
    // Checkable because the entry's tick mirrors whether the window is open; the check above is a
    // one-off command and has no tick.
    showSolution_->setCheckable(true);
    showSmartCube_ = addEntry(extrasMenu_, "SmartWuerfel1", QString::fromUtf8("Smart-Würfel verbinden …"), QKeySequence(),
                              &MainWindow::toggleSmartCube);
    showSmartCube_->setCheckable(true);
}

void MainWindow::setSmartCubeWindow(SmartCubeWindow& window) {
    // Only the address is kept, so the window has to outlive its use here.
    smartCube_ = &window;
    connect(&window, &SmartCubeWindow::closedByUser, this, [this] { showSmartCube_->setChecked(false); });
}

void MainWindow::toggleSmartCube() {
    makeToolWindows();
    // The pointer stays null until setSmartCubeWindow has been called, and then the command does
    // nothing.
    if (smartCube_) ToggleToolWindow(*showSmartCube_, *smartCube_, this);
}

void MainWindow::setSolutionTools(SolutionWindow& solution, SolverTablesLoader& tables) {
    solution_ = &solution;
    solverTables_ = &tables;
    connect(&solution, &SolutionWindow::closedByUser, this, [this] { showSolution_->setChecked(false); });
    connect(&solution, &SolutionWindow::framedCellsChanged, this, [this](const std::vector<ShownCell>& cells) { setFramedCells(cells); });
}

void MainWindow::setFramedCells(const std::vector<ShownCell>& cells) {
    // An unchanged list costs no redraw of the six grids.
    if (cells == framed_) return;
    framed_ = cells;
    repaintNet();
}

QString MainWindow::checkMessage(const CheckResult& result) const {
    // This text remains the answer for a valid cube, while the tables are not ready, and when
    // PointAtMistake finds no piece to name.
    QString message = QString::fromStdString(result.message);
    // With the solver's tables at hand, a twist, a flip or a parity is pinned on the likeliest piece.
    if (!result.valid && solverTables_ && solverTables_->isReady())
        if (const auto pointed = PointAtMistake(*solverTables_->tables(), document_.stickers(), result))
            message = QString::fromStdString(PointedMessage(*pointed));
    return message;
}

void MainWindow::checkCube() {
    const CheckResult result = CheckCube(document_.stickers());
    const QString message = checkMessage(result);
    QMessageBox box(result.valid ? QMessageBox::Information : QMessageBox::Warning, ApplicationTitle(), message,
                    QMessageBox::NoButton, this);
    box.setObjectName("CheckMessage");
    // Without this, Qt would guess the format and could read a message as rich text.
    box.setTextFormat(Qt::PlainText);
    AddOkButton(box);
    ExecModal(box);
}

void MainWindow::toggleSolution() {
    // Has to come first: it leads to setSolutionTools, which sets the pointer dereferenced below.
    makeToolWindows();
    ToggleToolWindow(*showSolution_, *solution_, this);
}

bool MainWindow::waitForSolverTables() {
    makeToolWindows();
    if (!solverTables_->isReady()) {
        // The tables come from the worker thread; the dialog only waits for them
        // and leaves the cube as it is when cancelled. The build goes on either way.
        QProgressDialog wait(QStringLiteral("Lösungstabellen werden berechnet …"), QStringLiteral("Abbrechen"), 0, 100,
                             this);
        wait.setObjectName("TablesProgress");
        wait.setWindowTitle(ApplicationTitle());
        wait.setWindowModality(Qt::ApplicationModal);
        // Reaching 100 must not close or reset the dialog, since only the loader's ready signal
        // means the tables can be used.
        wait.setAutoClose(false);
        wait.setAutoReset(false);
        wait.setMinimumDuration(0);
        // The loader may already be under way, so the bar starts at its present fraction: 0.376
        // gives 37, as the cast drops the rest.
        wait.setValue(static_cast<int>(solverTables_->progress() * 100));
        connect(solverTables_, &SolverTablesLoader::progressChanged, &wait,
                [&wait](double fraction) { wait.setValue(static_cast<int>(fraction * 100)); });
        connect(solverTables_, &SolverTablesLoader::ready, &wait, &QDialog::accept);
        connect(solverTables_, &SolverTablesLoader::failed, &wait, &QDialog::reject);
        connect(&wait, &QProgressDialog::canceled, &wait, &QDialog::reject);
        // Started once the dialog is listening, so its reports reach the bar.
        solverTables_->start();
        ExecModal(wait);
    }
    // The loader decides, not the dialog's result: after a cancel or a failure this is false
    // unless the tables are ready by then.
    return solverTables_->isReady();
}

void MainWindow::scrambleRandomState() {
    if (!waitForSolverTables()) return;
    const std::vector<LayerMove> moves = solver::RandomStateScramble(*solverTables_->tables(), randomState_);
    std::vector<Turn> turns;
    // Relies on LayerTurn having a turn for each move of the scramble, as the result is
    // dereferenced directly.
    for (const LayerMove& m : moves) turns.push_back(*LayerTurn(m.layer, m.quarters));
    // The whole scramble goes to the document in one call under one step name, with a single log
    // line made of that name, a colon and the moves.
    document_.turnSequence(turns, kRandomScrambleStepName,
                           {std::string(kRandomScrambleStepName) + ": " + solver::SolverMovesText(moves)});
}
