// The 3D view window and its animation.
#include "windows/cube_view_window.h"

#include <cmath>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/document.h"
#include "ui/accessibility.h"
#include "ui/error_box.h"
#include "ui/face_painter.h"
#include "ui/fitted_controls.h"
#include "ui/fonts.h"
#include "ui/picture_dialog.h"
#include "ui/save_questions.h"
#include "ui/tool_window.h"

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

// The speed bar's keys: the arrows step by one, Right and Down faster, Left and Up slower
// (a Qt scroll bar's own controls are inverted for vertical use, so Right would slow down);
// Home stops the turning, as a click on the label does; End is full speed.
class SpeedBarKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* bar = static_cast<QScrollBar*>(watched);
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
            case Qt::Key_Left:
            case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
            case Qt::Key_Home: bar->setValue(0); return true;
            case Qt::Key_End: bar->setValue(bar->maximum()); return true;
            default: return false;
        }
    }
};

QScrollBar* MakeSpeedBar(QWidget* parent, const char* name, int left, int top) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(left, top, 121, 13);
    bar->setRange(-50, 50);
    bar->setSingleStep(1);
    bar->setPageStep(0);
    bar->setValue(0);
    // Reached by Tab and moved by the arrow keys; a click leaves the keyboard where it is.
    bar->setFocusPolicy(Qt::TabFocus);
    bar->installEventFilter(new SpeedBarKeys(bar));
    KeepSliderUsable(*bar);
    return bar;
}

}  // namespace

CubeViewWindow::CubeViewWindow(CubeDocument& document) : document_(document) {
    setObjectName("Form5");
    setWindowTitle("3D Ansicht");
    MakeToolWindow(*this, {436, 482});
    setFont(WindowsFont("MS Sans Serif", 11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the frame covers the window; no fill before each paint
    setMouseTracking(true);
    buildControls();
    move(444, 201);
    preparePictures();

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    // The screen's pace: the speed bars are made for about 60 ticks a second.
    timer_->setInterval(16);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] { RunGuarded([this] { tick(); }); });

    // A turn plays whether the spin runs or is paused. While the spin runs, its
    // ticks draw the turn too (one wake-up, one frame a tick); only while it is
    // paused does this timer run.
    turnTimer_ = new QTimer(this);
    turnTimer_->setObjectName("turnTimer");
    turnTimer_->setInterval(16);
    turnTimer_->setTimerType(Qt::PreciseTimer);
    connect(turnTimer_, &QTimer::timeout, this, [this] { RunGuarded([this] { turnTick(); }); });
    setClock({});
    document_.addObserver(this);
}

CubeViewWindow::~CubeViewWindow() { document_.removeObserver(this); }

