// A 100,000-move sequence pasted into and performed through the "Zugfolge" window (log, history,
// one redraw) against reading and applying it bare and against the event log's part alone; a
// letter key's turn with 100,000 moves in the history against none.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bench/windows_bench_main.h"
#include "core/notation.h"
#include "core/turns.h"
#include "ui/draw_grid.h"
#include "windows/move_sequence_window.h"

namespace {

const char* const kSequence = "(R U R' U')25000";  // 100,000 moves

// The same 100,000 moves written out, as a pasted sequence would be.
QString FlatSequence() {
    QString text;
    for (int k = 0; k < 25000; ++k) text += QStringLiteral("R U R' U' ");
    return text;
}

MoveSequenceWindow* Sequence() { return &BenchProgram()->moveSequence(); }

// The event log back at its start, so each round appends to the same length.
void ResetLog() {
    EventLog()->memo()->setPlainText("Ereignis Log:\n");
    QCoreApplication::processEvents();
}

void BM_SequenceThroughWindow100k(benchmark::State& state) {
    Sequence()->input()->setPlainText(kSequence);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Sequence()->runButton()->click();
        QCoreApplication::processEvents();  // what is drawn and laid out before the user sees the end
        state.PauseTiming();
        BenchProgram()->document().undo();  // the history empty again
        ResetLog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SequenceThroughWindow100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Pasting the written-out 100,000 moves: the input reads them at once to name the first move.
void BM_PasteFlat100k(benchmark::State& state) {
    const QString flat = FlatSequence();
    for (auto _ : state) {
        Sequence()->input()->setPlainText(flat);
        QCoreApplication::processEvents();
        state.PauseTiming();
        Sequence()->input()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteFlat100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FlatThroughWindow100k(benchmark::State& state) {
    Sequence()->input()->setPlainText(FlatSequence());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Sequence()->runButton()->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        BenchProgram()->document().undo();
        ResetLog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FlatThroughWindow100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SequenceReadAndAppliedBare100k(benchmark::State& state) {
    const std::string flat = FlatSequence().toStdString();
    CubeFaces cube;
    FillStandardCube(cube);
    for (auto _ : state) {
        const ParsedMoves parsed = ParseMoves(flat);
        ApplyTurns(cube, parsed.turns);
        benchmark::DoNotOptimize(cube);
    }
}
BENCHMARK(BM_SequenceReadAndAppliedBare100k)->Unit(benchmark::kMillisecond);

// The event log's part of the window's figure: the same 100,000 turn lines appended in one go.
void BM_LogLinesAlone100k(benchmark::State& state) {
    const ParsedMoves parsed = ParseMoves(kSequence);
    QStringList lines;
    for (const Turn& t : parsed.turns) lines << QString::fromStdString(TurnLogLine(t));
    for (auto _ : state) {
        EventLog()->appendLines(lines);
        QCoreApplication::processEvents();
        state.PauseTiming();
        ResetLog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LogLinesAlone100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// range(0): the moves in the history before the key; the cost of one key must not grow with it.
void BM_KeyTurnWithHistory(benchmark::State& state) {
    if (state.range(0) > 0) {
        Sequence()->input()->setPlainText(kSequence);
        Sequence()->runButton()->click();
    }
    ResetLog();
    DrawGrid* grid = Main()->faceGrid(3);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
        QCoreApplication::sendEvent(grid, &press);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_KeyTurnWithHistory)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The main window (its net really paints) and the "Zugfolge" window open, as when a user types a sequence.
    return RunWindowBenchmarks(argc, argv, [] {
        Main()->solvedAction()->trigger();
        Sequence()->show();
        return static_cast<QWidget*>(Main());
    });
}
