// The "Lösung" window: the check's verdict or a solution of the cube, kept up to date as the cube changes.
#include "windows/solution_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/cube_check.h"
#include "core/solver/solver.h"
#include "ui/accessibility.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/solver_tables_loader.h"
#include "ui/tool_window.h"

namespace {

const char* const kLoadingText = "Lösungstabellen werden berechnet …";
const char* const kSolvedText = "Der Würfel ist gelöst.";
const char* const kStaleText = "Die Lösung passt nicht mehr zum Würfel. Eine neue wird gesucht …";
const char* const kSearchingText = "Lösung wird gesucht …";
const char* const kStillSearchingText = "Noch keine Lösung in höchstens 20 Zügen gefunden. Die Suche geht weiter …";

// Every face one colour: a valid cube that is solved, wherever its centres stand.
bool IsSolvedCube(const CubeFaces& cube) {
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r)
                if (cube(f, c, r) != cube(f, 2, 2)) return false;
    return true;
}

QString MovesLeftText(std::size_t left, std::size_t total) {
    if (left == total) return total == 1 ? QStringLiteral("Lösung in 1 Zug:") : QStringLiteral("Lösung in %1 Zügen:").arg(total);
    return QStringLiteral("Noch %1 von %2 Zügen:").arg(left).arg(total);
}

}  // namespace

SolutionWindow::SolutionWindow(CubeDocument& document, SolverTablesLoader& tables)
    : document_(document), tables_(tables) {
    setObjectName("Form7");
    setWindowTitle("Lösung");
    MakeToolWindow(*this, {340, 330});
    setFont(WindowsFont("MS Sans Serif", 11));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    status_ = new QLabel(this);
    status_->setObjectName("Status");
    status_->setAccessibleName("Stand");
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(status_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("Fortschritt");
    progress_->setAccessibleName(QString::fromUtf8("Lösungstabellen"));
    progress_->setRange(0, 100);
    progress_->hide();
    layout->addWidget(progress_);

    moves_ = new QTableWidget(0, 5, this);
    moves_->setObjectName("Zuege");
    moves_->setHorizontalHeaderLabels({"Zug", "Dimension", "Spalte", "Drehweite", "Richtung"});
    moves_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    moves_->setSelectionMode(QAbstractItemView::NoSelection);
    moves_->setFocusPolicy(Qt::NoFocus);
    moves_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    moves_->verticalHeader()->setDefaultSectionSize(18);
    moves_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    NameTextField(*moves_, QString::fromUtf8("Züge der Lösung"));
    layout->addWidget(moves_, 1);

    auto* buttons = new QHBoxLayout;
    next_ = new QPushButton("Nächster Zug", this);
    next_->setObjectName("NextMove");
    all_ = new QPushButton("Alle Züge", this);
    all_->setObjectName("AllMoves");
    for (QPushButton* b : {next_, all_}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(next_, &QPushButton::clicked, this, [this] { RunGuarded([this] { nextMove(); }); });
    connect(all_, &QPushButton::clicked, this, [this] { RunGuarded([this] { allMoves(); }); });

    connect(&tables_, &SolverTablesLoader::progressChanged, this, [this](double fraction) {
        progress_->setValue(static_cast<int>(fraction * 100));
    });
    connect(&tables_, &SolverTablesLoader::ready, this, [this] {
        if (waitingForTables_) refresh(false);
    });
    connect(&tables_, &SolverTablesLoader::failed, this, [this](const QString& message) {
        if (!waitingForTables_) return;
        waitingForTables_ = false;
        progress_->hide();
        setAnswer(ErrorBoxText(message));
    });
    document_.addObserver(this);
}

SolutionWindow::~SolutionWindow() {
    document_.removeObserver(this);
    // Before the widget goes: the search posts its answer to this object.
    stopSearch();
}

void SolutionWindow::documentChanged(const DocumentChange&) {
    if (ownMove_) return;
    refresh(true);
}

void SolutionWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) compute(false);
}

void SolutionWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}

void SolutionWindow::refresh(bool outsideChange) {
    if (!isVisible()) {
        // Nothing is searched for a window nobody sees.
        stopSearch();
        stale_ = true;
        return;
    }
    compute(outsideChange);
}

