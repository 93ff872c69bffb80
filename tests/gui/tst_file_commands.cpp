// Save and open through the real dialogs and message boxes, and the error box of each failure.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <vector>

#include "app/application.h"
#include "ui/error_box.h"
#include "windows/main_window.h"
#include "core/system_error.h"
#include "gui/support/gui_support.h"
#include "ui/draw_grid.h"
#include "windows/move_sequence_window.h"
#include "windows/solution_window.h"

namespace {

const QByteArray kSolvedLine = "w111111111222222222333333333444444444555555555666666666";
const QByteArray kHeader =
    "#\n#ein W\xFC"
    "rfel f\xFC"
    "r das Programm \"Vardel Cube\" von:\n#Vardel Cube (README.md)\n#\r\n";

// What a message box showed and how it was answered.
struct BoxSeen {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton, escapeButton;
    QString objectName;
};

// Types a path into a file dialog's name field and presses Enter.
Answer TypePath(const QString& path, QString* offered = nullptr) {
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        if (offered) *offered = dialog->selectedFiles().value(0);
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

Answer CancelDialog() {
    return [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
}

// Notes a message box and answers it with a key: Return takes the default button.
Answer Box(BoxSeen* seen, Qt::Key key = Qt::Key_Return) {
    return [=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        seen->objectName = box->objectName();
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen->buttons << b->text();
        if (box->defaultButton()) seen->defaultButton = box->defaultButton()->text();
        if (box->escapeButton()) seen->escapeButton = box->escapeButton()->text();
        QTest::keyClick(box, key);
    };
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file system mounted for one test and gone after it.
class Mount {
public:
    Mount(const QString& target, const char* type, const char* options) : target_(QFile::encodeName(target)) {
        if (::geteuid() == 0) mounted_ = ::mount(type, target_.constData(), type, 0, options) == 0;
    }
    // A read-only view of a folder onto itself.
    static Mount ReadOnlyBind(const QString& folder) {
        Mount m(folder);
        if (::geteuid() != 0) return m;
        m.mounted_ = ::mount(m.target_.constData(), m.target_.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (m.mounted_ && ::mount(nullptr, m.target_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            ::umount2(m.target_.constData(), MNT_DETACH);
            m.mounted_ = false;
        }
        return m;
    }
    Mount(Mount&& other) noexcept : target_(other.target_), mounted_(std::exchange(other.mounted_, false)) {}
    ~Mount() {
        if (mounted_) ::umount2(target_.constData(), MNT_DETACH);  // the dialog's watcher may still hold it
    }
    bool mounted() const { return mounted_; }

private:
    explicit Mount(const QString& target) : target_(QFile::encodeName(target)) {}
    QByteArray target_;
    bool mounted_ = false;
};

// The effective user for one scope, so that file rights apply as they do to users.
class AsUser {
public:
    explicit AsUser(uid_t uid) : ok_(::geteuid() == 0 && ::seteuid(uid) == 0) {}
    ~AsUser() {
        if (ok_) (void)::seteuid(0);
    }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

constexpr uid_t kNobody = 65534;

// The box a command's error shows, through the one guard every command runs in.
BoxSeen ErrorOf(const std::function<void()>& command) {
    BoxSeen seen;
    AnswerModal([&] { RunGuarded(command); }, Box(&seen));
    return seen;
}

QString CubeLine() {
    QString line = "w";
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) line += QString::number(Doc().stickers()(f, c, r));
    return line;
}

// (f + c + r) mod 7 on every sticker: all seven values, no face alike.
void SetVariedCube() {
    CubeFaces varied;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) varied(f, c, r) = (f + c + r) % 7;
    SetCube(varied);
}
const QString kVariedLine = "w345456560456560601560601012601012123012123234123234345";

}  // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        QVERIFY((windows_ = StartedWindows()));
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() {
        windows_.reset();
        dir_.reset();
    }

    void dialogsAsTabled();
    void saveNames_data();
    void saveNames();
    void savedFileBytes();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void cancelSavesNothing();
    void openLoadsAndRedraws();
    void lastChoiceOfferedAgain();
    void badFileLeavesCubeUnchanged_data();
    void badFileLeavesCubeUnchanged();
    void openErrors();
    void saveErrorsThroughDialog_data();
    void saveErrorsThroughDialog();
    void readOnlyFileSystem();
    void readOnlyFileAndNoRight();
    void fullDiskOverwritesInPlaceRefusesNewFile();
    void tooManyOpenFiles();
    void otherSystemErrorNumber();
    void notAFileRefusedAtOnce_data();
    void notAFileRefusedAtOnce();
    void longLoadShowsProgressAndCancels();
    void saveThroughLinkKeepsIt();
    void keyboardBackAfterTheCommandsLastDialog_data();
    void keyboardBackAfterTheCommandsLastDialog();

private:
    QString In(const QString& name) const { return dir_->filePath(name); }
    QString Dir() const { return dir_->path(); }
    std::unique_ptr<AppWindows> windows_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFileCommands::dialogsAsTabled() {
    Main()->createFileDialogs();
    QFileDialog* open = Main()->openDialog();
    QFileDialog* save = Main()->saveDialog();
    QVERIFY(open && save);
    QCOMPARE(open->parent(), Main());
    QCOMPARE(save->parent(), Main());
    QCOMPARE(open->windowTitle(), QString("einen Würfel Laden"));
    QCOMPARE(save->windowTitle(), QString("Würfel Speichern"));
    QCOMPARE(open->nameFilters(), QStringList{"würfel (*.cube)"});
    QCOMPARE(save->nameFilters(), QStringList{"Würfel (*.cube)"});
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(save->defaultSuffix().isEmpty());
    for (QFileDialog* d : {open, save}) {
        QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(d->isSizeGripEnabled());
    }
}

void TestFileCommands::saveNames_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no dot gets .cube") << "" << "test" << "test.cube";
    QTest::newRow("dot in the folder only") << "my.cubes" << "cube" << "cube.cube";
    QTest::newRow("cube.txt unchanged") << "" << "cube.txt" << "cube.txt";
    QTest::newRow("a.b.c unchanged") << "" << "a.b.c" << "a.b.c";
    QTest::newRow("leading dot") << "" << ".hidden" << ".hidden";
}

void TestFileCommands::saveNames() {
    QFETCH(QString, folder);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QString dir = folder.isEmpty() ? Dir() : In(folder);
    QVERIFY(QDir().mkpath(dir));
    Main()->setSolvedCube();
    const QStringList logBefore = LogLines();

    BoxSeen saved;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(dir + '/' + typed), Box(&saved)}), 2);

