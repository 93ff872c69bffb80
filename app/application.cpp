// Start-up and end of the windows; the event log's one writer.
#include "app/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "windows/about_window.h"
#include "windows/event_log_window.h"
#include "windows/main_window.h"
#include "windows/turn_dialog.h"
#include "windows/cube_view_window.h"

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;

void PrepareApplication(QApplication& app) {
    QCoreApplication::setApplicationName(ApplicationTitle());
    QGuiApplication::setDesktopFileName(QStringLiteral("vardel-cube"));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void CreateApplicationWindows() {
    Form1 = new TForm1();
    Form2 = new TForm2();
    Form3 = new TForm3();
    Form4 = new TForm4();
    Form5 = new TForm5();
}

void DestroyApplicationWindows() {
    // The tool windows end with the main window.
    delete Form5;
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
}

void AddLogLine(const QString& text) {
    if (Form3) Form3->AddLogLine(text);
}
