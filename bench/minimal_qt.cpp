// The reference for start-up: the smallest Qt Widgets program with one shown
// window, quitting as soon as that window is up.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "bench/startup_report.h"

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(436, 390);
    window.show();
    QTimer::singleShot(0, &app, [&] {
        ReportFirstShow(sinceMain);
        QApplication::quit();
    });
    return QApplication::exec();
}
