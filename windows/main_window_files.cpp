// The main window's save and open commands with their dialogs and message boxes.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QProgressDialog>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/cube_file.h"
#include "core/file_access.h"
#include "core/system_error.h"
#include "ui/application_title.h"
#include "ui/error_box.h"
#include "ui/file_dialog_width.h"
#include "ui/modal.h"
#include "ui/name_only_icons.h"
#include "ui/raw_file_names.h"
#include "ui/save_questions.h"
#include "ui/saving_time.h"
#include "windows/cube_view_window.h"
#include "windows/main_window.h"

namespace {

QFileDialog* MakeFileDialog(QFileDialog* dialog, const char* name, const QString& filter) {
    // Qt's own dialog rather than the desktop's: it speaks German with
    // qtbase_de and behaves alike on every desktop. It has no read-only box.
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(filter);
    dialog->setSizeGripEnabled(true);
    UseNameOnlyIcons(*dialog);
    OpenWideEnough(*dialog);
    return dialog;
}

// Runs a file dialog, starting at its last choice; the chosen path or nothing.
QString ChooseFile(QFileDialog* dialog) {
    const QString last = dialog->property("lastChoice").toString();
    if (!last.isEmpty()) dialog->selectFile(last);
    if (ExecModal(*dialog) != QDialog::Accepted) return {};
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

}  // namespace

void MainWindow::createFileDialogs() {
    if (openDialog_) return;
    openDialog_ = MakeFileDialog(NewOpenDialogWithRawNames(this, QStringLiteral("einen Würfel Laden")), "opendlg",
                                 QStringLiteral("würfel (*.cube)"));
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::ExistingFile);

    saveDialog_ = MakeFileDialog(new QFileDialog(this, QStringLiteral("Würfel Speichern")), "savedlg",
                                 QStringLiteral("Würfel (*.cube)"));
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    // The command asks its own question and adds its own extension.
    saveDialog_->setOption(QFileDialog::DontConfirmOverwrite);
    saveDialog_->setDefaultSuffix(QString());
}

void MainWindow::saveCube() {
    // Strg+S works in every window; in the 3D view it saves what that window shows.
    if (cubeView_ && cubeView_->isVisible() && QApplication::activeWindow() == cubeView_) {
        cubeView_->savePicture();
        return;
    }
    createFileDialogs();
    const QString path = ChooseFile(saveDialog_);
    if (path.isEmpty()) return;
    auto [folder, name] = SplitPath(path);
    if (!name.contains('.')) name += QStringLiteral(".cube");
    if (FileExistsAt(folder, name) && !AskOverwrite(this, name)) return;
    writeCubeFile(folder, name);
}

void MainWindow::openCube() {
    createFileDialogs();
    const QString path = ChooseFile(openDialog_);
    if (path.isEmpty()) return;
    openCubeFile(path);
}

void MainWindow::openCubeFile(const QString& path) {
    const auto [folder, name] = SplitPath(path);
    readCubeFile(folder, name);
}

void MainWindow::writeCubeFile(const QString& folder, const QString& name) {
    SaveCubeFileAt(NativeFilePath(folder, name).toStdString(),
                   CubeFileText(document_.stickers(), ToCp1252(SavingTime(QDateTime::currentDateTime()))));
    ShowSaved(this, name);
}

void MainWindow::readCubeFile(const QString& folder, const QString& name) {
    // A long load shows its progress after a moment and can be cancelled. The
    // dialog blocks every window, so nothing changes the cube meanwhile. Shown
    // or not, the keyboard ends where it was before the load.
    const KeyboardReturn keyboard(this);
    QProgressDialog progress(QStringLiteral("Die Datei [%1] wird geladen …").arg(name), QStringLiteral("Abbrechen"), 0,
                             1000, this);
    progress.setObjectName("LoadProgress");
    progress.setWindowTitle(ApplicationTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    PrepareModal(progress, keyboard.owner());
    progress.setMinimumDuration(loadProgressDelayMs_);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    const auto onProgress = [&](std::uint64_t done, std::uint64_t total) {
        // Until the dialog shows, this only notes the time; once shown it
        // also keeps the windows drawn and the button answering.
        progress.setValue(static_cast<int>(done * 1000 / std::max<std::uint64_t>(total, 1)));
        return !progress.wasCanceled();
    };
    std::optional<CubeFaces> loaded;
    try {
        loaded = ReadCubeFileAt(RawFilePath(folder, name).toStdString(), document_.stickers(), onProgress);
    } catch (const ReadCancelled&) {
        // The user's own choice: the cube stays, no message.
    }
    progress.close();
    // Only a file read to its end without error changes the stickers.
    if (loaded) document_.open(*loaded);
}
