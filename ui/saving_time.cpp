// The save time of a cube file's first line.
#include "ui/saving_time.h"

#include <QLocale>
#include <QTime>

#include "core/cube_file.h"

namespace {

// Qt's long time formats end in the time zone; line 1 holds the time of day only.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 't') continue;
        out += c;
    }
    return out.simplified();
}

}  // namespace

QString SavingTime(const QDateTime& now) {
    const QLocale locale = QLocale::system();
    QString text = locale.toString(now.date(), QLocale::ShortFormat);
    const QTime time = now.time();
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += ' ' + locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    return text;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    for (char32_t code : text.toUcs4()) out += Cp1252FromCodePoint(code);
    return out;
}
