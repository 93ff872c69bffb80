// The save dialog of a picture: its name, its kind by the name's ending, and the net's scale.
#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

struct PictureTarget {
    QString folder, name;  // the name with its ending
    bool svg = false;
    int scale = 1;  // 1, 2 or 4 (PNG)
};

inline constexpr int kPictureScales[] = {1, 2, 4};

// `vector`: PNG or SVG and a choice of scale (the net); else PNG at the window's size (the 3D view).
QFileDialog* NewPictureDialog(QWidget* parent, const char* name, bool vector);

// The name as it is saved: an ending .png or .svg (any case) decides the kind; any other name
// gets the chosen filter's ending.
QString PictureFileName(const QString& typed, bool svgChosen, bool* svg);

// Runs the dialog (starting at its last choice) and asks before a file is overwritten, as the
// cube file's save does; nothing when cancelled or not to be overwritten.
std::optional<PictureTarget> ChoosePictureTarget(QFileDialog& dialog);
