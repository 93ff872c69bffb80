// The main window's menu shortcuts, reachable from every window of the program.
#pragma once

#include <QObject>

class QWidget;

// Watches every key of the application. A key that is the shortcut of an
// enabled menu entry of `menuOwner` triggers that entry, whichever window is
// active and whatever widget has the focus: a text field's own Ctrl+A or
// Ctrl+C never selects or copies. While a modal dialog, a message box or a
// popup menu is open, keys keep their usual meaning there.
class MenuShortcutRelay : public QObject {
public:
    explicit MenuShortcutRelay(QWidget& menuOwner, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& menuOwner_;
};
