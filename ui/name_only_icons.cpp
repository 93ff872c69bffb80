// A file icon provider that never reads a file.
#include "ui/name_only_icons.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QObject>

namespace {

class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        if (info.isDir()) return icon(Folder);
        return icon(File);
    }

    QString type(const QFileInfo& info) const override {
        // Only regular files are sniffed by Qt; folders, links and the rest
        // are told apart by their kind, which the list knows already.
        if (!info.isFile()) return QFileIconProvider::type(info);
        QMimeType mime = mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        // No type is registered for our own files, which Qt would sniff as what they are: text.
        if (mime.isDefault() && info.suffix().compare(QLatin1String("cube"), Qt::CaseInsensitive) == 0)
            mime = mimes_.mimeTypeForName(QStringLiteral("text/plain"));
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase mimes_;
};

// Owned by the dialog, so it lives as long as the dialog's list asks it.
class ProviderHolder : public QObject {
public:
    using QObject::QObject;
    NameOnlyIconProvider provider;
};

}  // namespace

void UseNameOnlyIcons(QFileDialog& dialog) {
    auto* holder = new ProviderHolder(&dialog);
    dialog.setIconProvider(&holder->provider);
}
