// Appending one event-log line when the log holds 100 lines against when it
// holds 100,000: the memo's cost per line must not grow with its length.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/application.h"
#include "windows/event_log_window.h"
#include "bench/windows_bench_main.h"

namespace {

const QString kLine = QStringLiteral("Drehe: Dimension: 2  Spalte: 3  Drehweite: 2  links rum");

// The lines before the one under test: the first, then turns' lines as a scramble writes them.
void FillLog(int lines) {
    LogView* memo = EventLog()->memo();
    memo->setPlainText(QString());
    memo->document()->appendTurnLines(TurnList(std::vector<Turn>(static_cast<std::size_t>(lines - 2), Turn{2, 3, 2, 0})).range());
    memo->linesAppended(0);
    QCoreApplication::processEvents();
}

// Takes the lines added while timing off again, so every append finds the log
// at the length under test.
void DropLastLines(int count) {
    LogView* memo = EventLog()->memo();
    const LogText& text = *memo->document();
    memo->replaceText(static_cast<int>(text.lineStart(text.lineCount() - static_cast<std::size_t>(count))) - 1, memo->characterCount(), QString());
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
    state.counters["lines"] = static_cast<double>(EventLog()->memo()->document()->blockCount());
}
BENCHMARK(BM_LogAppendAtLine)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The log window open, as when a user watches it.
    return RunWindowBenchmarks(argc, argv, [] { return static_cast<QWidget*>(EventLog()); });
}