    QCOMPARE(saved.objectName, QString("SavedMessage"));
    QCOMPARE(saved.caption, QString("Vardel Cube"));
    QCOMPARE(saved.icon, QMessageBox::NoIcon);
    QCOMPARE(saved.buttons, QStringList{"OK"});
    QCOMPARE(saved.text, "Die Datei [" + written + "] wurde erfolgreich gespeichert!");
    const QByteArray bytes = FileBytes(dir + '/' + written);
    QVERIFY2(bytes.endsWith(kHeader + kSolvedLine + "\r\n"), bytes.constData());
    QVERIFY(!QFile::exists(dir + '/' + typed + ".cube.cube"));
    if (written != typed) QVERIFY(!QFile::exists(dir + '/' + typed));
    QCOMPARE(LogLines(), logBefore);  // saving writes no log line
    // Nothing but the file itself is left behind.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{written});
}

void TestFileCommands::savedFileBytes() {
    SetCube(CubeFaces{});
    BoxSeen saved;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(In("empty")), Box(&saved)}), 2);
    const QByteArray bytes = FileBytes(In("empty.cube"));
    QVERIFY2(bytes.endsWith(kHeader + "w" + QByteArray(54, '0') + "\r\n"), bytes.constData());

    // Line 1: "#", the short date and, unless it is midnight, a blank and the time of day.
    const qsizetype lineEnd = bytes.indexOf("\r\n");
    const QString first = QString::fromLatin1(bytes.left(lineEnd));
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    QVERIFY2(first.startsWith("#" + date), qPrintable(first));
    const QString rest = first.mid(1 + date.size());
    QVERIFY2(rest.isEmpty() || QRegularExpression("^ \\d{1,2}:\\d\\d:\\d\\d$").match(rest).hasMatch(), qPrintable(rest));
    QVERIFY(!bytes.left(lineEnd).contains('\n'));
}

