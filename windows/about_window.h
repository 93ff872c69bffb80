// The about window: the program's name and version over its picture.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

class TForm4 : public QWidget {
    Q_OBJECT
public:
    TForm4();

    QLabel* Image1 = nullptr;  // the picture area
    QLabel* Label1 = nullptr;  // "Vardel Cube"
    QLabel* Label2 = nullptr;  // "Version 1.0.0.1"
    QLabel* Label3 = nullptr;  // "programmiert von:"
    QLabel* Label4 = nullptr;  // the author's name
    QLabel* Label5 = nullptr;  // the author's contact, in parentheses
    QFrame* Panel1 = nullptr;  // black raised panel: the window's own close button
    QLabel* Label6 = nullptr;  // "Schließen", on Panel1

    void Label6Click();
    void Panel1Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
