// The program's icon from its own icon files.
#include "ui/program_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef VARDEL_ICONS_FROM_PROGRAM
#define VARDEL_ICONS_FROM_PROGRAM "../../share/icons/hicolor"
#endif

QIcon ProgramIcon(const QString& programDir) {
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    for (const QString& themeDir : {dir + QStringLiteral("/icons/hicolor"), dir + '/' + QStringLiteral(VARDEL_ICONS_FROM_PROGRAM)}) {
        QIcon icon;
        // Each size drawn for its size; QIcon reads a file only when that size is asked for.
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString file = QStringLiteral("%1/%2x%2/apps/vardel-cube.png").arg(themeDir).arg(size);
            if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
        }
        if (!icon.isNull()) return icon;
    }
    return QIcon::fromTheme(QStringLiteral("vardel-cube"));
}
