// The 3D view window: the turning cube, its speed bars, its angles, pictures and timer.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/geometry.h"
#include "ui/face_painter.h"

class CubeDocument;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

class CubeViewWindow : public QWidget {
    Q_OBJECT
public:
    explicit CubeViewWindow(const CubeDocument& document);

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

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void preparePictures();
    void pressAt(Qt::MouseButton button, int x, int y);
    void dragTo(int x, int y);
    void releaseAt(Qt::MouseButton button);
    void resetButtonClicked();
    void togglePlayPause();

    const CubeDocument& document_;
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
};
