// The about window: the program's name and version over its picture.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow();

    QLabel* picture() const { return picture_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* byLabel() const { return by_; }
    QLabel* authorLabel() const { return author_; }
    QLabel* contactLabel() const { return contact_; }
    QFrame* closePanel() const { return closePanel_; }
    QLabel* closeLabel() const { return closeLabel_; }

Q_SIGNALS:
    // The window was closed (its close box or its own panel); the main menu clears its check mark.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture_ = nullptr;  // the picture area
    QLabel* title_ = nullptr;    // "Vardel Cube"
    QLabel* version_ = nullptr;  // "Version 1.0.0.1"
    QLabel* by_ = nullptr;       // "programmiert von:"
    QLabel* author_ = nullptr;   // the author's name
    QLabel* contact_ = nullptr;  // the author's contact, in parentheses
    QFrame* closePanel_ = nullptr;  // black raised panel: the window's own close button
    QLabel* closeLabel_ = nullptr;  // "Schließen", on the panel
};
