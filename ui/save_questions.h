// The questions and messages of a save, shared by the cube file and the pictures.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QWidget;

// The file's path as the system takes it.
QByteArray NativeFilePath(const QString& folder, const QString& name);
// A file (not a folder) of that name is there.
bool FileExistsAt(const QString& folder, const QString& name);
// "Die Datei [x] existiert bereits! Soll sie überschrieben werden?" with Ja and Nein; true for Ja.
bool AskOverwrite(QWidget* owner, const QString& name);
// "Die Datei [x] wurde erfolgreich gespeichert!" with OK.
void ShowSaved(QWidget* owner, const QString& name);
// The bytes written as the file, atomically as a cube file is (a complete new file renamed over
// the old one), then the saved message. Raises with a German message and leaves the old file.
void SaveBytesAs(QWidget* owner, const QString& folder, const QString& name, const QByteArray& bytes);
// The picture as a PNG file's bytes; raises when it cannot be made.
QByteArray PngBytes(const QImage& image);
