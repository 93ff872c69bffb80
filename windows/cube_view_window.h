// The 3D view window: the turning cube, its speed bars, its angles, pictures and timer.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <array>
#include <optional>

#include "core/document.h"
#include "core/drag_turn.h"
#include "core/geometry.h"
#include "core/turn_player.h"
#include "ui/face_painter.h"

class CubeDocument;
class QCheckBox;
class QContextMenuEvent;
class QFileDialog;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

class CubeViewWindow : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    explicit CubeViewWindow(CubeDocument& document);
    ~CubeViewWindow() override;

    // Shown with the animation running, hidden with it stopped: the main menu's "3D Ansicht".
    void showAnimated();
    void hideAnimated();
    // The end of the run: the timer stops and the pictures go, so a late tick draws nothing.
    void shutDown();

    // One step of the animation: the angles advance by the speed bars, the frame is composed and shown.
    void tick();
    // Angles back to 0 and one tick at once, whether the timer runs or not.
    void resetRotation();

    // Accumulated rotation in degrees; never reduced to a range.
    long double angleX() const { return angleX_; }
    long double angleY() const { return angleY_; }
    long double angleZ() const { return angleZ_; }
    // The frame is composed here; the window shows only this picture.
    const QImage& frame() const { return frame_; }
    const QImage& background() const { return background_; }
    const ViewGeometry& geometry3D() const { return view_; }
    bool dragging() const { return dragStartX_ != -1; }

    QTimer* timer() const { return timer_; }
    QScrollBar* xSpeedBar() const { return xRot_; }
    QScrollBar* ySpeedBar() const { return yRot_; }
    QScrollBar* zSpeedBar() const { return zRot_; }
    QCheckBox* showOriginBox() const { return showOrigin_; }
    QCheckBox* stopOnReleaseBox() const { return stopOnRelease_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* playPauseButton() const { return playPause_; }
    QFrame* panel() const { return panel_; }
    QLabel* xLabel() const { return xLabel_; }
    QLabel* yLabel() const { return yLabel_; }
    QLabel* zLabel() const { return zLabel_; }

    // ---- "Drehungen zeigen": the turns the document makes, played as layers turning
    // Off at start. While off the view is the still one; switched off, play ends at once.
    void setTurnsShown(bool shown);
    bool turnsShown() const { return turnsShown_; }
    // Whether a turn plays now, and the layer's pose in the frame last drawn.
    bool turnPlaying() const { return player_.playing(); }
    std::optional<LayerPose> turnPose() const { return player_.pose(); }
    // The clock the turns are played by, in seconds (a steady clock unless a test sets one).
    void setClock(std::function<double()> clock);
    // One frame of a playing turn with the angles unchanged, as its own timer draws it while the spin is paused.
    // While the spin's timer runs, the spin's ticks play the turn and this timer is stopped.
    void turnTick();
    QTimer* turnTimer() const { return turnTimer_; }

    // ---- "3D-Ansicht folgt dem Würfel": a smart cube's gyroscope turns the picture
    // The cube's orientation as a unit quaternion (w, x, y, z; +x towards R, +y towards B, +z
    // towards U). The first one after following begins is the picture as it stands; later ones
    // turn the cube as the hand turned it since. None ends following.
    void followOrientation(std::optional<std::array<double, 4>> quaternion);
    bool following() const { return following_; }

    // "Bild speichern …"": the picture as the window shows it now, as PNG (its context menu on the
    // white around the cube, and Strg+S while this window is active).
    void savePicture();
    void writePictureFile(const QString& folder, const QString& name);
    // The picture part of the window as it shows it: the frame above the panel.
    QImage picture() const;
    QFileDialog* pictureDialog() const { return pictureDialog_; }

    void documentChanged(const DocumentChange& change) override;

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildControls();
    void preparePictures();
    void pressAt(Qt::MouseButton button, int x, int y);
    void dragTo(int x, int y);
    void releaseAt(Qt::MouseButton button);
    void resetButtonClicked();
    void togglePlayPause();
    // A right press on a sticker and a drag from it: one turn of the layer it points along.
    void rightPressAt(int x, int y);
    void rightDragTo(int x, int y);
    // The frame composed from the angles as they stand, and the changed part shown.
    void composeFrame();
    // The turn timer runs exactly while a turn plays and the spin's timer does not.
    void updateTurnTimer();

    CubeDocument& document_;
    QTimer* timer_ = nullptr;
    QFrame* panel_ = nullptr;
    QLabel* xLabel_ = nullptr;
    QLabel* yLabel_ = nullptr;
    QLabel* zLabel_ = nullptr;
    QScrollBar* xRot_ = nullptr;
    QScrollBar* yRot_ = nullptr;
    QScrollBar* zRot_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* playPause_ = nullptr;
    QCheckBox* showOrigin_ = nullptr;
    QCheckBox* stopOnRelease_ = nullptr;

    long double angleX_ = 0, angleY_ = 0, angleZ_ = 0;
    QImage frame_;
    FrameComposer composer_;
    // White with a one-pixel black frame; written once, then only read.
    QImage background_;
    // This frame's corners: model, rotated and on the picture.
    ViewGeometry view_;
    // Client coordinates of the left press that started a drag; -1: no drag.
    int dragStartX_ = -1, dragStartY_ = 0;

    bool turnsShown_ = false;
    bool following_ = false;
    std::optional<Matrix4> followStart_;  // the orientation following began with, in the model's axes
    Matrix4 followed_{};                 // the turn of the hand since then
    TurnPlayer player_;
    std::function<double()> clock_;
    // Draws a playing turn while the spin's timer is paused.
    QTimer* turnTimer_ = nullptr;
    // The sticker a right press fell on and where; none once it has turned or off the cube.
    std::optional<StickerHit> rightHit_;
    int rightX_ = 0, rightY_ = 0;
    QFileDialog* pictureDialog_ = nullptr;
};
