// The main of a benchmark that needs the program's windows: an offscreen
// application, the five windows, one of them shown and exposed so that its
// repaints really paint, then the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "app/application.h"

template <typename ShownWindow>
int RunWindowBenchmarks(int argc, char** argv, ShownWindow shownWindow) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareApplication(app);
    CreateApplicationWindows();
    QWidget* shown = shownWindow();
    shown->show();
    QElapsedTimer wait;
    wait.start();
    while (!shown->windowHandle()->isExposed() && wait.elapsed() < 5000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyApplicationWindows();
    return 0;
}