void SolutionWindow::compute(bool outsideChange) {
    const bool hadMovesLeft = done_ < solution_.size();
    stopSearch();
    clearSolution();
    ++generation_;
    stale_ = false;
    waitingForTables_ = false;

    const CubeFaces cube = document_.stickers();
    const CheckResult check = CheckCube(cube);
    if (!check.valid) {
        progress_->hide();
        setAnswer(QString::fromStdString(check.message));
        return;
    }
    if (IsSolvedCube(cube)) {
        progress_->hide();
        setAnswer(kSolvedText);
        return;
    }
    if (!tables_.isReady()) {
        showLoading();
        return;
    }
    progress_->hide();
    status_->setText(outsideChange && hadMovesLeft ? kStaleText : kSearchingText);
    searching_ = true;
    const std::uint64_t generation = generation_;
    search_ = std::jthread([this, generation, tables = tables_.tables(), cube](std::stop_token stop) {
        solver::SolveOptions options;
        // Past the budget the search goes on for a solution of at most 20 moves: the window says so meanwhile.
        options.overBudget = [this, generation] {
            QMetaObject::invokeMethod(this, [this, generation] {
                if (generation == generation_ && searching_) status_->setText(kStillSearchingText);
            }, Qt::QueuedConnection);
        };
        auto moves = solver::Solve(*tables, cube, options, stop);
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(this, [this, generation, moves] { showSolution(generation, moves); },
                                  Qt::QueuedConnection);
    });
}

void SolutionWindow::showLoading() {
    waitingForTables_ = true;
    progress_->setValue(static_cast<int>(tables_.progress() * 100));
    progress_->show();
    status_->setText(kLoadingText);
    tables_.start();
}

void SolutionWindow::showSolution(std::uint64_t generation, const std::optional<std::vector<LayerMove>>& moves) {
    if (generation != generation_) return;
    searching_ = false;
    if (search_.joinable()) search_.join();  // it has posted this answer and is ending
    if (!moves) {
        setAnswer("Es wurde keine Lösung gefunden.");
        return;
    }
    if (moves->empty()) {
        setAnswer(kSolvedText);
        return;
    }
    solution_ = *moves;
    moves_->setRowCount(static_cast<int>(solution_.size()));
    for (std::size_t i = 0; i < solution_.size(); ++i) {
        const LayerMove m = solution_[i];
        const Turn t = *LayerTurn(m.layer, m.quarters);
        const int row = static_cast<int>(i);
        auto* move = new QTableWidgetItem(QString::fromStdString(solver::SolverMoveText(m)));
        // A mark the user cannot set: done or not is the buttons' to say.
        move->setFlags(Qt::ItemIsEnabled);
        move->setCheckState(Qt::Unchecked);
        moves_->setItem(row, 0, move);
        const int numbers[] = {t.dimension, t.column, t.distance, t.direction};
        for (int k = 0; k < 4; ++k) {
            auto* item = new QTableWidgetItem(QString::number(numbers[k]));
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            moves_->setItem(row, k + 1, item);
        }
    }
    next_->setEnabled(true);
    all_->setEnabled(true);
    setAnswer(MovesLeftText(solution_.size(), solution_.size()));
}

void SolutionWindow::nextMove() {
    if (done_ >= solution_.size()) return;
    const LayerMove m = solution_[done_];
    struct OwnMove {
        bool& flag;
        explicit OwnMove(bool& f) : flag(f) { flag = true; }
        ~OwnMove() { flag = false; }
    };
    {
        const OwnMove own(ownMove_);
        document_.turn(*LayerTurn(m.layer, m.quarters));
    }
    markDone(done_++);
    if (done_ == solution_.size()) {
        next_->setEnabled(false);
        all_->setEnabled(false);
        setAnswer(kSolvedText);
    } else {
        status_->setText(MovesLeftText(solution_.size() - done_, solution_.size()));
    }
}

void SolutionWindow::allMoves() {
    while (done_ < solution_.size()) nextMove();
}

void SolutionWindow::markDone(std::size_t row) {
    const int r = static_cast<int>(row);
    for (int k = 0; k < moves_->columnCount(); ++k)
        if (QTableWidgetItem* item = moves_->item(r, k)) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    moves_->item(r, 0)->setCheckState(Qt::Checked);
    if (r + 1 < moves_->rowCount()) moves_->scrollToItem(moves_->item(r + 1, 0));
}

void SolutionWindow::clearSolution() {
    solution_.clear();
    done_ = 0;
    moves_->setRowCount(0);
    next_->setEnabled(false);
    all_->setEnabled(false);
}

void SolutionWindow::stopSearch() {
    searching_ = false;
    if (search_.joinable()) {
        search_.request_stop();
        search_.join();
    }
}

void SolutionWindow::setAnswer(const QString& text) {
    status_->setText(text);
    Q_EMIT answered();
}
