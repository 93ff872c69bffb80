// The 3D view window and its animation.
#pragma once

#include <QWidget>

class TForm5 : public QWidget {
    Q_OBJECT
public:
    TForm5();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Steps of the main window's creation and close: the two pictures, the corners, the angles.
void PrepareViewPictures();
void ReleaseViewPictures();
