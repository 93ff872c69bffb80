// The solver's tables, loaded from the cache or built once per run on a worker thread, for every window that needs them.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace solver {
class Tables;
}

class SolverTablesLoader : public QObject {
    Q_OBJECT
public:
    SolverTablesLoader();
    // Stops a build under way and waits for its thread: the build looks at the
    // stop request between its steps, so this takes at most one step.
    ~SolverTablesLoader() override;
    SolverTablesLoader(const SolverTablesLoader&) = delete;
    SolverTablesLoader& operator=(const SolverTablesLoader&) = delete;

    // Starts loading or building unless that has begun already; never waits.
    void start();
    bool started() const { return started_; }
    bool isReady() const { return tables_ != nullptr; }
    // Null until ready.
    std::shared_ptr<const solver::Tables> tables() const { return tables_; }
    // The last progress reported, 0..1.
    double progress() const { return progress_; }

Q_SIGNALS:
    void progressChanged(double fraction);
    void ready();
    // The build failed (no memory, say); start() tries again.
    void failed(const QString& message);

private:
    void finish(std::shared_ptr<const solver::Tables> tables, const QString& error);

    std::shared_ptr<const solver::Tables> tables_;
    bool started_ = false;
    double progress_ = 0;
    std::atomic<int> reportedPercent_{-1};  // the worker's last report, so the queue gets at most 100
    std::jthread worker_;
};
