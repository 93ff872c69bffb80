// The 3D view window, its animation state and its pictures.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/geometry.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

class TForm5 : public QWidget {
    Q_OBJECT
public:
    TForm5();

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QScrollBar* XRot = nullptr;
    QScrollBar* YRot = nullptr;
    QScrollBar* ZRot = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;

    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Button1Click();
    void Button2Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void BuildControls();
};

// Accumulated rotation in degrees; never reduced to a range.
extern long double AngleX, AngleY, AngleZ;
// The frame is composed here; the window shows only this picture.
extern QImage FrameBitmap;
// White with a one-pixel black frame; written once, then only read.
extern QImage BackgroundBitmap;
// This frame's corners: model, rotated and on the picture.
extern ViewGeometry View3D;
// Client coordinates of the left press that started a drag; DragStartX -1: no drag.
extern int DragStartX, DragStartY;

// Angles back to 0 and one tick at once, whether the timer runs or not.
void ResetRotation();

// Steps of the main window's creation and close: the two pictures, the corners, the angles.
void PrepareViewPictures();
void ReleaseViewPictures();
