// The turn dialog: a slice turn chosen by number.
#pragma once

#include <QWidget>

class CubeDocument;
class QLabel;
class QPushButton;
class SpinEdit;

class TurnDialog : public QWidget {
    Q_OBJECT
public:
    explicit TurnDialog(CubeDocument& document);

    // The button's command: one turn of the slice the four fields give.
    void turn();

    SpinEdit* dimensionField() const { return dimension_; }  // 1..3
    SpinEdit* columnField() const { return column_; }        // 1..3
    SpinEdit* distanceField() const { return distance_; }    // 1..4
    SpinEdit* directionField() const { return direction_; }  // 0..1
    QPushButton* turnButton() const { return turnButton_; }
    QLabel* dimensionLabel() const { return dimensionLabel_; }
    QLabel* columnLabel() const { return columnLabel_; }
    QLabel* distanceLabel() const { return distanceLabel_; }
    QLabel* directionLabel() const { return directionLabel_; }

Q_SIGNALS:
    // The close box hid the window; the main menu clears its check mark.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CubeDocument& document_;
    QLabel* dimensionLabel_ = nullptr;
    QLabel* columnLabel_ = nullptr;
    QLabel* distanceLabel_ = nullptr;
    QLabel* directionLabel_ = nullptr;
    SpinEdit* dimension_ = nullptr;
    SpinEdit* column_ = nullptr;
    SpinEdit* distance_ = nullptr;
    SpinEdit* direction_ = nullptr;
    QPushButton* turnButton_ = nullptr;
};
