// The save's overwrite question, its message, and the atomic write of a file's bytes.
#include "ui/save_questions.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>
#include <string>

#include "core/file_access.h"
#include "ui/application_title.h"
#include "ui/error_box.h"
#include "ui/modal.h"

// Turns a folder and a name into the bytes the system calls take; the existence test and the write
// both go through it, so they mean the same file. SaveBytesAs asks nothing itself: a caller that
// wants consent uses FileExistsAt and AskOverwrite first.
QByteArray NativeFilePath(const QString& folder, const QString& name) { return QFile::encodeName(folder + '/' + name); }

// Follows symbolic links, so a link to a file counts and a dangling one does not. When stat fails
// for another reason, such as a folder that may not be searched, the answer is false too.
bool FileExistsAt(const QString& folder, const QString& name) {
    struct stat st {};
    return ::stat(NativeFilePath(folder, name).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool AskOverwrite(QWidget* owner, const QString& name) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"),
                    "Die Datei [" + name + "] existiert bereits! Soll sie überschrieben werden?", QMessageBox::NoButton,
                    owner);
    box.setObjectName("OverwriteQuestion");
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and closing the window count as Nein, so the comparison below gives false and nothing
    // is overwritten.
    box.setEscapeButton(no);
    ExecModal(box);
    return box.clickedButton() == yes;
}

void ShowSaved(QWidget* owner, const QString& name) {
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), "Die Datei [" + name + "] wurde erfolgreich gespeichert!",
                    QMessageBox::NoButton, owner);
    box.setObjectName("SavedMessage");
    AddOkButton(box);
    ExecModal(box);
}

void SaveBytesAs(QWidget* owner, const QString& folder, const QString& name, const QByteArray& bytes) {
    // The length is passed along because PNG data holds NUL bytes, which would cut a plain C
    // string short. If this raises, the saved message is not shown.
    SaveCubeFileAt(NativeFilePath(folder, name).toStdString(), std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    ShowSaved(owner, name);
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) throw std::runtime_error("Das Bild konnte nicht erstellt werden");
    return bytes;
}
