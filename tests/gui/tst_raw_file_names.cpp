// Files whose names are no UTF-8 (Latin-1, as older systems wrote them): the
// open dialog lists them with their odd bytes as \xHH and opens them.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/cube.h"
#include "core/document.h"
#include "gui/support/gui_support.h"
#include "ui/raw_file_names.h"
#include "windows/main_window.h"

namespace {

const std::string kSolved =
    "#\r\n#\n#\n#\n#\r\nw111111111222222222333333333444444444555555555666666666\r\n";

CubeFaces Solved() {
    CubeFaces c;
    FillStandardCube(c);
    return c;
}

// A temporary folder removed by its bytes: Qt's own removal skips names that are no UTF-8.
class RawFolder {
public:
    ~RawFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString(), ignored);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

void Put(const QByteArray& path, const std::string& bytes) { std::ofstream(path.toStdString(), std::ios::binary) << bytes; }

// The dialog's row showing this text, once its list has it.
QModelIndex RowShowing(QFileDialog* dialog, const QString& text) {
    auto* view = dialog->findChild<QListView*>("listView");
    if (!view || !view->model()) return {};
    for (int k = 0; k < 100; ++k) {
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex at = view->model()->index(row, 0, root);
            if (at.data().toString() == text) return at;
        }
        QTest::qWait(50);
    }
    return {};
}

}  // namespace

class TestRawFileNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownNames_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Latin-1 ü") << QByteArray("w\xfcrfel.cube") << QString("w\\xFCrfel.cube");
        QTest::newRow("UTF-8 ü stays") << QByteArray("w\xc3\xbcrfel.cube") << QString::fromUtf8("würfel.cube");
        QTest::newRow("both in one name") << QByteArray("\xc3\xa4-\xe4.cube") << QString::fromUtf8("ä-\\xE4.cube");
        QTest::newRow("cut UTF-8 sequence") << QByteArray("a\xe2\x82.cube") << QString("a\\xE2\\x82.cube");
        QTest::newRow("plain") << QByteArray("a.cube") << QString("a.cube");
    }
    void shownNames() {
        QFETCH(QByteArray, raw);
        QFETCH(QString, shown);
        QCOMPARE(ShownFileName(raw), shown);
        const RawFolder folder;
        Put(QFile::encodeName(folder.path()) + '/' + raw, kSolved);
        QCOMPARE(RawFilePath(folder.path(), shown), QFile::encodeName(folder.path()) + '/' + raw);
    }

    // A file really named with a backslash keeps its name.
    void literalNameWins() {
        const RawFolder folder;
        Put(QFile::encodeName(folder.path()) + "/w\\xFCrfel.cube", kSolved);
        Put(QFile::encodeName(folder.path()) + "/w\xfcrfel.cube", kSolved);
        QCOMPARE(RawFilePath(folder.path(), "w\\xFCrfel.cube"), QFile::encodeName(folder.path()) + "/w\\xFCrfel.cube");
    }

    // Through the open dialog, as a user: the row is there; a double click,
    // or the shown name typed and Return, opens the file.
    void openedThroughTheDialog_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("navigated");
        // The dialog opens in the working folder only while no dialog of the process has gone to
        // another one, so that row comes first.
        QTest::newRow("double click, in the working folder") << false << false;
        QTest::newRow("name typed, Return, in a folder gone to") << true << true;
        QTest::newRow("double click, in a folder gone to") << false << true;
    }
    void openedThroughTheDialog() {
        QFETCH(bool, typed);
        QFETCH(bool, navigated);
        const RawFolder folder;
        // The dialog opens in the working folder, or the user goes to the folder.
        const QString before = QDir::currentPath();
        QDir::setCurrent(navigated ? QDir::tempPath() : folder.path());
        Put(QFile::encodeName(folder.path()) + "/w\xfcrfel.cube", kSolved);
        Put(QFile::encodeName(folder.path()) + "/other.cube", "#\r\n");
        const auto windows = StartedWindows();
        QVERIFY(windows);
        Main()->clearAction()->trigger();
        bool listed = false;
        const bool answered = AnswerModal([] { Main()->openAction()->trigger(); },
                                          [&](QWidget* w) {
                                              auto* dialog = qobject_cast<QFileDialog*>(w);
                                              QVERIFY(dialog);
                                              if (navigated) dialog->setDirectory(folder.path());
                                              const QModelIndex row = RowShowing(dialog, "w\\xFCrfel.cube");
                                              listed = row.isValid();
                                              if (!listed) {
                                                  dialog->reject();
                                                  return;
                                              }
                                              if (typed) {
                                                  auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                                                  edit->setText("w\\xFCrfel.cube");
                                                  QTest::keyClick(edit, Qt::Key_Return);
                                              } else {
                                                  auto* view = dialog->findChild<QListView*>("listView");
                                                  const QPoint at = view->visualRect(row).center();
                                                  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                                                  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                                              }
                                              if (dialog->isVisible()) dialog->reject();
                                          },
                                          10000);
        QDir::setCurrent(before);
        QVERIFY(answered);
        QVERIFY2(listed, "the Latin-1 name is not in the list");
        QCOMPARE(Doc().stickers(), Solved());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestRawFileNames)
#include "tst_raw_file_names.moc"
