// Short spoken messages for screen readers: what a key or a button just changed.
#pragma once

#include <QStringList>

class QWidget;

// Tells a screen reader `text` as a notification of the active window (or of `near`'s
// window when no window of the program is active). Texts announced while one event is
// handled are said together, in order, once it is done: each would cut off the one before.
// Does nothing while no screen reader listens.
void Announce(const QString& text, QWidget* near = nullptr);

// Keeps what is announced from now on until ReleaseAnnouncements(), at most `limitMs`: a window that
// answers a change a moment later (a new plan after an undo) has the change and its answer said as one
// message, for a second message cuts off the first.
void HoldAnnouncements(int limitMs);
void ReleaseAnnouncements();

// The texts said so far, oldest first, for tests; kept only after RecordAnnouncements(true).
void RecordAnnouncements(bool on);
const QStringList& RecordedAnnouncements();
