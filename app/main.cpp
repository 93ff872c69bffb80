// Vardel Cube: a 3x3x3 cube puzzle simulator.
#include <QApplication>

#include "app/application.h"
#include "windows/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    PrepareApplication(app);
    ProgramWindows windows;
    windows.mainWindow().show();
    return QApplication::exec();
}
