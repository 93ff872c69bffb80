// The reference for start-up: a minimal Qt Widgets main window with a menu bar
// and one label, measured like the program to the end of its first paint.
// With --stay it keeps running after that (for the X server's first frame).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <cstring>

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
    FirstPaintWatcher watcher(sinceMain, !stay);
    window.show();
    return QApplication::exec();
}
