// A smart cube's turn from the notification's arrival to the repainted net, beside a letter
// key's turn (the same document step and repaint without the decoder); and the CPU the
// program takes while a cube is connected and still. The frames are GoCube's recorded turn
// notifications, which carry no counter and so can be fed again and again.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <vector>

#include "bench/windows_bench_main.h"
#include "tests/core/smartcube_recordings.h"
#include "ui/smart_cube_link.h"
#include "windows/main_window.h"

namespace {

class FeedTransport : public SmartCubeTransport {
public:
    QStringList services;
    void startSearch() override {}
    void stopSearch() override {}
    void connectTo(const FoundCube&) override { Q_EMIT servicesFound(services); }
    void open(const smartcube::Profile&) override { Q_EMIT ready(); }
    void write(const smartcube::Write&) override {}
    void disconnectFromCube() override {}
    double now() const override { return 0; }
    void feed(const recordings::Traffic& t) {
        Q_EMIT received(QString::fromStdString(t.characteristic),
                        QByteArray(reinterpret_cast<const char*>(t.data.data()), static_cast<qsizetype>(t.data.size())), 0);
    }
};

struct Connected {
    FeedTransport* transport = nullptr;
    std::unique_ptr<SmartCubeLink> link;
    std::vector<recordings::Traffic> turns;  // the recording's turn frames
};

Connected& Cube() {
    static Connected c = [] {
        Connected c;
        const auto rec = recordings::Load(recordings::Folder() / "fixture_GoCube_gocube_2026-04-14T11-43-52.json");
        c.transport = new FeedTransport;
        c.link = std::make_unique<SmartCubeLink>(BenchProgram()->document(), c.transport);
        FoundCube cube;
        cube.name = QString::fromStdString(rec.name);
        cube.family = rec.family;
        c.link->connectCube(cube);
        for (const auto& t : rec.traffic)
            if (t.op == "notify" && t.data.size() > 3 && t.data[2] == 0x01) c.turns.push_back(t);
        return c;
    }();
    return c;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One notification: decoded, a "Drehen" step with its log line, the net repainted (synchronously).
void BM_NotificationToRepaint(benchmark::State& state) {
    Connected& c = Cube();
    Main()->setSolvedCube();
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const double start = Now();
        c.transport->feed(c.turns[k++ % c.turns.size()]);
        ms.push_back(Now() - start);
    }
    state.counters["p95 ms"] = Percentile(ms, 0.95);
    state.counters["max ms"] = Percentile(ms, 1.0);
}
BENCHMARK(BM_NotificationToRepaint)->Unit(benchmark::kMicrosecond);

// The reference: the letter key R, the same step and repaint.
void BM_LetterKeyTurn(benchmark::State& state) {
    Main()->setSolvedCube();
    std::vector<double> ms;
    for (auto _ : state) {
        const double start = Now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
        QCoreApplication::sendEvent(Main(), &press);
        ms.push_back(Now() - start);
    }
    state.counters["p95 ms"] = Percentile(ms, 0.95);
    state.counters["max ms"] = Percentile(ms, 1.0);
}
BENCHMARK(BM_LetterKeyTurn)->Unit(benchmark::kMicrosecond);

// A second of the event loop with the cube connected and still: the CPU it takes.
void BM_IdleConnected(benchmark::State& state) {
    Cube();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        timespec a{}, b{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        const double start = Now();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        wall += Now() - start;
        cpu += static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
    }
    state.counters["CPU % of a core"] = 100 * cpu / wall;
}
BENCHMARK(BM_IdleConnected)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The main window shown, so that every repaint really paints.
    return RunWindowBenchmarks(argc, argv, [] { return static_cast<QWidget*>(Main()); });
}
