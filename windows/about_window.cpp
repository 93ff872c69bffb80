// The about window: the program's name and version over its picture.
#include "windows/about_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "ui/accessibility.h"
#include "ui/error_box.h"
#include "ui/fitted_controls.h"
#include "ui/fonts.h"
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

AboutWindow::AboutWindow() {
    setObjectName("Form4");
    setWindowTitle("Vardel Cube v1.0");
    MakeToolWindow(*this, {556, 350});
    setFont(WindowsFont("Tahoma", 11));
    setAutoFillBackground(true);
    Paint(*this, QPalette::Window, Qt::black);

    // The picture at its own size from the top-left corner, cut at the area's edges.
    picture_ = new QLabel(this);
    picture_->setObjectName("Image1");
    picture_->setGeometry(8, 8, 385, 321);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_->setScaledContents(false);
    picture_->setPixmap(QPixmap(QStringLiteral(":/pictures/about_picture.png")));
    picture_->setAccessibleName(QString::fromUtf8("Bild: ein Würfel mit gedrehten Schichten"));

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
        KeepCaptionWhole(*label);
        return label;
    };
    title_ = makeLabel(this, "Label1", "Vardel Cube", {280, 48, 161, 35}, "Tempus Sans ITC", 27);
    version_ = makeLabel(this, "Label2", "Version 1.0.0.1", {344, 80, 105, 21}, "Book Antiqua", 16);
    by_ = makeLabel(this, "Label3", "programmiert von:", {288, 144, 172, 23}, "Century Gothic", 19);
    author_ = makeLabel(this, "Label4", QString::fromUtf8(kAuthorName), {288, 176, 170, 38}, "Comic Sans MS", 27);
    contact_ = makeLabel(this, "Label5", "(" + QString::fromUtf8(kAuthorContact) + ")", {296, 216, 157, 22},
                       "DfW Printer", 19);

    closePanel_ = new QFrame(this);
    closePanel_->setObjectName("Panel1");
    closePanel_->setGeometry(416, 296, 137, 49);
    closePanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    closePanel_->setLineWidth(1);
    closePanel_->setAutoFillBackground(true);
    Paint(*closePanel_, QPalette::Window, Qt::black);
    closePanel_->setCursor(Qt::PointingHandCursor);
    // To a screen reader the panel is what it is to the eye: the window's close button.
    closePanel_->setAccessibleName(QString::fromUtf8("Schließen"));
    MakeAccessiblyPressable(*closePanel_, QAccessible::Button, [this] { RunGuarded([this] { close(); }); });
    closeLabel_ = makeLabel(closePanel_, "Label6", "Schließen", {14, 8, 115, 33}, "Tempus Sans ITC", 27);
    // The window's one control takes the keyboard: Space or Enter closes the window.
    closePanel_->setFocusPolicy(Qt::StrongFocus);

    closePanel_->installEventFilter(this);
    closeLabel_->installEventFilter(this);
}

// A click is a left press and release over the same control, as a button has it.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != closePanel_ && watched != closeLabel_) return QWidget::eventFilter(watched, event);
    auto* control = static_cast<QWidget*>(watched);
    if (watched == closePanel_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            RunGuarded([this] { close(); });
            return true;
        }
        // The focus mark: the caption underlined while the panel has the keyboard.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            QFont font = closeLabel_->font();
            font.setUnderline(event->type() == QEvent::FocusIn);
            closeLabel_->setFont(font);
            return false;
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Taken here, so a press on the label is not passed on to the panel beneath it.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        if (control->rect().contains(mouse->position().toPoint()))
            RunGuarded([this] { close(); });
        return true;
    }
    return false;
}


void AboutWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}