void CubeViewWindow::buildControls() {
    panel_ = new Panel(this);
    panel_->setObjectName("Panel1");
    panel_->setGeometry(0, kPictureHeight, 436, 72);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setLineWidth(1);
    QPalette pal = panel_->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    panel_->setPalette(pal);
    panel_->setAutoFillBackground(true);
    panel_->setAccessibleName("Steuerung");
    SetAccessibleRole(*panel_, QAccessible::Pane);

    const QString resetHint = QString::fromUtf8("Hier klicken um den Regler zurück zusetzten");
    const auto makeLabel = [&](const char* name, const char* text, int left, int top, QScrollBar** bar) {
        auto* label = new ClickLabel(text, panel_, [bar] { (*bar)->setValue(0); });
        label->setObjectName(name);
        label->setGeometry(left, top, 45, 13);
        label->setToolTip(resetHint);
        // Named by its text, with a press for screen readers that does what the click does.
        label->setAccessibleName(QString::fromUtf8(text));
        MakeAccessiblyPressable(*label, QAccessible::StaticText, [bar] { (*bar)->setValue(0); });
        KeepCaptionWhole(*label);
        return label;
    };
    xLabel_ = makeLabel("Label1", "X Rotate:", 29, 3, &xRot_);
    yLabel_ = makeLabel("Label2", "Y Rotate:", 162, 3, &yRot_);
    zLabel_ = makeLabel("Label3", "Z Rotate:", 291, 5, &zRot_);

    xRot_ = MakeSpeedBar(panel_, "XRot", 23, 20);
    yRot_ = MakeSpeedBar(panel_, "YRot", 156, 20);
    zRot_ = MakeSpeedBar(panel_, "ZRot", 285, 21);
    // Each speed bar is named by the label above it.
    xRot_->setAccessibleName(xLabel_->text());
    yRot_->setAccessibleName(yLabel_->text());
    zRot_->setAccessibleName(zLabel_->text());

    reset_ = new QPushButton("Reset", panel_);
    reset_->setObjectName("Button1");
    reset_->setGeometry(288, 39, 49, 25);
    connect(reset_, &QPushButton::clicked, this, [this] { RunGuarded([this] { resetButtonClicked(); }); });

    playPause_ = new QPushButton("Play/ Pause", panel_);
    playPause_->setObjectName("Button2");
    playPause_->setGeometry(344, 39, 65, 25);
    connect(playPause_, &QPushButton::clicked, this, [this] { RunGuarded([this] { togglePlayPause(); }); });

    showOrigin_ = new QCheckBox("Ursprung Zeigen", panel_);
    showOrigin_->setObjectName("CheckBox1");
    showOrigin_->setGeometry(24, 40, 105, 17);
    showOrigin_->setChecked(true);

    stopOnRelease_ = new QCheckBox("stoppen on mouse up", panel_);
    stopOnRelease_->setObjectName("CheckBox2");
    stopOnRelease_->setGeometry(136, 40, 129, 17);
    stopOnRelease_->setChecked(true);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{reset_, playPause_, showOrigin_, stopOnRelease_})
        KeepCaptionWhole(*b);
    stopOnRelease_->setToolTip(
        QString::fromUtf8("hält den Würfel an, wenn die mittlere Maustaste nach den drehen los gelassen wird"));
}

