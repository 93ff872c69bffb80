// The named fonts are Windows fonts; Debian's free look-alikes stand in for them.
#include "ui/fonts.h"

#include <QFontDatabase>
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

// The first of the candidates that is installed. Handing Qt the whole list, or
// a family it lacks, makes it ask fontconfig for fallbacks of each font it
// loads, which was a fifth of the start-up; Qt picks the same face either way.
// A family installed by several foundries is listed as "Name [foundry]".
QString InstalledFamily(const QStringList& candidates) {
    static const QStringList installed = QFontDatabase::families();
    for (const QString& family : candidates)
        for (const QString& name : installed)
            if (name.compare(family, Qt::CaseInsensitive) == 0 ||
                (name.startsWith(family + " [", Qt::CaseInsensitive) && name.endsWith(']')))
                return family;
    return candidates.front();
}

}  // namespace

QFont WindowsFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    font.setFamily(InstalledFamily(FallbacksFor(family)));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
