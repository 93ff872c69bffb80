// The words of the file dialogs' lists, which a screen reader reads row by row: a .cube file is typed as Qt's
// own dialog types it (Qt reads the file and finds text), though our lists never open a file; so is a
// .cube file whose name is no UTF-8, which only our open dialog lists.
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <fstream>

#include "ui/name_only_icons.h"
#include "ui/raw_file_names.h"

namespace {

void Put(const QByteArray& path, const char* bytes) { std::ofstream(path.toStdString(), std::ios::binary) << bytes; }

// The text the dialog's detail list shows in the type column of the row named `name`, once it has it.
QString TypeShown(QFileDialog& dialog, const QString& name) {
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view || !view->model()) return {};
    QString type;
    QTest::qWaitFor([&] {
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            if (view->model()->index(row, 0, root).data().toString() == name) {
                type = view->model()->index(row, 2, root).data().toString();
                return !type.isEmpty();
            }
        return false;
    }, 5000);
    return type;
}

}  // namespace

class TestFileListWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cubeFilesAreTypedAsQtTypesThem() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zwei.cube");
        Put(QFile::encodeName(path), "#\r\nw111111111222222222333333333444444444555555555666666666\r\n");
        Put(QFile::encodeName(dir.filePath("notiz.txt")), "text\n");
        Put(QFile::encodeName(dir.path()) + "/w\xFCrfel.cube", "#\r\n");
        const QString qtsOwn = QFileIconProvider().type(QFileInfo(path));
        QCOMPARE(qtsOwn, QMimeDatabase().mimeTypeForName("text/plain").comment());

        QFileDialog* dialog = NewOpenDialogWithRawNames(nullptr, "Laden");
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(dir.path());
        UseNameOnlyIcons(*dialog);
        QAbstractFileIconProvider* ours = dialog->iconProvider();
        QCOMPARE(ours->type(QFileInfo(path)), qtsOwn);
        // Other files keep the type their name gives.
        QCOMPARE(ours->type(QFileInfo(dir.filePath("notiz.txt"))), QFileIconProvider().type(QFileInfo(dir.filePath("notiz.txt"))));
        dialog->show();
        QCOMPARE(TypeShown(*dialog, "zwei.cube"), qtsOwn);
        QCOMPARE(TypeShown(*dialog, ShownFileName("w\xFC" "rfel.cube")), qtsOwn);
        delete dialog;
    }
};

QTEST_MAIN(TestFileListWords)
#include "tst_file_list_words.moc"