void CubeViewWindow::preparePictures() {
    frame_ = QImage(kPictureSize, kPictureSize, QImage::Format_RGB32);
    frame_.fill(Qt::white);  // never shown uninitialised, even before the first tick
    background_ = QImage(kPictureSize, kPictureSize, QImage::Format_RGB32);
    {
        QPainter painter(&background_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(FramePen());
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
        // The outline runs along the outermost pixels: 0 and 443.
        painter.drawRect(0, 0, kPictureSize - 1, kPictureSize - 1);
    }
    InitCubeCorners(view_.CubeCorners);
    angleX_ = 0;
    angleY_ = 0;
    angleZ_ = 0;
    dragStartX_ = -1;
}

void CubeViewWindow::showAnimated() {
    timer_->start();
    updateTurnTimer();
    // Its fixed place reaches below a small screen (a large scale): it moves up onto it.
    KeepOnScreenAtFirstShow(*this);
    PresentToolWindow(*this);
}

void CubeViewWindow::hideAnimated() {
    timer_->stop();
    hide();
    updateTurnTimer();
}

void CubeViewWindow::updateTurnTimer() {
    const bool needed = player_.playing() && !timer_->isActive() && !frame_.isNull();
    if (needed && !turnTimer_->isActive())
        turnTimer_->start();
    else if (!needed && turnTimer_->isActive())
        turnTimer_->stop();
}

void CubeViewWindow::shutDown() {
    timer_->stop();
    turnTimer_->stop();
    player_.stop();
    // After the timer has stopped; a tick that still came finds no pictures.
    background_ = QImage();
    frame_ = QImage();
}

void CubeViewWindow::tick() {
    if (frame_.isNull() || background_.isNull()) return;
    angleX_ = angleX_ + TickAngleStep(xRot_->value());
    angleY_ = angleY_ + TickAngleStep(yRot_->value());
    angleZ_ = angleZ_ + TickAngleStep(zRot_->value());
    composeFrame();
}

namespace {

Matrix4 Product(const Matrix4& a, const Matrix4& b) {
    Matrix4 m{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

// The quaternion's rotation in the picture's model axes: x towards R, y towards D, z towards F.
Matrix4 ModelRotation(const std::array<double, 4>& q) {
    const long double w = q[0], x = q[1], y = q[2], z = q[3];
    const long double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                                 {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                                 {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    // The gyroscope's axes (R, B, U) to the model's (R, D, F): x stays, y = -U, z = -B.
    constexpr int from[3] = {0, 2, 1};
    constexpr long double sign[3] = {1, -1, -1};
    Matrix4 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = sign[i] * sign[j] * r[from[i]][from[j]];
    m[3][3] = 1;
    return m;
}

Matrix4 Transposed(const Matrix4& a) {
    Matrix4 m{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = a[j][i];
    return m;
}

}  // namespace

void CubeViewWindow::followOrientation(std::optional<std::array<double, 4>> q) {
    if (!q) {
        following_ = false;
        followStart_.reset();
    } else {
        const long double n = std::sqrt((*q)[0] * (*q)[0] + (*q)[1] * (*q)[1] + (*q)[2] * (*q)[2] + (*q)[3] * (*q)[3]);
        if (!(n > 0.5L && n < 2)) return;  // not a rotation: a garbled report is no orientation
        for (double& v : *q) v = static_cast<double>(v / n);
        const Matrix4 now = ModelRotation(*q);
        if (!followStart_) followStart_ = now;
        followed_ = Product(now, Transposed(*followStart_));
        following_ = true;
    }
    if (!frame_.isNull() && !background_.isNull()) composeFrame();
}

void CubeViewWindow::composeFrame() {
    Matrix4 m = BuildRotationMatrix(DegreesToRadians(angleX_), DegreesToRadians(angleY_), DegreesToRadians(angleZ_));
    if (following_) m = Product(m, followed_);
    ProjectCorners(m, view_);
    if (player_.playing()) {
        player_.advance(clock_());
        if (!player_.playing()) updateTurnTimer();
    }
    // Only what changed since the last frame is drawn and copied to the
    // screen; of the frame, the part above the panel shows.
    const bool marker = showOrigin_->isChecked();
    const QRect changed =
        (player_.playing()
             ? composer_.Compose(frame_, background_, view_, m, player_.shown(), marker, player_.pose())
             : composer_.Compose(frame_, background_, view_, document_.stickers(), marker)) &
        QRect(0, 0, 436, kPictureHeight);
    if (!changed.isEmpty()) update(changed);
}

void CubeViewWindow::turnTick() {
    if (frame_.isNull() || background_.isNull()) return;
    // With the spin's timer running, its ticks draw the turn.
    if (timer_->isActive() && player_.playing()) return;
    composeFrame();
}

void CubeViewWindow::setTurnsShown(bool shown) {
    turnsShown_ = shown;
    if (!shown && player_.playing()) {
        player_.stop();
        updateTurnTimer();
        turnTick();
    }
}

void CubeViewWindow::setClock(std::function<double()> clock) {
    if (clock) {
        clock_ = std::move(clock);
        return;
    }
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    clock_ = [started] { return static_cast<double>(started->nsecsElapsed()) / 1e9; };
}

void CubeViewWindow::documentChanged(const DocumentChange& change) {
    if (!turnsShown_) return;  // the still view reads the stickers at its next tick
    if (change.stickersReplaced || !isVisible() || frame_.isNull()) {
        // Not made of turns, or no one to see them: the new stickers at once.
        if (player_.playing()) {
            player_.stop();
            updateTurnTimer();
        }
        if (isVisible()) turnTick();
        return;
    }
    if (change.turns.empty()) return;
    CubeFaces before;
    if (!player_.playing()) {
        // The document has made the turns already: take them back on a copy.
        before = document_.stickers();
        for (std::size_t k = change.turns.size(); k-- > 0;) TurnSlice(before, InverseTurn(change.turns[k]));
    }
    player_.play(before, change.turns.toVector(), clock_());
    if (player_.playing()) {
        updateTurnTimer();
        turnTick();
    }
}

void CubeViewWindow::hideEvent(QHideEvent* event) {
    // Unseen turns need not wait: the view shows the document's stickers when it comes back.
    player_.stop();
    updateTurnTimer();
    QWidget::hideEvent(event);
}

void CubeViewWindow::resetRotation() {
    angleX_ = 0;
    angleY_ = 0;
    angleZ_ = 0;
    tick();
}

// The last frame, so an uncovered window shows what the ticks last drew.
void CubeViewWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The window paints every pixel of its own (Qt fills nothing first).
    if (frame_.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    const QRect r = event->rect() & frame_.rect();
    painter.drawImage(r.topLeft(), frame_, r);
}

// The close box only hides the window; a running animation goes on ticking.
void CubeViewWindow::closeEvent(QCloseEvent* event) {
    RunGuarded([this] { Q_EMIT closedByUser(); });
    event->accept();
}

void CubeViewWindow::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    RunGuarded([&] {
        pressAt(e->button(), p.x(), p.y());
        if (e->button() == Qt::RightButton) rightPressAt(p.x(), p.y());
    });
}

void CubeViewWindow::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    RunGuarded([&] {
        dragTo(p.x(), p.y());
        if (e->buttons() & Qt::RightButton) rightDragTo(p.x(), p.y());
    });
}

void CubeViewWindow::mouseReleaseEvent(QMouseEvent* e) {
    RunGuarded([&] {
        releaseAt(e->button());
        if (e->button() == Qt::RightButton) rightHit_.reset();
    });
}

void CubeViewWindow::rightPressAt(int x, int y) {
    rightHit_.reset();
    if (x < 0 || y < 0 || x >= 436 || y >= kPictureHeight) return;
    // The stickers of the picture as the window shows it (at rest).
    rightHit_ = StickerAt(view_, x, y);
    rightX_ = x;
    rightY_ = y;
}

void CubeViewWindow::rightDragTo(int x, int y) {
    if (!rightHit_) return;
    const std::optional<Turn> turn = DragTurn(view_, *rightHit_, x - rightX_, y - rightY_);
    if (!turn) return;
    rightHit_.reset();  // one turn a drag
    document_.turn(*turn);
}

void CubeViewWindow::pressAt(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) return;
    dragStartX_ = x;
    dragStartY_ = y;
}

void CubeViewWindow::dragTo(int x, int y) {
    if (dragStartX_ == -1) return;
    yRot_->setValue(DragSpeed(dragStartX_ - x));
    xRot_->setValue(DragSpeed(y - dragStartY_));
}

void CubeViewWindow::releaseAt(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    dragStartX_ = -1;
    dragStartY_ = -1;
    if (stopOnRelease_->isChecked()) {
        xRot_->setValue(0);
        yRot_->setValue(0);
        zRot_->setValue(0);
    }
}

void CubeViewWindow::resetButtonClicked() {
    xRot_->setValue(0);
    yRot_->setValue(0);
    zRot_->setValue(0);
    resetRotation();
}

void CubeViewWindow::togglePlayPause() {
    if (timer_->isActive()) {
        timer_->stop();
        playPause_->setText("Weiter");
    } else {
        timer_->start();
        playPause_->setText("Pause");
    }
    // A playing turn goes on, on whichever timer runs now.
    updateTurnTimer();
}

// ---- the picture saved

QImage CubeViewWindow::picture() const {
    if (frame_.isNull()) return {};
    return frame_.copy(QRect(0, 0, std::min(width(), frame_.width()), std::min(kPictureHeight, frame_.height())));
}

void CubeViewWindow::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint p = event->pos();
    // A right press on a sticker turns its layer; only around the cube, and from the keyboard, the menu opens.
    if (event->reason() == QContextMenuEvent::Mouse && (p.y() >= kPictureHeight || StickerAt(view_, p.x(), p.y()))) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    menu.setObjectName("viewMenu");
    QAction* save = menu.addAction(QString::fromUtf8("Bild speichern …"));
    save->setObjectName("BildSpeichern3D");
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { RunGuarded([this] { savePicture(); }); });
    menu.exec(event->globalPos());
}

void CubeViewWindow::savePicture() {
    // The picture as it was when the command was given, not as it turns on while the dialog is open.
    const QImage shown = picture();
    if (shown.isNull()) return;
    if (!pictureDialog_) pictureDialog_ = NewPictureDialog(this, "picturedlg3d", false);
    const std::optional<PictureTarget> target = ChoosePictureTarget(*pictureDialog_);
    if (!target) return;
    SaveBytesAs(this, target->folder, target->name, PngBytes(shown));
}

void CubeViewWindow::writePictureFile(const QString& folder, const QString& name) {
    SaveBytesAs(this, folder, name, PngBytes(picture()));
}
