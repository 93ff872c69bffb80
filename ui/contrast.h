// Contrast between two colours as WCAG measures it, and colours chosen to reach it on any palette.
#pragma once

#include <QColor>
#include <initializer_list>

// Text must stand out from its ground by 4.5:1, a drawn mark by 3:1.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kMarkContrast = 3.0;

// (lighter + 0.05) / (darker + 0.05) of the two relative luminances: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The first of `candidates` that reaches `minimum` against `ground`; if none
// does, black or white, whichever stands out more.
QColor FirstReadableOn(const QColor& ground, std::initializer_list<QColor> candidates, double minimum);
