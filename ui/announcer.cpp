// Announcements as Orca 43 presents them from a Qt 6.4 program. Orca drops name changes of
// table cells and labels, and Qt 6.4 has no announcement event; what Orca does say, whatever
// has the focus, is an object of role notification that becomes showing: "notification"
// and its name. So each window gets one such object, invisible, shown anew per message.
#include "ui/announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "ui/accessibility.h"

namespace {

QStringList& Pending() {
    static QStringList pending;
    return pending;
}
QPointer<QWidget>& PendingWindow() {
    static QPointer<QWidget> window;
    return window;
}
bool recording = false;
bool held = false;
QTimer* holdLimit = nullptr;
QStringList& Recorded() {
    static QStringList recorded;
    return recorded;
}

QWidget* NotificationOf(QWidget& window) {
    if (auto* made = window.findChild<QWidget*>(QStringLiteral("announcement"), Qt::FindDirectChildrenOnly)) return made;
    auto* note = new QWidget(&window);
    note->setObjectName(QStringLiteral("announcement"));
    // No size: it draws nothing, and Orca's flat review, which leaves out what has no size,
    // does not read the last message as a line of the window.
    note->setGeometry(0, 0, 0, 0);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setFocusPolicy(Qt::NoFocus);
    SetAccessibleRole(*note, QAccessible::Notification);
    note->hide();
    return note;
}

void Flush() {
    if (held) return;
    QString text;
    for (const QString& part : std::as_const(Pending())) {
        if (!text.isEmpty()) text += QStringLiteral(".:!?…").contains(text.back()) ? QStringLiteral(" ") : QStringLiteral(". ");
        text += part;
    }
    Pending().clear();
    QWidget* window = QApplication::activeWindow();
    if (!window) window = PendingWindow();
    if (!window || text.isEmpty()) return;
    if (recording) Recorded() << text;
    if (!QAccessible::isActive()) return;
    QWidget* note = NotificationOf(*window);
    note->hide();
    note->setAccessibleName(text);
    note->show();
}

}  // namespace

void Announce(const QString& text, QWidget* near) {
    if (text.isEmpty() || (!QAccessible::isActive() && !recording)) return;
    if (Pending().isEmpty()) QTimer::singleShot(0, qApp, &Flush);
    if (near) PendingWindow() = near->window();
    Pending() << text;
}

void HoldAnnouncements(int limitMs) {
    if (!holdLimit) {
        holdLimit = new QTimer(qApp);
        holdLimit->setSingleShot(true);
        QObject::connect(holdLimit, &QTimer::timeout, qApp, &ReleaseAnnouncements);
    }
    held = true;
    holdLimit->start(limitMs);
}

void ReleaseAnnouncements() {
    if (!held) return;
    held = false;
    if (holdLimit) holdLimit->stop();
    // Said after the texts of the event that releases them, together with them.
    if (!Pending().isEmpty()) QTimer::singleShot(0, qApp, &Flush);
}

void RecordAnnouncements(bool on) {
    recording = on;
    Recorded().clear();
}

const QStringList& RecordedAnnouncements() { return Recorded(); }
