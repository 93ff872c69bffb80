// The turn dialog: a slice turn chosen by number.
#pragma once

#include <QWidget>

class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2();

protected:
    void closeEvent(QCloseEvent* event) override;
};
