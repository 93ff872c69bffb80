// "Farben als Ziffern": a sticker's colour number written in its cell, for users who cannot tell the colours apart.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Relative luminance of an sRGB colour as WCAG defines it: 0 for black, 1 for white.
double RelativeLuminance(const QColor& colour);

// Black or white, whichever has the higher contrast ratio against `background`.
QColor DigitInkOn(const QColor& background);

// Writes colour number `index` (1..6, as in the cube file) centred in `cell`, over the
// sticker colour already painted there; an empty sticker (0) gets no digit.
void DrawColourDigit(QPainter& painter, const QRect& cell, int index);
