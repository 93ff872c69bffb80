// Contrast ratios and readable colours.
#include "ui/contrast.h"

#include <algorithm>

#include "ui/colour_digits.h"

// Sorts the two luminances before dividing, so argument order does not matter; FirstReadableOn()
// measures its candidates with it, in the order given.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FirstReadableOn(const QColor& ground, std::initializer_list<QColor> candidates, double minimum) {
    for (const QColor& c : candidates)
        if (ContrastRatio(c, ground) >= minimum) return c;
    // Reached with an empty list too; a tie goes to black.
    return ContrastRatio(Qt::black, ground) >= ContrastRatio(Qt::white, ground) ? QColor(Qt::black) : QColor(Qt::white);
}
