// The program's icon, which every window shows in its title bar and task switcher.
#pragma once

#include <QIcon>
#include <QString>

// The installed icon theme's pictures of "vardel-cube": beside the program in
// the build tree (icons/hicolor), else where the install puts them relative
// to the program's folder, else from the desktop's icon theme. `programDir`
// empty means the folder of the running program.
QIcon ProgramIcon(const QString& programDir = {});