void TestFileCommands::overwriteQuestion_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("Return takes &Ja") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape answers &Nein") << int(Qt::Key_Escape) << false;
}

void TestFileCommands::overwriteQuestion() {
    QFETCH(int, key);
    QFETCH(bool, overwritten);
    WriteBytes(In("old.cube"), "OLD");
    Main()->setSolvedCube();

    BoxSeen question, saved;
    const int answered = AnswerInTurn([] { Main()->saveAction()->trigger(); },
                                      {TypePath(In("old")), Box(&question, Qt::Key(key)), Box(&saved)});
    QCOMPARE(question.objectName, QString("OverwriteQuestion"));
    QCOMPARE(question.caption, QString("Warnung"));
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.text, QString("Die Datei [old.cube] existiert bereits! Soll sie überschrieben werden?"));
    QCOMPARE(question.buttons.size(), 2);
    QVERIFY(question.buttons.contains("&Ja") && question.buttons.contains("&Nein"));
    QCOMPARE(question.defaultButton, QString("&Ja"));
    QCOMPARE(question.escapeButton, QString("&Nein"));
    if (overwritten) {
        QCOMPARE(answered, 3);
        QCOMPARE(saved.text, QString("Die Datei [old.cube] wurde erfolgreich gespeichert!"));
        QVERIFY(FileBytes(In("old.cube")).endsWith(kSolvedLine + "\r\n"));
    } else {
        QCOMPARE(answered, 2);  // no message after "&Nein"
        QCOMPARE(FileBytes(In("old.cube")), QByteArray("OLD"));
    }
}

void TestFileCommands::cancelSavesNothing() {
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {CancelDialog()}), 1);
    QCOMPARE(AnswerInTurn([] { Main()->openAction()->trigger(); }, {CancelDialog()}), 1);
    QVERIFY(QDir(Dir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(CubeLine(), "w" + QString(54, '0'));
}

void TestFileCommands::openLoadsAndRedraws() {
    SetVariedCube();
    BoxSeen saved;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(In("varied")), Box(&saved)}), 2);
    Main()->clearCube();
    const QStringList logBefore = LogLines();
    const QColor emptyCell = CellColour(Main()->faceGrid(6), 0, 0);

    QCOMPARE(AnswerInTurn([] { Main()->openAction()->trigger(); }, {TypePath(In("varied.cube"))}), 1);
    QCOMPARE(CubeLine(), kVariedLine);
    QCOMPARE(LogLines(), logBefore);
    // The six grids are redrawn at once, within the open itself, not at some later paint. Counted
    // around the open alone: the dialog's coming and going bring paints of their own, as many as a
    // loaded machine lets through in between.
    Main()->clearCube();
    QList<int> paintsBefore;
    for (int face = 1; face <= 6; ++face) paintsBefore << Main()->faceGrid(face)->paintCount();
    Main()->openCubeFile(In("varied.cube"));
    for (int face = 1; face <= 6; ++face) QCOMPARE(Main()->faceGrid(face)->paintCount(), paintsBefore[face - 1] + 1);
    QCOMPARE(CubeLine(), kVariedLine);
    // Face 6 is stored mirrored: its first three digits (3, 4, 5) are the column shown farthest right.
    QVERIFY(CellColour(Main()->faceGrid(6), 2, 0) != emptyCell);
    QCOMPARE(CellColour(Main()->faceGrid(1), 0, 0), QColor(255, 255, 0));  // sticker (1, 1, 1) = 3, yellow
    QCOMPARE(CellColour(Main()->faceGrid(1), 2, 0), QColor(255, 0, 0));    // sticker (1, 3, 1) = 5, red
    // Face 6 is shown mirrored: its first digits, sticker (6, 1, r), are the column farthest right.
    QCOMPARE(CellColour(Main()->faceGrid(6), 2, 0), QColor(0, 128, 0));    // sticker (6, 1, 1) = 1, green
    QCOMPARE(CellColour(Main()->faceGrid(6), 0, 2), QColor(255, 0, 0));    // sticker (6, 3, 3) = 5, red
}

