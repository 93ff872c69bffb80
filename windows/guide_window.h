// The user's guide: the README's German guide, read offline from the installed files.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The folder of the installed guide (README.md and its pictures below
// docs/screenshots): beside the program in the build tree, in the data folder
// once installed. Empty when neither holds it.
QString GuideFolder();
// Where GuideFolder looks first (a test's build tree); empty for the program's own places.
void SetGuideFolder(const QString& folder);

class GuideWindow : public QWidget {
    Q_OBJECT
public:
    GuideWindow();

    // Reads the guide from `folder`; raises a German error when it is missing or holds no guide.
    void load(const QString& folder);

    QTextBrowser* browser() const { return browser_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QTextBrowser* browser_ = nullptr;
};
