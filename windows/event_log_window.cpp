// The event log keeps every line for the whole run, shown or hidden.
#include "windows/event_log_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QPlainTextEdit>

#include "app/application.h"
#include "ui/fonts.h"
#include "windows/main_window.h"
#include "ui/tool_window.h"

TForm3::TForm3() {
    setObjectName("Form3");
    setWindowTitle("Ereignis Log");
    MakeToolWindow(*this, {335, 143});
    setFont(WindowsFont("MS Sans Serif", 11));
    log = new QPlainTextEdit(this);
    log->setObjectName("log");
    // One pixel beyond the client area on the left and top, two on the right
    // and bottom, so the memo's own border lies outside the window.
    log->setGeometry(-1, -1, 338, 146);
    log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setPlainText("Ereignis Log:\n");
}

void TForm3::AddLogLine(const QString& text) { log->appendPlainText(text); }

void TForm3::closeEvent(QCloseEvent* event) {  // FormClose
    if (Form1) Form1->Ereignislogeinblenden1->setChecked(false);
    event->accept();
}
