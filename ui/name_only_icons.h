// Icons and type names for the file dialogs' lists, decided by a file's name
// and kind alone.
#pragma once

class QFileDialog;

// Qt's own icon provider tells a file's type by reading its first bytes; in
// /proc, /sys or /dev a read can wait for ever (/proc/kmsg waits for the next
// kernel message) and the dialog with it. This one never opens a file.
void UseNameOnlyIcons(QFileDialog& dialog);
