// What screen readers see of our own widgets: a draw grid as a table of named cells, a spin field as a spin box.
#pragma once

#include <QAccessible>
#include <functional>

class QAbstractScrollArea;
class QLabel;
class QString;
class QWidget;

// Registers the accessibility factory for DrawGrid and SpinEdit; the widgets call it
// themselves, so it runs before any interface is asked for. Safe to call again.
void InstallAccessibility();

// A plain widget that is more to a screen reader than a filler: a tool window, a panel.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

// A status line (an error, a state): screen readers read the text it shows as its name, so a review
// reads what a sighted user sees; its description says what it is for ("Fehlermeldung").
void MakeStatusText(QLabel& label, const QString& purpose);

// A text field with scroll bars named for screen readers, its inner parts too
// (viewport, scroll bars and their containers), which they list as well.
void NameTextField(QAbstractScrollArea& field, const QString& name);

// A widget that acts when clicked without being a button (a panel that closes its window,
// a label that resets a speed): screen readers get `role` and a press action that runs `press`.
void MakeAccessiblyPressable(QWidget& widget, QAccessible::Role role, std::function<void()> press);
