// Vardel Cube's start-up as main.cpp does it, quitting as soon as the main
// window is up; the program itself takes no such option.
#include <QApplication>
#include <QTimer>

#include "app/application.h"
#include "windows/main_window.h"
#include "bench/startup_report.h"

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    PrepareApplication(app);
    ProgramWindows windows;
    windows.mainWindow().show();
    QTimer::singleShot(0, &app, [&] {
        ReportFirstShow(sinceMain);
        QApplication::quit();
    });
    return QApplication::exec();
}