void TestFileCommands::lastChoiceOfferedAgain() {
    QString firstOffer, secondOffer;
    BoxSeen saved;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(In("keep"), &firstOffer), Box(&saved)}), 2);
    QVERIFY2(!firstOffer.endsWith(".cube"), qPrintable(firstOffer));  // no preset file at first
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(In("x"), &secondOffer), CancelDialog()}), 2);
    QCOMPARE(secondOffer, In("keep"));
}

void TestFileCommands::badFileLeavesCubeUnchanged_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QByteArray letter = kSolvedLine;
    letter[9] = 'x';  // position 10
    QByteArray eight = kSolvedLine;
    eight[30] = '8';
    QTest::newRow("letter x at position 10") << "#\r\n" + letter + "\r\n" << "'x' ist kein gültiger Integerwert.";
    QTest::newRow("digit 8") << eight << "'8' ist kein gültiger Farbwert.";
    QTest::newRow("short line") << kSolvedLine.left(40) + "\r\n" << "'' ist kein gültiger Integerwert.";
}

void TestFileCommands::badFileLeavesCubeUnchanged() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    WriteBytes(In("bad.cube"), content);
    SetVariedCube();
    Main()->repaintNet();
    const QColor before = CellColour(Main()->faceGrid(1), 0, 0);

    BoxSeen error;
    QCOMPARE(AnswerInTurn([] { Main()->openAction()->trigger(); }, {TypePath(In("bad.cube")), Box(&error)}), 2);
    QCOMPARE(error.objectName, QString("ErrorBox"));
    QCOMPARE(error.caption, QString("Vardel Cube"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.text, message);
    QCOMPARE(CubeLine(), kVariedLine);
    QCOMPARE(CellColour(Main()->faceGrid(1), 0, 0), before);
}

void TestFileCommands::openErrors() {
    SetVariedCube();
    QVERIFY(QDir().mkdir(In("box.cube")));
    // The open dialog refuses a missing file itself; the command meets it when the file goes in between.
    QCOMPARE(ErrorOf([&] { Main()->readCubeFile(Dir(), "none.cube"); }).text, QString("Datei nicht gefunden."));
    QCOMPARE(ErrorOf([&] { Main()->readCubeFile(In("gone"), "x.cube"); }).text, QString("Ungültiger Dateiname."));
    QCOMPARE(ErrorOf([&] { Main()->readCubeFile(In("gone/deeper"), "x.cube"); }).text, QString("Ungültiger Dateiname."));
    QCOMPARE(ErrorOf([&] { Main()->readCubeFile(Dir(), "box.cube"); }).text, QString("Dateizugriff verweigert."));
    QCOMPARE(CubeLine(), kVariedLine);
}

void TestFileCommands::saveErrorsThroughDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << "gone/cube" << "Ungültiger Dateiname.";
    QTest::newRow("a file as folder") << "plain.txt/cube" << "Ungültiger Dateiname.";
    QTest::newRow("folder of that name") << "box" << "Dateizugriff verweigert.";
}

