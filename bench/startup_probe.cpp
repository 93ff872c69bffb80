// Vardel Cube's start-up as main.cpp does it, quitting once the main window's
// first frame is painted; the program itself takes no such option.
#include <QApplication>

#include "app/application.h"
#include "windows/main_window.h"
#include "bench/startup_report.h"

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    PrepareApplication(app);
    ProgramWindows windows;
    FirstPaintWatcher watcher(sinceMain);
    windows.mainWindow().show();
    return QApplication::exec();
}
