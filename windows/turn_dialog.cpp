// The turn dialog: a slice turn chosen by number.
#include "windows/turn_dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "app/application.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "windows/main_window.h"
#include "ui/spin_edit.h"
#include "ui/tool_window.h"

TForm2::TForm2() {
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
        return label;
    };
    Label7 = makeLabel("Label7", "Dimension:", {7, 12, 63, 13});
    Label6 = makeLabel("Label6", "Spalte:", {8, 37, 41, 13});
    Label5 = makeLabel("Label5", "Drehweite:", {8, 60, 62, 13});
    Label4 = makeLabel("Label4", "Drehrichtung:", {8, 84, 78, 13});

    const auto makeSpin = [this](const char* name, int minValue, int maxValue, int top) {
        auto* spin = new SpinEdit(minValue, maxValue, 1, this);
        spin->setObjectName(name);
        spin->setGeometry(88, top, 121, 22);
        return spin;
    };
    SpinEdit1 = makeSpin("SpinEdit1", 1, 3, 8);
    SpinEdit2 = makeSpin("SpinEdit2", 1, 3, 32);
    SpinEdit3 = makeSpin("SpinEdit3", 1, 4, 56);
    SpinEdit4 = makeSpin("SpinEdit4", 0, 1, 80);
    SpinEdit4->SetMaxLength(1);

    Button2 = new QPushButton("Drehen", this);
    Button2->setObjectName("Button2");
    Button2->setFont(bold);
    Button2->setGeometry(88, 112, 121, 25);
    // Enter in a field beeps instead of turning: the button is never the default.
    Button2->setDefault(false);
    Button2->setAutoDefault(false);
    // A mouse press or the Space key reaches the button only once it holds the
    // focus, so the field being left has already pulled its number into range.
    Button2->setFocusPolicy(Qt::StrongFocus);
    connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button2Click(); }); });

    QWidget::setTabOrder(SpinEdit1, SpinEdit2);
    QWidget::setTabOrder(SpinEdit2, SpinEdit3);
    QWidget::setTabOrder(SpinEdit3, SpinEdit4);
    QWidget::setTabOrder(SpinEdit4, Button2);
    SpinEdit1->setFocus();
}

void TForm2::Button2Click() {
    // A click that did not come through the focus (Button2->click() from code)
    // still leaves the field first, so its text shows what is turned.
    if (!Button2->hasFocus()) Button2->setFocus(Qt::OtherFocusReason);
    Form1->TurnSlice(SpinEdit1->Value(), SpinEdit2->Value(), SpinEdit3->Value(),
                     static_cast<std::uint8_t>(SpinEdit4->Value()));
}

void TForm2::FormClose() {
    if (Form1) Form1->Control1->setChecked(false);
}

void TForm2::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}