void TestFileCommands::saveErrorsThroughDialog() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(QDir().mkdir(In("box.cube")));
    WriteBytes(In("plain.txt"), "x");
    BoxSeen error, more;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(In(typed)), Box(&error), Box(&more)}), 2);
    QCOMPARE(error.objectName, QString("ErrorBox"));
    QCOMPARE(error.text, message);
    QCOMPARE(QDir(Dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain.txt"});
}

void TestFileCommands::readOnlyFileSystem() {
    if (::geteuid() != 0) QSKIP("needs root to bind-mount a folder read-only");
    const QString folder = In("ro");
    QVERIFY(QDir().mkdir(folder));
    WriteBytes(folder + "/old.cube", "OLD");
    Mount ro = Mount::ReadOnlyBind(folder);
    if (!ro.mounted()) QSKIP("bind mounts are not permitted here");

    BoxSeen question, error, more;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); },
                          {TypePath(folder + "/old"), Box(&question), Box(&error), Box(&more)}),
             3);
    QCOMPARE(question.objectName, QString("OverwriteQuestion"));
    QCOMPARE(error.text, QString("Dateizugriff verweigert."));
    QCOMPARE(FileBytes(folder + "/old.cube"), QByteArray("OLD"));
    // A new file cannot be created there either.
    QCOMPARE(ErrorOf([&] { Main()->writeCubeFile(folder, "new.cube"); }).text, QString("Dateizugriff verweigert."));
}

void TestFileCommands::readOnlyFileAndNoRight() {
    if (::geteuid() != 0) QSKIP("needs root to act as another user; as a user the rights apply anyway");
    // Root may write any file; as "nobody" a read-only file is refused like it is to a user.
    const QString open = In("open"), locked = In("locked");
    QVERIFY(QDir().mkdir(open) && QDir().mkdir(locked));
    WriteBytes(open + "/ro.cube", "OLD");
    QVERIFY(::chmod(QFile::encodeName(Dir()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(open + "/ro.cube").constData(), 0444) == 0);
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0755) == 0);

    BoxSeen readOnly, noRight;
    {
        AsUser nobody(kNobody);
        if (!nobody.ok()) QSKIP("cannot switch to user nobody");
        readOnly = ErrorOf([&] { Main()->writeCubeFile(open, "ro.cube"); });
        noRight = ErrorOf([&] { Main()->writeCubeFile(locked, "new.cube"); });
    }
    QCOMPARE(readOnly.text, QString("Dateizugriff verweigert."));
    QCOMPARE(noRight.text, QString("Dateizugriff verweigert."));
    QCOMPARE(FileBytes(open + "/ro.cube"), QByteArray("OLD"));
    QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// On a full disk the file that is there already is overwritten in place,
// which needs no new block; a new file cannot be made and nothing is called saved.
void TestFileCommands::fullDiskOverwritesInPlaceRefusesNewFile() {
    if (::geteuid() != 0) QSKIP("needs root to mount a small tmpfs");
    const QString folder = In("small");
    QVERIFY(QDir().mkdir(folder));
    Mount small(folder, "tmpfs", "size=64k");
    if (!small.mounted()) QSKIP("tmpfs mounts are not permitted here");

    // An earlier save, then the disk fills up to its last byte.
    Main()->setSolvedCube();
    BoxSeen saved;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(folder + "/kept"), Box(&saved)}), 2);
    const QByteArray old = FileBytes(folder + "/kept.cube");
    QVERIFY(old.endsWith(kSolvedLine + "\r\n"));
    {
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    Main()->clearCube();
    BoxSeen question, savedAgain;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); },
                          {TypePath(folder + "/kept"), Box(&question), Box(&savedAgain)}),
             3);
    QCOMPARE(savedAgain.text, QString("Die Datei [kept.cube] wurde erfolgreich gespeichert!"));
    QVERIFY(FileBytes(folder + "/kept.cube").endsWith(QByteArray("w") + QByteArray(54, '0') + "\r\n"));
    QCOMPARE(FileBytes(folder + "/kept.cube").size(), old.size());

    BoxSeen error, more;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); }, {TypePath(folder + "/new"), Box(&error), Box(&more)}),
             2);  // no success message after the failure
    QCOMPARE(error.text, QString("Zu wenig Speicherplatz."));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "kept.cube"}));
}

