// Program-wide menu shortcuts: Qt's application context, and the keys kept from text fields.
#include "ui/program_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

const char* const kKeepsTextKeys = "vardelKeepsTextKeys";

bool IsTextKey(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey k : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                              QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(k)) return true;
    return false;
}

}  // namespace

void KeepTextKeys(QWidget& field) { field.setProperty(kKeepsTextKeys, true); }

ProgramShortcuts::ProgramShortcuts(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ProgramShortcuts::~ProgramShortcuts() { qApp->removeEventFilter(this); }

void ProgramShortcuts::add(QAction* action) {
    action->setShortcutContext(Qt::ApplicationShortcut);
    actions_ << action;
}

bool ProgramShortcuts::isOurs(const QKeySequence& keys) const {
    for (const QAction* action : actions_)
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut.matches(keys) == QKeySequence::ExactMatch) return true;
    return false;
}

bool ProgramShortcuts::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // A modal dialog's own fields keep their keys, and the menus are blocked meanwhile.
    if (QApplication::activeModalWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The field claims its text keys itself, before any shortcut.
    if (watched->property(kKeepsTextKeys).toBool() && IsTextKey(*key)) return false;
    if (!isOurs(QKeySequence(key->keyCombination()))) return false;
    if (type == QEvent::ShortcutOverride) {
        // Not claimed by the field: Qt goes on to the shortcut.
        key->ignore();
        return true;
    }
    // A key press only comes when the shortcut did not fire (its action is
    // disabled): it does nothing, in a field as anywhere else.
    return true;
}
