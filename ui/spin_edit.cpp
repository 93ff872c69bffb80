// A spin field: a one-line whole-number field with up and down buttons.
#include "ui/spin_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "ui/accessibility.h"
#include "ui/announcer.h"

namespace {

constexpr int kButtonWidth = 16;
constexpr int kFrame = 2;

bool IsAllowedCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || QString(c) == QLocale::system().decimalPoint();
}

bool AllAllowed(const QString& text) { return std::all_of(text.begin(), text.end(), IsAllowedCharacter); }

// Typed keys are checked (with a beep) before they reach the editor; this
// validator only guards the other ways in, pasting and dropping, so that a
// paste of "abc" or "1 2" is refused as a whole instead of landing in the field.
class AllowedCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return AllAllowed(input) ? Acceptable : Invalid; }
};

}  // namespace

SpinEdit::SpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QWidget(parent), minValue_(minValue), maxValue_(maxValue) {
    InstallAccessibility();
    editor_ = new QLineEdit(this);
    editor_->setObjectName("editor");
    editor_->setValidator(new AllowedCharacters(editor_));
    editor_->setTextMargins(0, 0, kButtonWidth, 0);
    editor_->installEventFilter(this);
    setFocusProxy(editor_);
    setFocusPolicy(Qt::StrongFocus);

    const auto makeButton = [this](const char* name, const QString& spoken, Qt::ArrowType arrow, int delta) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setAccessibleName(spoken);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // A click on the buttons puts the caret into this field, as any click on the field would.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, delta] {
            editor_->setFocus(Qt::MouseFocusReason);
            StepBy(delta);
        });
        return button;
    };
    up_ = makeButton("up", QStringLiteral("höher"), Qt::UpArrow, +1);
    down_ = makeButton("down", QStringLiteral("tiefer"), Qt::DownArrow, -1);

    connect(editor_, &QLineEdit::textChanged, this, [this] {
        if (!QAccessible::isActive()) return;
        QAccessibleValueChangeEvent event(this, Value());
        QAccessible::updateAccessibility(&event);
    });

    resize(121, 22);
    SetValue(value);
}

void SpinEdit::resizeEvent(QResizeEvent*) {
    editor_->setGeometry(rect());
    const int half = (height() - 2 * kFrame) / 2;
    const int left = width() - kFrame - kButtonWidth;
    up_->setGeometry(left, kFrame, kButtonWidth, half);
    down_->setGeometry(left, kFrame + half, kButtonWidth, height() - 2 * kFrame - half);
}

// What reads as a whole number: an optional single "+" or "-" followed by one
// or more digits 0-9, nothing else. So "+3" is 3, "-0" is 0 and "007" is 7
// (leading zeros and a plus sign are ordinary ways to write a number), while
// "", "+", "-", "2,5", "2.0", "1-" and "--1" are not whole numbers. A digit
// string too long for any integer still is a whole number; it saturates far
// outside every range, so it is pulled to the nearest bound like "7" is.
std::optional<long long> SpinEdit::WholeNumber(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    constexpr long long kSaturated = std::numeric_limits<long long>::max() / 10;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        if (magnitude < kSaturated) magnitude = magnitude * 10 + (c.unicode() - u'0');
    }
    return negative ? -magnitude : magnitude;
}

int SpinEdit::Clamp(long long v) const {
    return static_cast<int>(std::clamp<long long>(v, minValue_, maxValue_));
}

int SpinEdit::Value() const {
    // Leaving the field already pulls a number into the range; clamping here
    // too keeps any path that reads without a focus change (a programmatic
    // click, an inactive window) from handing an out-of-range value onward.
    return Clamp(WholeNumber(editor_->text()).value_or(minValue_));
}

void SpinEdit::SetValue(int value) { editor_->setText(QString::number(Clamp(value))); }

void SpinEdit::StepBy(int delta) {
    // From the number as written, so "7" stepped down in 1..3 gives 3, not 2.
    SetValue(Clamp(WholeNumber(editor_->text()).value_or(minValue_) + delta));
}

QString SpinEdit::Text() const { return editor_->text(); }

void SpinEdit::SetMaxLength(int characters) { editor_->setMaxLength(characters); }

void SpinEdit::SetLabel(QLabel* label) {
    label->setBuddy(editor_);
    // Both the spin box and its text field carry the name: a screen reader lands on the field.
    const QString name = label->text().remove(u'&');
    setAccessibleName(name);
    editor_->setAccessibleName(name);
}

void SpinEdit::Refuse() {
    Q_EMIT KeyRefused();
    QApplication::beep();
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        if (const auto number = WholeNumber(editor_->text()); number && (*number < minValue_ || *number > maxValue_))
            SetValue(Clamp(*number));
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        StepBy(key->key() == Qt::Key_Up ? +1 : -1);
        // Orca hears the field, not the spin box whose value changed, and does not read a
        // text it did not see typed: the new value is told.
        Announce(editor_->text(), this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Refuse();
        return true;
    default:
        break;
    }
    // Ctrl and Meta combinations are commands (copy, paste, undo, select all), not typing.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    // Control characters (Backspace, Delete, Tab, Escape) and keys without text (cursor keys) pass.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); })) return false;
    if (AllAllowed(text)) return false;
    Refuse();
    return true;
}
