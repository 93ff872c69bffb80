// The turn dialog: a slice turn chosen by number.
#include "windows/turn_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "core/document.h"
#include "ui/error_box.h"
#include "ui/fitted_controls.h"
#include "ui/fonts.h"
#include "ui/spin_edit.h"
#include "ui/tool_window.h"

TurnDialog::TurnDialog(CubeDocument& document) : document_(document) {
    setObjectName("Form2");
    setWindowTitle("Dreh-Formular");
    MakeToolWindow(*this, {217, 145});
    setFont(WindowsFont("MS Sans Serif", 11));

    const QFont bold = WindowsFont("MS Sans Serif", 11, true);
    const auto makeLabel = [this, &bold](const char* name, const QString& text, QRect geometry) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setFont(bold);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(geometry);
        KeepCaptionWhole(*label);
        return label;
    };
    dimensionLabel_ = makeLabel("Label7", "Dimension:", {7, 12, 63, 13});
    columnLabel_ = makeLabel("Label6", "Spalte:", {8, 37, 41, 13});
    distanceLabel_ = makeLabel("Label5", "Drehweite:", {8, 60, 62, 13});
    directionLabel_ = makeLabel("Label4", "Drehrichtung:", {8, 84, 78, 13});

    const auto makeSpin = [this](const char* name, int minValue, int maxValue, int top) {
        auto* spin = new SpinEdit(minValue, maxValue, 1, this);
        spin->setObjectName(name);
        spin->setGeometry(88, top, 121, 22);
        return spin;
    };
    dimension_ = makeSpin("SpinEdit1", 1, 3, 8);
    column_ = makeSpin("SpinEdit2", 1, 3, 32);
    distance_ = makeSpin("SpinEdit3", 1, 4, 56);
    direction_ = makeSpin("SpinEdit4", 0, 1, 80);
    direction_->SetMaxLength(1);
    dimension_->SetLabel(dimensionLabel_);
    column_->SetLabel(columnLabel_);
    distance_->SetLabel(distanceLabel_);
    direction_->SetLabel(directionLabel_);

    turnButton_ = new QPushButton("Drehen", this);
    turnButton_->setObjectName("Button2");
    turnButton_->setFont(bold);
    turnButton_->setGeometry(88, 112, 121, 25);
    KeepCaptionWhole(*turnButton_);
    // Enter in a field beeps instead of turning: the button is never the default.
    turnButton_->setDefault(false);
    turnButton_->setAutoDefault(false);
    // A mouse press or the Space key reaches the button only once it holds the
    // focus, so the field being left has already pulled its number into range.
    turnButton_->setFocusPolicy(Qt::StrongFocus);
    connect(turnButton_, &QPushButton::clicked, this, [this] { RunGuarded([this] { turn(); }); });

    QWidget::setTabOrder(dimension_, column_);
    QWidget::setTabOrder(column_, distance_);
    QWidget::setTabOrder(distance_, direction_);
    QWidget::setTabOrder(direction_, turnButton_);
    dimension_->setFocus();
}

void TurnDialog::turn() {
    // A click that did not come through the focus (click() from code) still
    // leaves the field first, so its text shows what is turned.
    if (!turnButton_->hasFocus()) turnButton_->setFocus(Qt::OtherFocusReason);
    document_.turn(Turn{dimension_->Value(), column_->Value(), distance_->Value(),
                        static_cast<std::uint8_t>(direction_->Value())});
}

void TurnDialog::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}
