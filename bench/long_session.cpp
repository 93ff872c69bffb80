// Long sessions: what a sequence of n moves costs through the "Zugfolge" window
// against the bare engine, the memory a held turn costs with the event log
// hidden and shown, the longest freeze of the log's first show with n waiting
// lines, the undo of the n-move step, and the memory after many scrambles with the
// log shown throughout or shown at the end.
// Usage: long_session apply|memory|logshow|undo N   or   long_session scrambles|scrambles-shown N
// Prints "key value" lines. A freeze is the longest gap between two wake-ups
// of the event loop (a zero timer's firings) while the action runs.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/notation.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/move_sequence_window.h"

namespace {

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

long StatusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(key)) return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}
double HeapBytes() {
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);  // large blocks are mapped apart
}

// Runs `action`, then the event loop until `done` holds; returns the wall time and the longest gap
// between two firings of a zero timer (the longest the window could not answer).
struct Timed {
    double ms = 0, longestGapMs = 0;
};
Timed RunWatched(const std::function<void()>& action, const std::function<bool()>& done) {
    QElapsedTimer wall, gap;
    Timed t;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        t.longestGapMs = std::max(t.longestGapMs, Ms(gap));
        gap.start();
    });
    beat.start();
    wall.start();
    gap.start();
    action();
    t.longestGapMs = std::max(t.longestGapMs, Ms(gap));
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    t.ms = Ms(wall);
    t.longestGapMs = std::max(t.longestGapMs, Ms(gap));
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Sequence(long n) { return "(R U)" + std::to_string(n / 2); }

