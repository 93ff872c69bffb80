// The 3D view window and its animation.
#include "view3d/view_window.h"

#include <QAction>
#include <QCloseEvent>

#include "app/application.h"
#include "app/main_window.h"
#include "app/tool_window.h"

TForm5::TForm5() {
    setObjectName("Form5");
    setWindowTitle("3D Ansicht");
    MakeToolWindow(*this, {436, 482});
    move(444, 201);
}

void TForm5::closeEvent(QCloseEvent* event) {  // FormClose
    // A close does not go through N3DAnsicht1, so its check mark is cleared here; a plain hide()
    // sends no close event and leaves the mark alone. With Form1 null the window still closes.
    if (Form1) Form1->N3DAnsicht1->setChecked(false);
    event->accept();
}

void PrepareViewPictures() {}
void ReleaseViewPictures() {}

void TForm1::N3DAnsicht1Click() {}
void TForm1::Timer1Timer() {}
