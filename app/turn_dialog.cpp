// The turn dialog: a slice turn chosen by number.
#include "app/turn_dialog.h"

#include <QAction>
#include <QCloseEvent>

#include "app/application.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/tool_window.h"

TForm2::TForm2() {
    setObjectName("Form2");
    setWindowTitle("Dreh-Formular");
    MakeToolWindow(*this, {217, 145});
    setFont(WindowsFont("MS Sans Serif", 11));
}

void TForm2::closeEvent(QCloseEvent* event) {  // FormClose
    if (Form1) Form1->Control1->setChecked(false);
    event->accept();
}
