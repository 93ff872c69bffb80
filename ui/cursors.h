// The registry of custom cursors by number, and loading the arrow cursors into it.
#pragma once

#include <QCursor>
#include <QString>
#include <map>

class CursorRegistry {
public:
    // Registers the six arrow cursors from the folder "cursors" inside `folder`
    // (the executable's folder by default). A missing or unreadable file is
    // silent and leaves its number without a cursor.
    void loadArrowCursors(const QString& folder = QString());

    // The cursor registered under a number; the standard arrow where there is none.
    QCursor cursor(int number) const;

private:
    std::map<int, QCursor> cursors_;
};
