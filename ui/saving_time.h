// The first line of a saved cube file: the time of the save in the system's regional formats.
#pragma once

#include <QDateTime>
#include <QString>
#include <string>

// The text of line 1 after "#": the short date, and the long time without its zone unless it is midnight.
QString SavingTime(const QDateTime& now);

// The text in Windows-1252, as the file holds it; '?' for what the code page lacks.
std::string ToCp1252(const QString& text);
