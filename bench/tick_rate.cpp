// The running 3D window on a real display: ticks and frames shown per second with
// all three speeds at 50, and the CPU the program uses meanwhile.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/document.h"

#include "app/application.h"
#include "windows/main_window.h"
#include "windows/cube_view_window.h"

namespace {

struct PaintCounter : QObject {
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    PrepareApplication(app);
    ProgramWindows windows;
    windows.mainWindow().show();
    windows.mainWindow().setSolvedCube();
    windows.cubeView().xSpeedBar()->setValue(50);
    windows.cubeView().ySpeedBar()->setValue(50);
    windows.cubeView().zSpeedBar()->setValue(50);
    windows.mainWindow().cubeViewAction()->trigger();
    // --scramble: "Drehungen zeigen" ticked and a level-3 scramble played
    // again as soon as the last has played out, so a layer always turns.
    const bool scramble = argc > 2 && std::strcmp(argv[2], "--scramble") == 0;
    if (scramble) windows.mainWindow().showTurnsAction()->trigger();

    long ticks = 0, turnFrames = 0;
    QObject::connect(windows.cubeView().timer(), &QTimer::timeout, [&] {
        ++ticks;
        if (!scramble) return;
        if (windows.cubeView().turnPlaying())
            ++turnFrames;
        else
            windows.document().scramble(3);
    });
    PaintCounter counter;
    windows.cubeView().installEventFilter(&counter);

    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    long ticks0 = 0, paints0 = 0, turnFrames0 = 0;
    double cpu0 = 0;
    QElapsedTimer wall;
    QTimer::singleShot(1000, [&] {  // after the windows have settled
        ticks0 = ticks;
        paints0 = counter.paints;
        turnFrames0 = turnFrames;
        cpu0 = CpuSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, [&] {
            const double s = static_cast<double>(wall.nsecsElapsed()) / 1e9;
            std::printf("ticks per second:  %.0f\n", static_cast<double>(ticks - ticks0) / s);
            std::printf("frames painted per second: %.0f\n", static_cast<double>(counter.paints - paints0) / s);
            std::printf("CPU use: %.1f %% of one core\n", 100 * (CpuSeconds() - cpu0) / s);
            if (scramble) std::printf("turn frames per second: %.0f\n", static_cast<double>(turnFrames - turnFrames0) / s);
            windows.mainWindow().close();
        });
    });
    return QApplication::exec();
}
