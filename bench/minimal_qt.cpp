// The reference for start-up: a minimal Qt Widgets main window with a menu bar
// and one label, measured like the program to the end of its first paint.
// With --stay it keeps running after that (for the X server's first frame).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <cstring>
#include <memory>

#include "bench/startup_report.h"

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("&Beenden"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Ansicht"));
    auto* label = new QLabel(QStringLiteral("Vardel Cube"), &window);
    window.setCentralWidget(label);
    window.resize(436, 390);
    // Staying, it runs as a program does, with no watcher in its event loop: the
    // watcher's zero timer at the first paint hurried that frame to the X server.
    std::unique_ptr<FirstPaintWatcher> watcher;
    if (!stay) watcher = std::make_unique<FirstPaintWatcher>(sinceMain);
    window.show();
    return QApplication::exec();
}
