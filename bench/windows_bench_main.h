// The main of a benchmark that needs the program's windows: an offscreen
// application, the document and the five windows, one of them shown and exposed so that its
// repaints really paint, then the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "app/application.h"
#include "windows/cube_view_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"

// The windows of the benchmark's run, made by RunWindowBenchmarks.
inline ProgramWindows*& BenchProgram() {
    static ProgramWindows* program = nullptr;
    return program;
}
inline MainWindow* Main() { return &BenchProgram()->mainWindow(); }
inline EventLogWindow* EventLog() { return &BenchProgram()->eventLog(); }
inline CubeViewWindow* View() { return &BenchProgram()->cubeView(); }

template <typename ShownWindow>
int RunWindowBenchmarks(int argc, char** argv, ShownWindow shownWindow) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareApplication(app);
    auto program = std::make_unique<ProgramWindows>();
    BenchProgram() = program.get();
    QWidget* shown = shownWindow();
    shown->show();
    QElapsedTimer wait;
    wait.start();
    while (!shown->windowHandle()->isExposed() && wait.elapsed() < 5000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchProgram() = nullptr;
    program.reset();
    return 0;
}
