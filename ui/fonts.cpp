// The named fonts are Windows fonts; Debian's free look-alikes stand in for them.
#include "ui/fonts.h"

#include <QStringList>

namespace {

QStringList FallbacksFor(const QString& family) {
    if (family == "Tahoma" || family == "MS Sans Serif") return {family, "Nimbus Sans", "DejaVu Sans"};
    if (family == "Comic Sans MS" || family == "Tempus Sans ITC") return {family, "Comic Neue", "DejaVu Sans"};
    if (family == "Book Antiqua") return {family, "P052", "DejaVu Serif"};
    if (family == "Century Gothic") return {family, "URW Gothic", "DejaVu Sans"};
    if (family == "DfW Printer") return {family, "Nimbus Mono PS", "DejaVu Sans Mono"};
    return {family};
}

}  // namespace

QFont WindowsFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(FallbacksFor(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
