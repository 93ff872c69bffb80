// A spin field: a one-line whole-number field with up and down buttons.
#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

// Unlike QSpinBox, the text may hold anything the user typed from digits,
// signs and the decimal separator; only leaving the field pulls an
// out-of-range number back to its range, and reading takes what is there.
class SpinEdit : public QWidget {
    Q_OBJECT
public:
    SpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }

    // The number the text stands for, kept in the range; a text that is not a
    // whole number counts as the lower bound. The text is left as it is.
    int Value() const;
    // Shows `value`, pulled into the range.
    void SetValue(int value);
    // Adds `delta` to the value read now and shows the result within the range.
    void StepBy(int delta);

    QString Text() const;
    void SetMaxLength(int characters);
    // The label beside the field names it for screen readers and takes it as its buddy.
    void SetLabel(QLabel* label);
    QLineEdit* Editor() const { return editor_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

    // The text as a whole number, or nothing; see the .cpp for what counts.
    static std::optional<long long> WholeNumber(const QString& text);

Q_SIGNALS:
    // A key was refused (and the bell rung); lets tests see what the bell cannot show.
    void KeyRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refuse();
    int Clamp(long long v) const;

    int minValue_;
    int maxValue_;
    QLineEdit* editor_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};
