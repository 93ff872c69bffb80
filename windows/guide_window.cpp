// The guide window renders the guide's Markdown with Qt's own reader; nothing is fetched from the net.
#include "windows/guide_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHideEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>

#include "core/markdown_section.h"
#include "ui/application_title.h"
#include "ui/modal.h"

#ifndef VARDEL_GUIDE_FROM_PROGRAM
// Taken from the program's own folder, so the program must lie two levels below the prefix: from
// /usr/lib/x this gives /usr/share/vardel-cube/guide. A build may define another path.
#define VARDEL_GUIDE_FROM_PROGRAM "../../share/vardel-cube/guide"
#endif

namespace {

const char* const kGuideHeading = "## Benutzerhandbuch";
// 4 MiB, or 4,194,304 bytes; a file of exactly this size is still read.
constexpr qint64 kLargestGuide = 4 * 1024 * 1024;
QString chosenFolder;

}  // namespace

void SetGuideFolder(const QString& folder) { chosenFolder = folder; }

QString GuideFolder() {
    const QString dir = QCoreApplication::applicationDirPath();
    // The first folder with a README.md wins, so a chosen folder goes before the installed ones.
    // The canonical path drops the "../.." and resolves links.
    for (const QString& folder : {chosenFolder, dir + QStringLiteral("/guide"), dir + '/' + QStringLiteral(VARDEL_GUIDE_FROM_PROGRAM)})
        if (QFileInfo(folder + QStringLiteral("/README.md")).isFile()) return QFileInfo(folder).canonicalFilePath();
    return {};
}

GuideWindow::GuideWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName("Benutzerhandbuch");
    setWindowTitle(QStringLiteral("Benutzerhandbuch – ") + ApplicationTitle());
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("guideText");
    browser_->setAccessibleName(QStringLiteral("Benutzerhandbuch"));
    // Links within the guide move in it; a web address is never opened from here.
    browser_->setOpenLinks(false);
    // Only a bare fragment such as "#laden" scrolls; "other.md#laden" has a path and does nothing.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) browser_->scrollToAnchor(url.fragment());
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 640);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// Each check throws before the browser is touched, so a failed load leaves the text shown so far.
void GuideWindow::load(const QString& folder) {
    const QString path = folder + QStringLiteral("/README.md");
    QFile file(path);
    // An empty folder, GuideFolder's answer when it finds nothing, would otherwise mean
    // "/README.md" at the root of the disk.
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kLargestGuide)
        throw std::runtime_error("Das Benutzerhandbuch wurde nicht gefunden");
    const std::string text = file.read(kLargestGuide).toStdString();
    const auto guide = MarkdownSection(text, kGuideHeading);
    if (!guide) throw std::runtime_error("Das Benutzerhandbuch wurde nicht gefunden");
    // The pictures are named relative to the README's folder.
    browser_->setSearchPaths({folder});
    // Without the final slash, "docs/a.png" under /x/guide would resolve to /x/docs/a.png.
    browser_->document()->setBaseUrl(QUrl::fromLocalFile(folder + '/'));
    browser_->setMarkdown(QString::fromStdString(*guide));
    browser_->verticalScrollBar()->setValue(0);
}

// A spontaneous hide comes from the window system, as when minimising, and leaves the keyboard
// alone.
void GuideWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Without a window manager nobody else gives the keyboard on.
    if (!event->spontaneous()) KeepKeyboardAtHome();
}
