// The main window's save and open commands with their dialogs and message boxes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <cerrno>
#include <istream>
#include <string>
#include <utility>

#include "core/cube_file.h"
#include "core/system_error.h"
#include "ui/application_title.h"
#include "windows/main_window.h"

// The file work goes straight to the system calls: Qt's file classes report
// only their own error enums, while the messages follow the system's errno.

namespace {

QByteArray NativePath(const QString& folder, const QString& name) { return QFile::encodeName(folder + '/' + name); }

bool IsFolder(const QString& folder) {
    struct stat st {};
    return ::stat(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

// A path whose folder is missing gives ENOENT like a missing file; the user
// is told which of the two it was.
[[noreturn]] void RaiseFileError(int errnum, const QString& folder) {
    if ((errnum == ENOENT) && !IsFolder(folder)) errnum = ENOTDIR;
    throw InOutError(errnum);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Reads a file descriptor in pieces; a failing read raises the system's error.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

protected:
    int_type underflow() override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
            if (n > 0) {
                setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
                return traits_type::to_int_type(buffer_[0]);
            }
            if (n == 0) return traits_type::eof();
            if (errno != EINTR) throw InOutError(errno);
        }
    }

private:
    int fd_;
    std::array<char, 8192> buffer_{};
};

// Writes the bytes to a new file beside the target and renames it over the
// target only when it is complete, so a failed save leaves the old file whole.
void SaveReplacing(const QString& folder, const QString& name, const std::string& bytes) {
    const QByteArray target = NativePath(folder, name);

    // The target must be a file we may write, as if it were opened in place: a
    // folder, a read-only file or one on a read-only file system is refused.
    mode_t keepMode = 0;
    {
        Descriptor probe(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (probe.get() < 0 && errno != ENOENT) RaiseFileError(errno, folder);
        struct stat st {};
        if (probe.get() >= 0 && ::fstat(probe.get(), &st) == 0) keepMode = st.st_mode & 07777;
    }

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = NativePath(folder, QStringLiteral(".vardel-%1-%2.tmp").arg(::getpid()).arg(attempt));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) RaiseFileError(errno, folder);
    }
    Descriptor out(fd);
    struct TempGuard {
        const QByteArray& path;
        bool done = false;
        ~TempGuard() {
            if (!done) ::unlink(path.constData());
        }
    } guard{temp};

    if (keepMode != 0) ::fchmod(out.get(), keepMode);  // an overwritten file keeps its rights
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(out.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseFileError(errno, folder);
        if (n == 0) throw InOutError(ENOSPC);  // fewer bytes written than asked
        written += static_cast<std::size_t>(n);
    }
    // Space a file system only claims at flush time fails here, before the rename.
    if (::fsync(out.get()) != 0) RaiseFileError(errno, folder);
    if (::close(out.release()) != 0) RaiseFileError(errno, folder);
    if (::rename(temp.constData(), target.constData()) != 0) RaiseFileError(errno, folder);
    guard.done = true;
}

// Qt's long time formats end in the time zone; line 1 holds the time of day only.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 't') continue;
        out += c;
    }
    return out.simplified();
}

// The text of line 1 after "#", in the system's regional formats.
QString SavingTime(const QDateTime& now) {
    const QLocale locale = QLocale::system();
    QString text = locale.toString(now.date(), QLocale::ShortFormat);
    const QTime time = now.time();
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += ' ' + locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    return text;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    for (char32_t code : text.toUcs4()) out += Cp1252FromCodePoint(code);
    return out;
}

QFileDialog* MakeFileDialog(QWidget* owner, const char* name, const QString& title, const QString& filter) {
    // Qt's own dialog rather than the desktop's: it speaks German with
    // qtbase_de and behaves alike on every desktop. It has no read-only box.
    auto* dialog = new QFileDialog(owner, title);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(filter);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

// Runs a file dialog, starting at its last choice; the chosen path or nothing.
QString ChooseFile(QFileDialog* dialog) {
    const QString last = dialog->property("lastChoice").toString();
    if (!last.isEmpty()) dialog->selectFile(last);
    if (dialog->exec() != QDialog::Accepted) return {};
    const QString chosen = dialog->selectedFiles().value(0);
    dialog->setProperty("lastChoice", chosen);
    return chosen;
}

// Folder part and file-name part: what lies before and after the last separator.
std::pair<QString, QString> SplitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return {QStringLiteral("."), path};
    return {path.left(slash), path.mid(slash + 1)};
}

bool AskOverwrite(QWidget* owner, const QString& name) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"),
                    "Die Datei [" + name + "] existiert bereits! Soll sie überschrieben werden?", QMessageBox::NoButton,
                    owner);
    box.setObjectName("OverwriteQuestion");
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace

void MainWindow::createFileDialogs() {
    if (openDialog_) return;
    openDialog_ = MakeFileDialog(this, "opendlg", QStringLiteral("einen Würfel Laden"), QStringLiteral("würfel (*.cube)"));
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::ExistingFile);

    saveDialog_ = MakeFileDialog(this, "savedlg", QStringLiteral("Würfel Speichern"), QStringLiteral("Würfel (*.cube)"));
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    // The command asks its own question and adds its own extension.
    saveDialog_->setOption(QFileDialog::DontConfirmOverwrite);
    saveDialog_->setDefaultSuffix(QString());
}

void MainWindow::saveCube() {
    createFileDialogs();
    const QString path = ChooseFile(saveDialog_);
    if (path.isEmpty()) return;
    auto [folder, name] = SplitPath(path);
    if (!name.contains('.')) name += QStringLiteral(".cube");
    struct stat st {};
    const bool fileExists = ::stat(NativePath(folder, name).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (fileExists && !AskOverwrite(this, name)) return;
    writeCubeFile(folder, name);
}

void MainWindow::openCube() {
    createFileDialogs();
    const QString path = ChooseFile(openDialog_);
    if (path.isEmpty()) return;
    const auto [folder, name] = SplitPath(path);
    readCubeFile(folder, name);
}

void MainWindow::writeCubeFile(const QString& folder, const QString& name) {
    SaveReplacing(folder, name, CubeFileText(document_.stickers(), ToCp1252(SavingTime(QDateTime::currentDateTime()))));

    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), "Die Datei [" + name + "] wurde erfolgreich gespeichert!",
                    QMessageBox::NoButton, this);
    box.setObjectName("SavedMessage");
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

void MainWindow::readCubeFile(const QString& folder, const QString& name) {
    Descriptor file(::open(NativePath(folder, name).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) RaiseFileError(errno, folder);
    DescriptorBuffer buffer(file.get());
    std::istream in(&buffer);
    in.exceptions(std::ios::badbit);  // the buffer's InOutError reaches us unchanged
    const CubeFaces loaded = ReadCubeText(in, document_.stickers());
    if (::close(file.release()) != 0) RaiseFileError(errno, folder);
    // Only a file read without error changes the stickers.
    document_.open(loaded);
}
