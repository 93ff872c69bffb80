// The 3D view window and its animation.
#include "windows/cube_view_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "app/application.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "windows/main_window.h"
#include "ui/tool_window.h"
#include "ui/face_painter.h"

long double AngleX = 0, AngleY = 0, AngleZ = 0;
QImage FrameBitmap;
QImage BackgroundBitmap;
ViewGeometry View3D;
int DragStartX = -1, DragStartY = 0;

namespace {

constexpr int kPictureSize = 444;
constexpr int kPictureHeight = 410;  // the client area above the panel

// The panel keeps presses on it and its controls away from the window's drag handlers.
class Panel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

// A label with a click: a left press and release on it.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), onClick(std::move(click)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) RunGuarded(onClick);
    }

private:
    std::function<void()> onClick;
};

QScrollBar* MakeSpeedBar(QWidget* parent, const char* name, int left, int top) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(left, top, 121, 13);
    bar->setRange(-50, 50);
    bar->setSingleStep(1);
    bar->setPageStep(0);
    bar->setValue(0);
    return bar;
}

}  // namespace

TForm5::TForm5() {
    setObjectName("Form5");
    setWindowTitle("3D Ansicht");
    MakeToolWindow(*this, {436, 482});
    setFont(WindowsFont("MS Sans Serif", 11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
    BuildControls();
    move(444, 201);
    FormCreate();
}

void TForm5::BuildControls() {
    Panel1 = new Panel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, kPictureHeight, 436, 72);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    Panel1->setPalette(pal);
    Panel1->setAutoFillBackground(true);

    const QString resetHint = QString::fromUtf8("Hier klicken um den Regler zurück zusetzten");
    const auto makeLabel = [&](const char* name, const char* text, int left, int top, void (TForm5::*click)()) {
        auto* label = new ClickLabel(text, Panel1, [this, click] { (this->*click)(); });
        label->setObjectName(name);
        label->setGeometry(left, top, 45, 13);
        label->setToolTip(resetHint);
        return label;
    };
    Label1 = makeLabel("Label1", "X Rotate:", 29, 3, &TForm5::Label1Click);
    Label2 = makeLabel("Label2", "Y Rotate:", 162, 3, &TForm5::Label2Click);
    Label3 = makeLabel("Label3", "Z Rotate:", 291, 5, &TForm5::Label3Click);

    XRot = MakeSpeedBar(Panel1, "XRot", 23, 20);
    YRot = MakeSpeedBar(Panel1, "YRot", 156, 20);
    ZRot = MakeSpeedBar(Panel1, "ZRot", 285, 21);

    Button1 = new QPushButton("Reset", Panel1);
    Button1->setObjectName("Button1");
    Button1->setGeometry(288, 39, 49, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(); }); });

    Button2 = new QPushButton("Play/ Pause", Panel1);
    Button2->setObjectName("Button2");
    Button2->setGeometry(344, 39, 65, 25);
    connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button2Click(); }); });

    CheckBox1 = new QCheckBox("Ursprung Zeigen", Panel1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(24, 40, 105, 17);
    CheckBox1->setChecked(true);

    CheckBox2 = new QCheckBox("stoppen on mouse up", Panel1);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setGeometry(136, 40, 129, 17);
    CheckBox2->setChecked(true);
    CheckBox2->setToolTip(
        QString::fromUtf8("hält den Würfel an, wenn die mittlere Maustaste nach den drehen los gelassen wird"));
}

void TForm5::FormCreate() { DragStartX = -1; }

// The last frame, so an uncovered window shows what the ticks last drew.
void TForm5::paintEvent(QPaintEvent*) {
    if (FrameBitmap.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, FrameBitmap);
}

void TForm5::closeEvent(QCloseEvent* event) {
    RunGuarded([this] { FormClose(); });
    event->accept();
}

// The close box only hides the window; a running animation goes on ticking.
void TForm5::FormClose() {
    if (Form1) Form1->N3DAnsicht1->setChecked(false);
}

