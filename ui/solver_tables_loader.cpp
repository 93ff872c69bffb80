// Loading or building the solver's tables off the user-interface thread.
#include "ui/solver_tables_loader.h"

#include <QMetaObject>
#include <exception>

#include "core/solver/solver.h"

SolverTablesLoader::SolverTablesLoader() = default;

SolverTablesLoader::~SolverTablesLoader() {
    // Joined here, before QObject's destructor: the worker posts to this object
    // until it ends, and a post to a dead object would crash.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void SolverTablesLoader::start() {
    if (started_) return;
    started_ = true;
    if (worker_.joinable()) worker_.join();  // a failed earlier attempt, already over
    reportedPercent_ = -1;
    worker_ = std::jthread([this](std::stop_token stop) {
        std::shared_ptr<const solver::Tables> tables;
        QString error;
        try {
            tables = solver::LoadOrBuildTables(
                solver::DefaultCacheDir(),
                [this](double fraction) {
                    const int percent = static_cast<int>(fraction * 100);
                    if (reportedPercent_.exchange(percent) == percent) return;
                    QMetaObject::invokeMethod(
                        this,
                        [this, fraction] {
                            progress_ = fraction;
                            Q_EMIT progressChanged(fraction);
                        },
                        Qt::QueuedConnection);
                },
                stop);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (stop.stop_requested()) return;
        if (!tables && error.isEmpty()) error = QStringLiteral("Die Lösungstabellen konnten nicht berechnet werden");
        QMetaObject::invokeMethod(this, [this, tables, error] { finish(tables, error); }, Qt::QueuedConnection);
    });
}

void SolverTablesLoader::finish(std::shared_ptr<const solver::Tables> tables, const QString& error) {
    if (!tables) {
        started_ = false;
        Q_EMIT failed(error);
        return;
    }
    tables_ = std::move(tables);
    progress_ = 1;
    Q_EMIT ready();
}
