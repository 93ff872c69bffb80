// Fonts by their Windows names, with similar free fonts where those are missing.
#pragma once

#include <QFont>
#include <QString>

QFont WindowsFont(const QString& family, int pixelSize, bool bold = false);