void TForm5::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    RunGuarded([&] { FormMouseDown(e->button(), e->modifiers(), p.x(), p.y()); });
}

void TForm5::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    RunGuarded([&] { FormMouseMove(e->modifiers(), p.x(), p.y()); });
}

void TForm5::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    RunGuarded([&] { FormMouseUp(e->button(), e->modifiers(), p.x(), p.y()); });
}

void TForm5::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button != Qt::LeftButton) return;
    DragStartX = x;
    DragStartY = y;
}

void TForm5::FormMouseMove(Qt::KeyboardModifiers, int x, int y) {
    if (DragStartX == -1) return;
    // Integer division truncates toward zero; the scroll bars clamp to -50..50.
    YRot->setValue((DragStartX - x) / 3);
    XRot->setValue((y - DragStartY) / 3);
}

void TForm5::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    if (button != Qt::LeftButton) return;
    DragStartX = -1;
    DragStartY = -1;
    if (CheckBox2->isChecked()) {
        XRot->setValue(0);
        YRot->setValue(0);
        ZRot->setValue(0);
    }
}

void TForm5::Label1Click() { XRot->setValue(0); }
void TForm5::Label2Click() { YRot->setValue(0); }
void TForm5::Label3Click() { ZRot->setValue(0); }

void TForm5::Button1Click() {
    XRot->setValue(0);
    YRot->setValue(0);
    ZRot->setValue(0);
    ResetRotation();
}

void TForm5::Button2Click() {
    if (Form1->Timer1->isActive()) {
        Form1->Timer1->stop();
        Button2->setText("Weiter");
    } else {
        Form1->Timer1->start();
        Button2->setText("Pause");
    }
}

void ResetRotation() {
    AngleX = 0;
    AngleY = 0;
    AngleZ = 0;
    Form1->Timer1Timer();
}

void PrepareViewPictures() {
    FrameBitmap = QImage(kPictureSize, kPictureSize, QImage::Format_RGB32);
    FrameBitmap.fill(Qt::white);  // never shown uninitialised, even before the first tick
    BackgroundBitmap = QImage(kPictureSize, kPictureSize, QImage::Format_RGB32);
    {
        QPainter painter(&BackgroundBitmap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(FramePen());
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
        // The outline runs along the outermost pixels: 0 and 443.
        painter.drawRect(0, 0, kPictureSize - 1, kPictureSize - 1);
    }
    InitCubeCorners(View3D.CubeCorners);
    AngleX = 0;
    AngleY = 0;
    AngleZ = 0;
}

// Called after the timer has stopped; a tick that still came would find no pictures.
void ReleaseViewPictures() {
    BackgroundBitmap = QImage();
    FrameBitmap = QImage();
}

void TForm1::N3DAnsicht1Click() {
    // Qt has flipped the check mark already: checked now means it had none.
    if (N3DAnsicht1->isChecked()) {
        Timer1->start();
        Form5->show();
    } else {
        Timer1->stop();
        Form5->hide();
    }
}

void TForm1::Timer1Timer() {
    if (!Form5 || FrameBitmap.isNull() || BackgroundBitmap.isNull()) return;
    // The position is widened to extended precision before the division by 10.
    AngleX = AngleX + static_cast<long double>(Form5->XRot->value()) / 10;
    AngleY = AngleY + static_cast<long double>(Form5->YRot->value()) / 10;
    AngleZ = AngleZ + static_cast<long double>(Form5->ZRot->value()) / 10;
    const Matrix4 m = BuildRotationMatrix(DegreesToRadians(AngleX), DegreesToRadians(AngleY), DegreesToRadians(AngleZ));
    ProjectCorners(m, View3D);
    ComposeFrame(FrameBitmap, BackgroundBitmap, View3D, Cube, Form5->CheckBox1->isChecked());
    // The one copy to the screen; of the frame, the part above the panel shows.
    Form5->update(0, 0, 436, kPictureHeight);
}
