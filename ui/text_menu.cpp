// A text field's context menu that names no key the program uses for the cube.
#include "ui/text_menu.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

void UseCubeKeysMenu(QPlainTextEdit& field) {
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&field, &QWidget::customContextMenuRequested, &field, [&field](QPoint at) {
        QMenu* menu = field.createStandardContextMenu(at);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            const QString name = action->objectName();
            if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo"))
                menu->removeAction(action);
            else if (name == QLatin1String("edit-copy") || name == QLatin1String("select-all"))
                action->setText(action->text().section(QLatin1Char('\t'), 0, 0));
        }
        // The separator that stood after undo and redo would now open the menu.
        if (!menu->actions().isEmpty() && menu->actions().first()->isSeparator()) menu->removeAction(menu->actions().first());
        menu->popup(field.viewport()->mapToGlobal(at));
    });
}
