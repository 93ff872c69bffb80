// The about window: the program's name and version over its picture.
#include "windows/about_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "app/application.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "windows/main_window.h"
#include "ui/tool_window.h"
#include "core/credits.h"

namespace {

const QColor kLabelText(255, 251, 174);

void Paint(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = widget.palette();
    pal.setColor(role, colour);
    widget.setPalette(pal);
}

}  // namespace

TForm4::TForm4() {
    setObjectName("Form4");
    setWindowTitle("Vardel Cube v1.0");
    MakeToolWindow(*this, {556, 350});
    setFont(WindowsFont("Tahoma", 11));
    setAutoFillBackground(true);
    Paint(*this, QPalette::Window, Qt::black);

    // The picture at its own size from the top-left corner, cut at the area's edges.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(8, 8, 385, 321);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/about_picture.png")));

    // Labels fill no background of their own, so the picture shows between the letters.
    const auto makeLabel = [](QWidget* parent, const char* name, const QString& text, QRect geometry,
                              const QString& family, int pixels) {
        auto* label = new QLabel(text, parent);
        label->setObjectName(name);
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setFont(WindowsFont(family, pixels, true));
        Paint(*label, QPalette::WindowText, kLabelText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(geometry);
        return label;
    };
    Label1 = makeLabel(this, "Label1", "Vardel Cube", {280, 48, 161, 35}, "Tempus Sans ITC", 27);
    Label2 = makeLabel(this, "Label2", "Version 1.0.0.1", {344, 80, 105, 21}, "Book Antiqua", 16);
    Label3 = makeLabel(this, "Label3", "programmiert von:", {288, 144, 172, 23}, "Century Gothic", 19);
    Label4 = makeLabel(this, "Label4", QString::fromUtf8(kAuthorName), {288, 176, 170, 38}, "Comic Sans MS", 27);
    Label5 = makeLabel(this, "Label5", "(" + QString::fromUtf8(kAuthorContact) + ")", {296, 216, 157, 22},
                       "DfW Printer", 19);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(416, 296, 137, 49);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    Paint(*Panel1, QPalette::Window, Qt::black);
    Panel1->setCursor(Qt::PointingHandCursor);
    Label6 = makeLabel(Panel1, "Label6", "Schließen", {14, 8, 115, 33}, "Tempus Sans ITC", 27);

    Panel1->installEventFilter(this);
    Label6->installEventFilter(this);
}

// A click is a left press and release over the same control, as a button has it.
bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Panel1 && watched != Label6) return QWidget::eventFilter(watched, event);
    auto* control = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Taken here, so a press on Label6 is not passed on to the panel beneath it.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        if (control->rect().contains(mouse->position().toPoint()))
            RunGuarded([this, watched] { watched == Label6 ? Label6Click() : Panel1Click(); });
        return true;
    }
    return false;
}

void TForm4::Label6Click() { close(); }
void TForm4::Panel1Click() { close(); }

void TForm4::FormClose() {
    if (Form1) Form1->ber1->setChecked(false);
}

void TForm4::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}
