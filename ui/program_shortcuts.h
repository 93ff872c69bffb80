// Menu shortcuts that work in every window of the program, ahead of a text field's own use of the keys.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// A text input of our own that keeps the usual text keys (select all, copy, cut, paste, undo,
// redo) while it has the keyboard; every other program shortcut still works in it.
void KeepTextKeys(QWidget& field);

// The actions handed in get Qt::ApplicationShortcut, so they work whichever
// of the program's windows is active (never while a modal dialog or message
// box is open). Their keys also never reach a focused text field: a field
// would otherwise keep Ctrl+Z for its own typing, even when the action is
// disabled.
class ProgramShortcuts : public QObject {
public:
    explicit ProgramShortcuts(QObject* parent);
    ~ProgramShortcuts() override;

    void add(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOurs(const QKeySequence& keys) const;

    QList<QAction*> actions_;
};
