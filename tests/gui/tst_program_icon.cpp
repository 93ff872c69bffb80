// The program's icon: found beside the program in the build tree and in the
// installed layout, and shown by every window.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <QtTest>
#include <memory>

#include "gui/support/gui_support.h"
#include "ui/program_icon.h"
#include "windows/main_window.h"

namespace {

const QList<int> kSizes{16, 32, 48, 64, 128, 256};

// An icon file of one size in one colour, so a test can tell which file was read.
void WriteIcon(const QString& theme, int size, QColor colour) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
    QVERIFY(QDir().mkpath(dir));
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(dir + "/vardel-cube.png"));
}

QList<int> Sizes(const QIcon& icon) {
    QList<int> sizes;
    for (const QSize& s : icon.availableSizes()) sizes << s.width();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

}  // namespace

class TestProgramIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildTreeIcons() {
        // The build draws them into build/icons, beside build/vardel-cube.
        const QIcon icon = ProgramIcon(qEnvironmentVariable("VARDEL_BINARY_DIR"));
        QCOMPARE(Sizes(icon), kSizes);
        QCOMPARE(icon.pixmap(48, 48).size(), QSize(48, 48));
    }

    void installedLayout() {
        // <prefix>/lib/vardel-cube/vardel-cube finds <prefix>/share/icons/hicolor.
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString program = prefix.path() + "/lib/vardel-cube";
        QVERIFY(QDir().mkpath(program));
        for (int size : kSizes) WriteIcon(prefix.path() + "/share/icons/hicolor", size, Qt::red);
        const QIcon icon = ProgramIcon(program);
        QCOMPARE(Sizes(icon), kSizes);
        QCOMPARE(icon.pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
    }

    void buildTreeBeforeInstalled() {
        // A build folder inside an installed-looking tree takes its own, fresh icons.
        QTemporaryDir prefix;
        const QString program = prefix.path() + "/lib/vardel-cube";
        for (int size : kSizes) {
            WriteIcon(prefix.path() + "/share/icons/hicolor", size, Qt::red);
            WriteIcon(program + "/icons/hicolor", size, Qt::blue);
        }
        QCOMPARE(ProgramIcon(program).pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::blue));
    }

    void everyWindowShowsIt() {
        QApplication::setWindowIcon(ProgramIcon(qEnvironmentVariable("VARDEL_BINARY_DIR")));
        auto windows = StartedWindows();
        QVERIFY(windows);
        (void)About();  // makes the tool windows
        const QIcon app = QApplication::windowIcon();
        int checked = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isWindow() || w->objectName().isEmpty()) continue;
            QVERIFY2(w->windowIcon().cacheKey() == app.cacheKey(), qPrintable(w->objectName()));
            ++checked;
        }
        QVERIFY2(checked >= 7, qPrintable(QString::number(checked)));
        windows.reset();
        QApplication::setWindowIcon(QIcon());
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_program_icon.moc"
