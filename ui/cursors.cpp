// The cursor registry and loading of the arrow cursors from .cur files.
#include "ui/cursors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <optional>

namespace {

struct ArrowFile {
    const char* name;
    int number;
};
// In loading order.
constexpr ArrowFile kArrowFiles[]{
    {"left", 1}, {"right", 2}, {"up", 3}, {"down", 4}, {"tr", 6}, {"tl", 5},
};

quint16 Word(const QByteArray& bytes, int at) {
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) | (static_cast<quint8>(bytes[at + 1]) << 8));
}

// A cursor file is an icon directory of type 2 whose first entry carries the hot spot
// (where an icon keeps its planes and bit count). Qt's image reader decodes the picture
// but does not hand out the hot spot, so it is read here.
std::optional<QCursor> ReadCursorFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    constexpr int kDirectory = 6, kEntry = 16;
    if (bytes.size() < kDirectory + kEntry) return std::nullopt;
    if (Word(bytes, 0) != 0 || Word(bytes, 2) != 2 || Word(bytes, 4) < 1) return std::nullopt;
    const int hotX = Word(bytes, kDirectory + 4), hotY = Word(bytes, kDirectory + 6);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "cur");
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

}  // namespace

void CursorRegistry::loadArrowCursors(const QString& folder) {
    const QString base = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    for (const ArrowFile& f : kArrowFiles) {
        const QString path = base + QStringLiteral("/cursors/") + QLatin1String(f.name) + QStringLiteral("_gn.cur");
        // A file that is missing or cannot be read is no error: its number shows the standard arrow.
        if (const auto cursor = ReadCursorFile(path))
            cursors_.insert_or_assign(f.number, *cursor);
        else
            cursors_.erase(f.number);
    }
}

QCursor CursorRegistry::cursor(int number) const {
    const auto it = cursors_.find(number);
    return it != cursors_.end() ? it->second : QCursor(Qt::ArrowCursor);
}
