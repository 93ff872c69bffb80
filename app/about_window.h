// The about window: the program's name and version over its picture.
#pragma once

#include <QWidget>

class TForm4 : public QWidget {
    Q_OBJECT
public:
    TForm4();

protected:
    void closeEvent(QCloseEvent* event) override;
};
