// Loading or building the solver's tables off the user-interface thread.
#include "ui/solver_tables_loader.h"

#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "core/solver/optimal.h"
#include "core/solver/solver.h"

// The worker reaches the loader only through this, under its lock, and only
// while the loader lives.
struct SolverTablesLoader::Link {
    std::mutex mutex;
    std::condition_variable ended;
    SolverTablesLoader* loader = nullptr;  // null once the loader is gone
    bool done = false;                     // the worker has returned
    std::atomic<int> reportedPercent{-1};  // the worker's last report, so the queue gets at most 100
};

SolverTablesLoader::SolverTablesLoader() = default;

SolverTablesLoader::~SolverTablesLoader() {
    if (!worker_.joinable()) return;
    worker_.request_stop();
    std::unique_lock lock(link_->mutex);
    link_->loader = nullptr;  // from here on the worker posts nothing
    // A build ends within a step of the stop request; a thread that takes
    // longer is stuck where no stop reaches it.
    const bool ended = link_->ended.wait_for(lock, std::chrono::milliseconds(500), [this] { return link_->done; });
    lock.unlock();
    if (ended)
        worker_.join();
    else
        worker_.detach();
}

void SolverTablesLoader::start() {
    if (started_) return;
    started_ = true;
    if (worker_.joinable()) worker_.join();  // a failed earlier attempt, already over
    link_ = std::make_shared<Link>();
    link_->loader = this;
    worker_ = std::jthread([link = link_](std::stop_token stop) {
        // Runs call(loader) on the loader's thread, unless the loader is gone.
        const auto post = [&link](auto call) {
            const std::lock_guard lock(link->mutex);
            if (SolverTablesLoader* loader = link->loader)
                QMetaObject::invokeMethod(loader, [loader, call] { call(loader); }, Qt::QueuedConnection);
        };
        std::shared_ptr<const solver::Tables> tables;
        std::shared_ptr<const solver::CornerDepths> corners;
        QString error;
        try {
            tables = solver::LoadOrBuildTables(
                solver::DefaultCacheDir(),
                [&](double fraction) {
                    const int percent = static_cast<int>(fraction * 100);
                    if (link->reportedPercent.exchange(percent) == percent) return;
                    post([fraction](SolverTablesLoader* loader) {
                        loader->progress_ = fraction;
                        Q_EMIT loader->progressChanged(fraction);
                    });
                },
                stop);
            if (tables) corners = solver::CornerDepths::Build(*tables, stop);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (!stop.stop_requested()) {
            if ((!tables || !corners) && error.isEmpty()) error = QStringLiteral("Die Lösungstabellen konnten nicht berechnet werden");
            if (!corners) tables.reset();
            post([tables, corners, error](SolverTablesLoader* loader) { loader->finish(tables, corners, error); });
        }
        const std::lock_guard lock(link->mutex);
        link->done = true;
        link->ended.notify_all();
    });
}

void SolverTablesLoader::finish(std::shared_ptr<const solver::Tables> tables,
                                std::shared_ptr<const solver::CornerDepths> corners, const QString& error) {
    if (!tables || !corners) {
        started_ = false;
        Q_EMIT failed(error);
        return;
    }
    tables_ = std::move(tables);
    corners_ = std::move(corners);
    progress_ = 1;
    Q_EMIT ready();
}