void TestFileCommands::tooManyOpenFiles() {
    WriteBytes(In("some.cube"), kSolvedLine);
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
    // Use up every descriptor below a low limit, then try both commands.
    rlimit low = saved;
    low.rlim_cur = 64;
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
    std::vector<int> held;
    for (int fd; (fd = ::dup(0)) >= 0;) held.push_back(fd);
    QString readMessage, writeMessage;
    try {
        Main()->readCubeFile(Dir(), "some.cube");
    } catch (const SystemError& e) {
        readMessage = QString::fromUtf8(e.what());
    }
    try {
        Main()->writeCubeFile(Dir(), "other.cube");
    } catch (const SystemError& e) {
        writeMessage = QString::fromUtf8(e.what());
    }
    for (int fd : held) ::close(fd);
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
    QCOMPARE(readMessage, QString("Zu viele geöffnete Dateien"));
    QCOMPARE(writeMessage, QString("Zu viele geöffnete Dateien"));
    QCOMPARE(ErrorBoxText(readMessage), QString("Zu viele geöffnete Dateien."));
    QVERIFY(!QFile::exists(In("other.cube")));
}

void TestFileCommands::otherSystemErrorNumber() {
    // A name longer than the file system allows: ENAMETOOLONG, 36 on Linux.
    const QString longName = QString(300, 'n') + ".cube";
    QCOMPARE(ErrorOf([&] { Main()->readCubeFile(Dir(), longName); }).text, QString("E/A-Fehler 36."));
    QCOMPARE(ErrorOf([&] { Main()->writeCubeFile(Dir(), longName); }).text, QString("E/A-Fehler 36."));
    QVERIFY(QDir(Dir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestFileCommands::notAFileRefusedAtOnce_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("named pipe") << "fifo" << "Das ist keine Würfeldatei, sondern eine benannte Pipe.";
    QTest::newRow("endless stream") << "/dev/zero" << "Das ist keine Würfeldatei, sondern ein Gerät.";
}

// Opening a pipe used to block for good and /dev/zero to read for ever: both
// are refused before a byte is read, and the cube stays as it was.
void TestFileCommands::notAFileRefusedAtOnce() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    if (!path.startsWith('/')) {
        QVERIFY(::mkfifo(QFile::encodeName(In(path)).constData(), 0644) == 0);
        path = In(path);
    }
    SetVariedCube();
    const auto [folder, name] = std::pair{QFileInfo(path).path(), QFileInfo(path).fileName()};
    QCOMPARE(ErrorOf([&] { Main()->readCubeFile(folder, name); }).text, message);
    QCOMPARE(CubeLine(), kVariedLine);
}

// A load that takes a while shows a progress dialog; "Abbrechen" ends it with
// the cube unchanged and no message, and a load left to run takes the last data line.
void TestFileCommands::longLoadShowsProgressAndCancels() {
    QByteArray text;
    const QByteArray comment = "#" + QByteArray(1022, 'x') + "\n";
    while (text.size() < 64 * 1024 * 1024) text += comment;
    text += kSolvedLine + "\r\n";
    WriteBytes(In("big.cube"), text);
    Main()->setLoadProgressDelay(0);
    SetVariedCube();

    // Cancelled the moment the progress shows: a poll of the modal windows can miss a dialog that a
    // load from the page cache closes again within milliseconds.
    struct CancelOnShow : QObject {
        QString label;
        int answered = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* progress = qobject_cast<QProgressDialog*>(o);
            if (e->type() != QEvent::Show || !progress || progress->objectName() != "LoadProgress") return false;
            label = progress->labelText();
            ++answered;
            for (QPushButton* b : progress->findChildren<QPushButton*>())
                if (b->text() == "Abbrechen") QTest::mouseClick(b, Qt::LeftButton);
            return false;
        }
    } cancel;
    qApp->installEventFilter(&cancel);
    RunGuarded([&] { Main()->readCubeFile(Dir(), "big.cube"); });
    qApp->removeEventFilter(&cancel);
    QCOMPARE(cancel.answered, 1);
    QCOMPARE(cancel.label, QString("Die Datei [big.cube] wird geladen …"));
    QCOMPARE(CubeLine(), kVariedLine);
    QVERIFY(!QApplication::activeModalWidget());

    QCOMPARE(AnswerInTurn([&] { RunGuarded([&] { Main()->readCubeFile(Dir(), "big.cube"); }); }, {}), 0);
    QCOMPARE(CubeLine(), QString(kSolvedLine));
    QVERIFY(!QApplication::activeModalWidget());
}

