// The about window: the program's name and version over its picture.
#include "app/about_window.h"

#include <QAction>
#include <QCloseEvent>

#include "app/application.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/tool_window.h"

TForm4::TForm4() {
    setObjectName("Form4");
    setWindowTitle("Vardel Cube v1.0");
    MakeToolWindow(*this, {556, 350});
    setFont(WindowsFont("Tahoma", 11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
}

void TForm4::closeEvent(QCloseEvent* event) {  // FormClose
    if (Form1) Form1->ber1->setChecked(false);
    event->accept();
}
