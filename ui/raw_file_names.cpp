// The open dialog's rows for files whose names are no UTF-8.
#include "ui/raw_file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <vector>

namespace {

// Bytes that are no UTF-8 come back from the round trip as U+FFFD.
bool IsUtf8(const QByteArray& bytes) { return QString::fromUtf8(bytes).toUtf8() == bytes; }

int HexDigit(QChar c) {
    if (c >= '0' && c <= '9') return c.unicode() - '0';
    if (c >= 'A' && c <= 'F') return c.unicode() - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c.unicode() - 'a' + 10;
    return -1;
}

bool Exists(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0;
}

struct RawFile {
    QByteArray raw;
    QString shown;
    qint64 size;
    QDateTime modified;
};

// The dialog's model with a row appended to the shown folder for each of its
// .cube files whose name is no UTF-8. Those rows have no source row.
class RawNamesProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setSourceModel(QAbstractItemModel* source) override {
        QIdentityProxyModel::setSourceModel(source);
        if (auto* files = qobject_cast<QFileSystemModel*>(source)) {
            connect(files, &QFileSystemModel::rootPathChanged, this, [this](const QString& path) { showFolder(path); });
            connect(files, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
                if (path == folder_) showFolder(path);
            });
            showFolder(files->rootPath());  // the folder the dialog opens in
        }
    }

    bool isRaw(const QModelIndex& index) const { return index.isValid() && index.internalPointer() == Tag(); }
    const RawFile& rawAt(const QModelIndex& index) const { return raws_[static_cast<std::size_t>(index.row() - sourceRows())]; }
    const QString& folder() const { return folder_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        if (isRaw(parent)) return 0;
        return QIdentityProxyModel::rowCount(parent) + (isFolder(parent) ? static_cast<int>(raws_.size()) : 0);
    }
    bool hasChildren(const QModelIndex& parent = {}) const override {
        return !isRaw(parent) && (isFolder(parent) ? rowCount(parent) > 0 : QIdentityProxyModel::hasChildren(parent));
    }
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (isFolder(parent) && row >= sourceRows() && row < rowCount(parent) && column >= 0 && column < columnCount(parent))
            return createIndex(row, column, Tag());
        if (isRaw(parent)) return {};
        return QIdentityProxyModel::index(row, column, parent);
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (isRaw(child)) return mapFromSource(folderIndex_);
        return QIdentityProxyModel::parent(child);
    }
    QModelIndex sibling(int row, int column, const QModelIndex& at) const override {
        if (isRaw(at)) return index(row, column, parent(at));
        return QIdentityProxyModel::sibling(row, column, at);
    }
    QModelIndex mapToSource(const QModelIndex& proxy) const override {
        if (isRaw(proxy)) return {};
        return QIdentityProxyModel::mapToSource(proxy);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (isRaw(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        return QIdentityProxyModel::flags(index);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!isRaw(index)) return QIdentityProxyModel::data(index, role);
        const RawFile& file = rawAt(index);
        if (role == QFileSystemModel::FilePathRole) return folder_ + '/' + file.shown;
        if (role == QFileSystemModel::FileNameRole) return file.shown;
        if (role == Qt::DecorationRole && index.column() == 0)
            return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        if (role == Qt::TextAlignmentRole && index.column() == 1) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        switch (index.column()) {
            case 0: return file.shown;
            case 1: return QLocale().formattedDataSize(file.size);
            // A .cube file, typed as the list types the others: text.
            case 2: return QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
            case 3: return QLocale().toString(file.modified, QLocale::ShortFormat);
            default: return {};
        }
    }

private:
    static void* Tag() {
        static char tag;
        return &tag;
    }
    int sourceRows() const { return sourceModel() ? sourceModel()->rowCount(folderIndex_) : 0; }
    bool isFolder(const QModelIndex& proxy) const {
        return folderIndex_.isValid() && !isRaw(proxy) && QIdentityProxyModel::mapToSource(proxy) == folderIndex_;
    }

    void showFolder(const QString& path) {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files) return;
        std::vector<RawFile> found;
        const QByteArray native = QFile::encodeName(path);
        if (DIR* dir = ::opendir(native.constData())) {
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (IsUtf8(name) || !name.endsWith(".cube")) continue;
                struct stat st {};
                if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
                found.push_back({name, ShownFileName(name), static_cast<qint64>(st.st_size),
                                 QDateTime::fromSecsSinceEpoch(st.st_mtime)});
            }
            ::closedir(dir);
        }
        std::sort(found.begin(), found.end(), [](const RawFile& a, const RawFile& b) { return a.shown < b.shown; });
        const QModelIndex folderIndex = files->index(path);
        if (folderIndex == folderIndex_ && path == folder_ && found.size() == raws_.size() &&
            std::equal(found.begin(), found.end(), raws_.begin(), [](const RawFile& a, const RawFile& b) { return a.raw == b.raw; }))
            return;
        if (!raws_.empty()) {
            const int first = sourceRows();
            beginRemoveRows(mapFromSource(folderIndex_), first, first + static_cast<int>(raws_.size()) - 1);
            raws_.clear();
            endRemoveRows();
        }
        folderIndex_ = folderIndex;
        folder_ = path;
        if (found.empty() || !folderIndex.isValid()) return;
        const int first = sourceRows();
        beginInsertRows(mapFromSource(folderIndex_), first, first + static_cast<int>(found.size()) - 1);
        raws_ = std::move(found);
        endInsertRows();
    }

    QPersistentModelIndex folderIndex_;
    QString folder_;
    std::vector<RawFile> raws_;
};

