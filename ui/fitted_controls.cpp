// Fixed-size controls whose captions and sliders survive any style.
#include "ui/fitted_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

// One past the rightmost pixel of the text's ink, from where it starts (conservative:
// the font's bounding box, which may be a pixel wider than what is drawn).
int InkEnd(const QFontMetrics& metrics, const QString& text) {
    int end = 0;
    for (const QString& line : text.split('\n'))
        if (!line.isEmpty()) end = std::max(end, metrics.boundingRect(line).right() + 1);
    return end;
}

int InkWidth(const QFontMetrics& metrics, const QString& text) {
    int width = 0;
    for (const QString& line : text.split('\n'))
        if (!line.isEmpty()) width = std::max(width, metrics.boundingRect(line).width());
    return width;
}

QString Shown(QString text) {
    // "&&" is one ampersand; a single "&" marks the shortcut letter and is not drawn.
    text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    text.remove('&');
    text.replace(QChar(0xFFFF), '&');
    return text;
}

// How many pixels of the button's caption its style leaves no room for.
int CaptionOverflow(QAbstractButton& button, QStyle* style, const QFont& font) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.fontMetrics = QFontMetrics(font);
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    bool centred = true;
    if (qobject_cast<QCheckBox*>(&button)) {
        element = QStyle::SE_CheckBoxContents;
        centred = false;
    } else if (qobject_cast<QRadioButton*>(&button)) {
        element = QStyle::SE_RadioButtonContents;
        centred = false;
    }
    const QRect room = style->subElementRect(element, &option, &button).intersected(button.rect());
    const QFontMetrics metrics(font);
    const QString text = Shown(button.text());
    return centred ? InkWidth(metrics, text) - room.width() : InkEnd(metrics, text) - room.width();
}

// The font with its letters closed up until `overflow(font)` is no longer positive,
// by at most half a pixel a letter; the tightest tried if none is enough.
template <typename Overflow>
QFont ClosedUp(QFont font, Overflow overflow) {
    for (int tenths = 1; tenths <= 5 && overflow(font) > 0; ++tenths)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.1 * tenths);
    return font;
}

}  // namespace

QStyle* FittingStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        style->setParent(qApp);
    }
    return style;
}

void KeepCaptionWhole(QAbstractButton& button) {
    QStyle* style = button.style();
    if (CaptionOverflow(button, style, button.font()) <= 0) return;
    if (style != FittingStyle()) {
        button.setStyle(FittingStyle());
        style = FittingStyle();
    }
    const QFont fitted = ClosedUp(button.font(), [&](const QFont& f) { return CaptionOverflow(button, style, f); });
    if (fitted != button.font()) button.setFont(fitted);
}

void KeepCaptionWhole(QLabel& label) {
    const QString text = label.text();
    const int room = label.contentsRect().width();
    const auto overflow = [&](const QFont& f) { return InkEnd(QFontMetrics(f), text) - room; };
    if (overflow(label.font()) <= 0) return;
    label.setFont(ClosedUp(label.font(), overflow));
}

void KeepSliderUsable(QScrollBar& bar) {
    const QString name = QApplication::style()->name();
    if (name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0)
        return;
    bar.setStyle(FittingStyle());
}
