// Appending one event-log line when the log holds 100 lines against when it
// holds 100,000: the memo's cost per line must not grow with its length.
#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "app/application.h"
#include "windows/event_log_window.h"
#include "bench/windows_bench_main.h"

namespace {

const QString kLine = QStringLiteral("Drehe: Dimension: 2  Spalte: 3  Drehweite: 2  links rum");

// The lines before the one under test, set in one piece: appending them one by
// one would take longer than the whole measurement.
void FillLog(int lines) {
    QStringList before;
    for (int k = 1; k < lines; ++k) before << kLine;
    EventLog()->memo()->setPlainText(before.join(QLatin1Char('\n')));
    QCoreApplication::processEvents();
}

// Takes the lines added while timing off again, so every append finds the log
// at the length under test.
void DropLastLines(int count) {
    QTextCursor cursor(EventLog()->memo()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, count);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// range(0): the number of the line appended (the log holds one line fewer).
void BM_LogAppendAtLine(benchmark::State& state) {
    const int line = static_cast<int>(state.range(0));
    FillLog(line);
    constexpr int kBatch = 50;
    int added = 0;
    for (auto _ : state) {
        EventLog()->appendLines({kLine});
        if (++added == kBatch) {
            state.PauseTiming();
            DropLastLines(kBatch);
            QCoreApplication::processEvents();  // the memo's repaint, as the event loop would
            added = 0;
            state.ResumeTiming();
        }
    }
    state.counters["lines"] = EventLog()->memo()->document()->blockCount();
}
BENCHMARK(BM_LogAppendAtLine)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The log window open, as when a user watches it.
    return RunWindowBenchmarks(argc, argv, [] { return static_cast<QWidget*>(EventLog()); });
}