// Picks the dialog's raw rows as Qt picks its own: a click puts the name into
// the name field, a double click or Return on the row opens it.
class RawPicker : public QObject {
public:
    RawPicker(QFileDialog& dialog, RawNamesProxy& proxy) : QObject(&dialog), dialog_(dialog), proxy_(proxy) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress &&
                         (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
            view && watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            const QModelIndex at = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!proxy_.isRaw(at)) return false;
            choose(at);
            return acceptRaw();
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(watched); view && key) {
            if (!proxy_.isRaw(view->currentIndex())) return false;
            choose(view->currentIndex());
            return acceptRaw();
        }
        return false;
    }

    // Closes the dialog as accepted when its name field names a raw file.
    bool acceptRaw() {
        if (!namesRawFile()) return false;
        dialog_.QDialog::accept();
        return true;
    }


    void choose(const QModelIndex& at) {
        if (QLineEdit* name = dialog_.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(proxy_.rawAt(at).shown);
        enableOpen();
    }

    bool namesRawFile() const {
        QLineEdit* name = dialog_.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name || name->text().isEmpty() || name->text().contains('/')) return false;
        const QString text = name->text();
        return !Exists(QFile::encodeName(proxy_.folder() + '/' + text)) && Exists(RawFilePath(proxy_.folder(), text));
    }

    // Qt greys the button for a name it cannot find; this one is there.
    void enableOpen() {
        if (QPushButton* open = openButton(); open && namesRawFile()) open->setEnabled(true);
    }

    QPushButton* openButton() const {
        auto* buttons = dialog_.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    }

private:
    QFileDialog& dialog_;
    RawNamesProxy& proxy_;
};

}  // namespace

QString ShownFileName(const QByteArray& raw) {
    QString shown;
    for (qsizetype at = 0; at < raw.size();) {
        // The longest run from here that is whole UTF-8 stays as it is.
        qsizetype length = 1;
        const auto lead = static_cast<unsigned char>(raw[at]);
        if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const QByteArray piece = raw.mid(at, length);
        if (lead < 0x80) {
            shown += QChar(lead);
        } else if (piece.size() == length && IsUtf8(piece)) {
            shown += QString::fromUtf8(piece);
        } else {
            shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QChar('0'));
            length = 1;
        }
        at += length;
    }
    return shown;
}

QByteArray RawFilePath(const QString& folder, const QString& shownName) {
    const QByteArray as = QFile::encodeName(folder + '/' + shownName);
    if (Exists(as) || !shownName.contains(QStringLiteral("\\x"))) return as;
    QByteArray name;
    for (qsizetype at = 0; at < shownName.size();) {
        if (shownName[at] == '\\' && at + 3 < shownName.size() && shownName[at + 1] == 'x' &&
            HexDigit(shownName[at + 2]) >= 0 && HexDigit(shownName[at + 3]) >= 0) {
            name += static_cast<char>(HexDigit(shownName[at + 2]) * 16 + HexDigit(shownName[at + 3]));
            at += 4;
        } else {
            const qsizetype next = shownName.indexOf(QStringLiteral("\\x"), at + 1);
            const qsizetype end = next < 0 ? shownName.size() : next;
            name += shownName.mid(at, end - at).toUtf8();
            at = end;
        }
    }
    return QFile::encodeName(folder) + '/' + name;
}

namespace {

// The open dialog with an accept that knows the raw names: Qt's own would not
// find such a file and say so, whether the name was typed or picked.
class RawNamesFileDialog : public QFileDialog {
public:
    RawNamesFileDialog(QWidget* owner, const QString& title) : QFileDialog(owner, title) {}
    RawPicker* picker = nullptr;

    void accept() override {
        if (!picker || !picker->acceptRaw()) QFileDialog::accept();
    }
};

RawPicker* ListRawFileNames(QFileDialog& dialog) {
    auto* proxy = new RawNamesProxy(&dialog);
    dialog.setProxyModel(proxy);
    auto* picker = new RawPicker(dialog, *proxy);
    for (const char* name : {"listView", "treeView"}) {
        auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name));
        if (!view) continue;
        view->installEventFilter(picker);
        view->viewport()->installEventFilter(picker);
        if (view->selectionModel())
            QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, picker,
                             [proxy, picker](const QModelIndex& current) {
                                 if (proxy->isRaw(current)) picker->choose(current);
                             });
    }
    if (QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(name, &QLineEdit::textChanged, picker, [picker] { picker->enableOpen(); });
    return picker;
}

}  // namespace

QFileDialog* NewOpenDialogWithRawNames(QWidget* owner, const QString& title) {
    auto* dialog = new RawNamesFileDialog(owner, title);
    dialog->picker = ListRawFileNames(*dialog);
    return dialog;
}