// Saving over a symbolic link writes the file it leads to; the link stays.
void TestFileCommands::saveThroughLinkKeepsIt() {
    WriteBytes(In("target.cube"), "old");
    QVERIFY(QFile::link(In("target.cube"), In("link.cube")));
    Main()->setSolvedCube();
    BoxSeen question, saved;
    QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); },
                          {TypePath(In("link.cube")), Box(&question), Box(&saved)}),
             3);
    QCOMPARE(saved.text, QString("Die Datei [link.cube] wurde erfolgreich gespeichert!"));
    QVERIFY(QFileInfo(In("link.cube")).isSymLink());
    QVERIFY(FileBytes(In("target.cube")).endsWith(kSolvedLine + "\r\n"));
}

QTEST_MAIN(TestFileCommands)
// The fault this guards: a command with two dialogs (a file dialog, then the
// success message or the error box) noted the window with the keyboard only
// when the second began, when the window manager had given it to the main
// window, or to none: the keyboard ended there, not where the command began.
void TestFileCommands::keyboardBackAfterTheCommandsLastDialog_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("from");
    for (const char* from : {"the net", "Zugfolge", "Lösung"})
        for (const char* command : {"save", "open", "open, error box"})
            QTest::addRow("%s from %s", command, from) << QString(command) << QString::fromUtf8(from);
}

void TestFileCommands::keyboardBackAfterTheCommandsLastDialog() {
    QFETCH(QString, command);
    QFETCH(QString, from);
    WriteBytes(In("gut.cube"), "#\n" + QByteArray(54, '1').prepend('w') + "\n");
    WriteBytes(In("schlecht.cube"), "#\nw12x\n");
    QWidget* owner = Main();
    QWidget* control = Main()->faceGrid(4);
    if (from == "Zugfolge") {
        Main()->moveSequenceAction()->trigger();
        owner = Sequence();
        control = Sequence()->input();
    } else if (from != "the net") {
        Main()->solutionAction()->trigger();
        owner = Main()->solutionWindow();
        QVERIFY(QTest::qWaitForWindowActive(owner));
        // a control of the window other than the one it gives the keyboard first
        control = nullptr;
        for (QWidget* w = owner->nextInFocusChain(); w != owner && !control; w = w->nextInFocusChain())
            if (w->window() == owner && w != owner->focusWidget() && (w->focusPolicy() & Qt::TabFocus) &&
                w->isEnabled() && w->isVisible())
                control = w;
        QVERIFY(control);
    }
    owner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(owner));
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    // As xfwm4 does when a dialog of a tool window goes: the main window gets the keyboard.
    const auto managerTakesIt = [](Answer answer) {
        return [answer](QWidget* w) {
            answer(w);
            QApplication::setActiveWindow(Main());
        };
    };
    BoxSeen seen;
    if (command == "save") {
        QCOMPARE(AnswerInTurn([] { Main()->saveAction()->trigger(); },
                              {managerTakesIt(TypePath(In("neu.cube"))), managerTakesIt(Box(&seen))}),
                 2);
        QCOMPARE(seen.objectName, QString("SavedMessage"));
    } else if (command == "open") {
        QCOMPARE(AnswerInTurn([] { Main()->openAction()->trigger(); }, {managerTakesIt(TypePath(In("gut.cube")))}), 1);
    } else {
        QCOMPARE(AnswerInTurn([] { Main()->openAction()->trigger(); },
                              {managerTakesIt(TypePath(In("schlecht.cube"))), managerTakesIt(Box(&seen))}),
                 2);
        QCOMPARE(seen.objectName, QString("ErrorBox"));
    }
    QTRY_COMPARE(QApplication::activeWindow(), owner);
    QTRY_COMPARE(QApplication::focusWidget(), control);
}

#include "tst_file_commands.moc"
