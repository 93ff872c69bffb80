// Menu shortcuts that win over the focus widget's own keys in every window.
#include "ui/menu_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

QAction* EntryFor(const QWidget& owner, const QKeySequence& keys) {
    // Entries are looked up at each key, so menus added later take part too.
    for (QAction* entry : owner.findChildren<QAction*>()) {
        if (entry->isSeparator() || !entry->isEnabled()) continue;
        if (entry->shortcuts().contains(keys)) return entry;
    }
    return nullptr;
}

}  // namespace

MenuShortcutRelay::MenuShortcutRelay(QWidget& menuOwner, QObject* parent) : QObject(parent), menuOwner_(menuOwner) {
    qApp->installEventFilter(this);
}

bool MenuShortcutRelay::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    if (!watched->isWidgetType()) return false;  // the same key also passes its QWindow
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence keys(key->keyCombination().toCombined() & ~Qt::KeypadModifier);
    QAction* entry = EntryFor(menuOwner_, keys);
    if (!entry) return false;
    if (type == QEvent::ShortcutOverride) {
        // Accepted: Qt skips its own shortcut lookup and delivers the key
        // press, which comes back here and goes to the entry alone.
        event->accept();
        return true;
    }
    entry->trigger();
    return true;
}
