// Colour numbers drawn over stickers, in black or white by contrast.
#include "ui/colour_digits.h"

#include <QFont>
#include <QPainter>
#include <cmath>

#include "ui/colours.h"

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QFont DigitFont() {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Nimbus Sans"});
    // 20 pixels of bold digit leave a margin of about five pixels in a 30-pixel cell.
    font.setPixelSize(20);
    font.setBold(true);
    // Solid ink only: the digit reads as sharply as the cell's edges, and its pixels are exactly black or white.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

QColor DigitInkOn(const QColor& background) {
    const double l = RelativeLuminance(background);
    const double againstBlack = (l + 0.05) / 0.05;
    const double againstWhite = 1.05 / (l + 0.05);
    return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}

void DrawColourDigit(QPainter& painter, const QRect& cell, int index) {
    if (index < 1 || index > kMaxColourIndex) return;
    painter.save();
    painter.setFont(DigitFont());
    painter.setPen(DigitInkOn(StickerColour(index)));
    painter.drawText(cell, Qt::AlignCenter, QString::number(index));
    painter.restore();
}
