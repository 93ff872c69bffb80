// The solver's tables, loaded from the cache or built once per run on a worker thread, for every window that needs them.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <thread>

namespace solver {
class Tables;
class CornerDepths;
}

class SolverTablesLoader : public QObject {
    Q_OBJECT
public:
    SolverTablesLoader();
    // Stops a build under way and gives its thread a moment to end; a thread
    // that does not (one stuck in a system call on a hung file system) is
    // left to end on its own, so quitting never waits on it.
    ~SolverTablesLoader() override;
    SolverTablesLoader(const SolverTablesLoader&) = delete;
    SolverTablesLoader& operator=(const SolverTablesLoader&) = delete;

    // Starts loading or building unless that has begun already; never waits.
    void start();
    bool started() const { return started_; }
    bool isReady() const { return tables_ != nullptr; }
    // Null until ready.
    std::shared_ptr<const solver::Tables> tables() const { return tables_; }
    // The exact corner distances the optimal search is bounded by, built from the tables (a tenth of a
    // second, 6 MB) as they come; null until ready.
    std::shared_ptr<const solver::CornerDepths> cornerDepths() const { return corners_; }
    // The last progress reported, 0..1.
    double progress() const { return progress_; }

Q_SIGNALS:
    void progressChanged(double fraction);
    void ready();
    // The build failed (no memory, say); start() tries again.
    void failed(const QString& message);

private:
    struct Link;  // what the worker shares with the loader, which may go first

    void finish(std::shared_ptr<const solver::Tables> tables, std::shared_ptr<const solver::CornerDepths> corners,
                const QString& error);

    std::shared_ptr<const solver::Tables> tables_;
    std::shared_ptr<const solver::CornerDepths> corners_;
    bool started_ = false;
    double progress_ = 0;
    std::shared_ptr<Link> link_;
    std::jthread worker_;
};