void WaitExposed(QWidget& w) {
    w.show();
    QElapsedTimer wait;
    wait.start();
    while ((!w.windowHandle() || !w.windowHandle()->isExposed()) && wait.elapsed() < 5000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The input typed and read (off the keystroke path, as the window does), before anything is timed.
void TypeSequence(ProgramWindows& p, long n) {
    MoveSequenceWindow& w = p.moveSequence();
    w.input()->setPlainText(QString::fromStdString(Sequence(n)));
    w.runButton();  // the controls exist
    QCoreApplication::processEvents();
}

int Apply(ProgramWindows& p, long n) {
    MoveSequenceWindow& w = p.moveSequence();
    WaitExposed(p.mainWindow());
    WaitExposed(w);
    TypeSequence(p, n);
    const ParsedMoves parsed = ParseMoves(Sequence(n));
    CubeFaces cube;
    FillStandardCube(cube);
    std::vector<double> window, bare, gaps;
    // A short sequence takes a millisecond: more rounds, so one slow round moves the median less.
    const int rounds = n <= 100000 ? 25 : 7;
    for (int round = 0; round < rounds; ++round) {
        // In turn, so the machine's changing speed falls on both alike.
        QElapsedTimer t;
        t.start();
        ApplyTurns(cube, parsed.turns);
        bare.push_back(Ms(t));
        const Timed run = RunWatched([&] { w.runButton()->click(); }, [] { return true; });
        window.push_back(run.ms);
        gaps.push_back(run.longestGapMs);
        p.document().undo();
        QCoreApplication::processEvents();
    }
    std::printf("apply_ms %.2f\nbare_ms %.2f\nlongest_gap_ms %.2f\n", Median(window), Median(bare), *std::max_element(gaps.begin(), gaps.end()));
    return 0;
}

int Memory(ProgramWindows& p, long n) {
    MoveSequenceWindow& w = p.moveSequence();
    WaitExposed(w);
    TypeSequence(p, n);
    // one short run first, so fonts, caches and the dialog's first use are not counted
    p.mainWindow().scrambleAction(1)->trigger();
    p.document().undo();
    QCoreApplication::processEvents();
    const double heap0 = HeapBytes();
    const long rss0 = StatusKiB("VmRSS:");
    w.runButton()->click();
    QCoreApplication::processEvents();
    const double heap1 = HeapBytes();
    const long rss1 = StatusKiB("VmRSS:");
    std::printf("hidden_heap_bytes_per_turn %.2f\nhidden_rss_bytes_per_turn %.2f\n", (heap1 - heap0) / static_cast<double>(n),
                static_cast<double>(rss1 - rss0) * 1024 / static_cast<double>(n));
    // The log shown: its lines stay as they were kept, and the memo lays out those in view.
    const std::size_t lines = p.eventLog().lines().lineCount();
    const double kept = static_cast<double>(p.eventLog().lines().bytes());
    const Timed show = RunWatched([&] { WaitExposed(p.eventLog()); }, [] { return true; });
    const double heap2 = HeapBytes();
    const long rss2 = StatusKiB("VmRSS:");
    std::printf("log_lines %zu\nkept_bytes_per_line %.2f\nshown_heap_bytes_per_line %.2f\nshown_rss_bytes_per_line %.2f\nshow_ms %.1f\n", lines,
                kept / static_cast<double>(lines), (heap2 - heap1) / static_cast<double>(lines),
                static_cast<double>(rss2 - rss1) * 1024 / static_cast<double>(lines), show.ms);
    return 0;
}

int LogShow(ProgramWindows& p, long n) {
    MoveSequenceWindow& w = p.moveSequence();
    TypeSequence(p, n);
    w.runSequence();
    QCoreApplication::processEvents();
    p.mainWindow().show();
    const Timed show = RunWatched([&] { p.mainWindow().eventLogAction()->trigger(); }, [] { return true; });
    const std::size_t lines = p.eventLog().memo()->document()->blockCount();
    std::printf("memo_lines %zu\nfirst_show_longest_gap_ms %.2f\nfirst_show_fill_ms %.1f\n", lines, show.longestGapMs, show.ms);
    return 0;
}

int Undo(ProgramWindows& p, long n) {
    MoveSequenceWindow& w = p.moveSequence();
    WaitExposed(p.mainWindow());
    WaitExposed(w);
    TypeSequence(p, n);
    const ParsedMoves parsed = ParseMoves(Sequence(n));
    CubeFaces cube;
    FillStandardCube(cube);
    std::vector<double> undo, redo, bare;
    for (int round = 0; round < 5; ++round) {
        w.runSequence();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        ApplyTurns(cube, parsed.turns);
        bare.push_back(Ms(t));
        undo.push_back(RunWatched([&] { p.mainWindow().undoAction()->trigger(); }, [] { return true; }).ms);
        redo.push_back(RunWatched([&] { p.mainWindow().redoAction()->trigger(); }, [] { return true; }).ms);
        p.mainWindow().undoAction()->trigger();
        QCoreApplication::processEvents();
    }
    std::printf("undo_ms %.2f\nredo_ms %.2f\nbare_ms %.2f\n", Median(undo), Median(redo), Median(bare));
    return 0;
}

// n level-3 scrambles with the log shown throughout (`shown`), or hidden and shown at the end.
// Between scrambles the event loop runs as between a user's commands (every 100th at 10^6).
int Scrambles(ProgramWindows& p, long n, bool shown) {
    if (shown) WaitExposed(p.eventLog());
    QCoreApplication::processEvents();
    malloc_trim(0);
    const long rss0 = StatusKiB("VmRSS:");
    QAction* scramble = p.mainWindow().scrambleAction(3);
    const long every = n >= 1000000 ? 100 : n >= 100000 ? 10 : 1;
    double longest = 0;
    QElapsedTimer wall;
    wall.start();
    for (long k = 0; k < n; ++k) {
        QElapsedTimer t;
        t.start();
        scramble->trigger();
        if (k % every == 0) QCoreApplication::processEvents();
        longest = std::max(longest, Ms(t));
    }
    const double scrambleMs = Ms(wall);
    QCoreApplication::processEvents();
    Timed show;
    if (!shown) show = RunWatched([&] { WaitExposed(p.eventLog()); }, [] { return true; });
    malloc_trim(0);
    const long rss2 = StatusKiB("VmRSS:");
    const auto lines = static_cast<double>(p.eventLog().lines().lineCount());
    std::printf("log_lines %.0f\nrss_start_mib %.1f\nrss_added_mib %.1f\nrss_bytes_per_line %.2f\nkept_bytes_per_line %.2f\n"
                "longest_scramble_ms %.2f\nscrambles_s %.1f\nshow_ms %.1f\nshow_longest_gap_ms %.1f\npeak_mib %.1f\n",
                lines, static_cast<double>(rss0) / 1024, static_cast<double>(rss2 - rss0) / 1024,
                static_cast<double>(rss2 - rss0) * 1024 / lines, static_cast<double>(p.eventLog().lines().bytes()) / lines, longest,
                scrambleMs / 1000, show.ms, show.longestGapMs, static_cast<double>(StatusKiB("VmHWM:")) / 1024);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s apply|memory|logshow|undo|scrambles|scrambles-shown N\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareApplication(app);
    ProgramWindows program;
    const std::string what = argv[1];
    const long n = std::stol(argv[2]);
    if (what == "apply") return Apply(program, n);
    if (what == "memory") return Memory(program, n);
    if (what == "logshow") return LogShow(program, n);
    if (what == "undo") return Undo(program, n);
    if (what == "scrambles") return Scrambles(program, n, false);
    if (what == "scrambles-shown") return Scrambles(program, n, true);
    return 2;
}
