// File names that are no UTF-8 (a "würfel.cube" written in Latin-1): Qt's
// file dialog leaves them out, for a QString cannot hold their bytes. The open
// dialog lists them with the bytes that are no UTF-8 written as \xHH, and such
// a name leads back to the file.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDialog;
class QWidget;

// The name as the dialog shows it: UTF-8 as it is, any other byte as \xHH.
QString ShownFileName(const QByteArray& raw);

// The bytes of the file a shown name in `folder` stands for: the name itself
// where such a file exists, else the name with each \xHH read as its byte.
QByteArray RawFilePath(const QString& folder, const QString& shownName);

// A file dialog for opening whose list also holds the folder's .cube files
// whose names are no UTF-8, shown with ShownFileName, which the user picks,
// types and opens like any other; selectedFiles() then gives the shown name.
QFileDialog* NewOpenDialogWithRawNames(QWidget* owner, const QString& title);
