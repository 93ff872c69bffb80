// The turn dialog: a slice turn chosen by number.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SpinEdit;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2();

    QLabel* Label7 = nullptr;  // "Dimension:"
    QLabel* Label6 = nullptr;  // "Spalte:"
    QLabel* Label5 = nullptr;  // "Drehweite:"
    QLabel* Label4 = nullptr;  // "Drehrichtung:"
    SpinEdit* SpinEdit1 = nullptr;  // dimension 1..3
    SpinEdit* SpinEdit2 = nullptr;  // column 1..3
    SpinEdit* SpinEdit3 = nullptr;  // distance 1..4
    SpinEdit* SpinEdit4 = nullptr;  // direction 0..1
    QPushButton* Button2 = nullptr;  // "Drehen"

    void Button2Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};
