// Vardel Cube: a 3x3x3 cube puzzle simulator.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/command_line.h"
#include "core/system_error.h"
#include "ui/error_box.h"
#include "ui/session_bus.h"
#include "windows/main_window.h"

namespace {

// Qt's messages while it connects to the display. Without a display its
// platform plugin ends the process with a page of English text and an abort;
// the user gets one German line and status 1 instead. Held back until the
// connection is made, then passed on as Qt would print them.
QtMessageHandler qtHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void HoldDuringConnect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // A platform the user named is what failed, whatever DISPLAY says.
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const std::string text = platform && *platform ? NoPlatformText(platform) : NoDisplayText();
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(kExitNoDisplay);
    }
    (void)context;
    heldMessages.emplace_back(type, message);
}

void PassOnHeldMessages() {
    qInstallMessageHandler(qtHandler);
    for (const auto& [type, text] : heldMessages) {
        const QByteArray utf8 = text.toUtf8();
        switch (type) {
        case QtDebugMsg: qDebug("%s", utf8.constData()); break;
        case QtInfoMsg: qInfo("%s", utf8.constData()); break;
        default: qWarning("%s", utf8.constData()); break;
        }
    }
    heldMessages.clear();
}

// Help and version go to stdout; a full disk or a closed output is an error, as with
// GNU programs, not a silent success. Flushing and closing report what the buffer hid.
int PrintAndExit(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int writeErrno = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) return 0;
    const int reason = written ? errno : writeErrno;
    std::fputs(WriteErrorText(IoErrorMessage(reason != 0 ? reason : EIO)).c_str(), stderr);
    return kExitWriteError;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Read before Qt starts, so --help and --version need no display.
    const CommandLine command = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
    case CommandLine::Action::Help: return PrintAndExit(HelpText());
    case CommandLine::Action::Version: return PrintAndExit(VersionText(VARDEL_VERSION));
    case CommandLine::Action::Refuse: std::fputs(command.error.c_str(), stderr); return kExitRefusedArguments;
    case CommandLine::Action::Run: break;
    }

    ChooseSessionBus();
    // Qt sees no argument: the file is ours, and every option was refused above.
    static int qtArgc = 1;
    qtHandler = qInstallMessageHandler(HoldDuringConnect);
    QApplication app(qtArgc, argv);
    PassOnHeldMessages();
    PrepareApplication(app);
    ProgramWindows windows;
    windows.mainWindow().show();
    if (!command.file.empty()) {
        // Once the loop runs, so the main window is on screen under an error box or the load's progress.
        const QString file = QString::fromLocal8Bit(command.file.c_str());
        QTimer::singleShot(0, &windows.mainWindow(), [&windows, file] {
            RunGuarded([&] { windows.mainWindow().openCubeFile(file); });
        });
    }
    return QApplication::exec();
}
