// Controls of a fixed size that stay whole and usable in any widget style.
#pragma once

class QAbstractButton;
class QLabel;
class QScrollBar;
class QStyle;

// The specified windows give their check boxes, buttons, labels and speed bars fixed
// pixel sizes, made for a classic style. Styles with larger indicators or padding
// (Adwaita: "Farbe wähler") cut their captions, and some draw a scroll bar as a thin
// line that a 13-pixel bar cannot grow from. These keep the size and place and fit
// what is inside instead. Call them once the control has its text, font and geometry.

// A caption the application's style would cut is drawn by Fusion, whose indicators
// and padding fit the sizes; the indicator still shows each state in the palette's
// colours. If even that cuts it, the letters close up a little (at most half a pixel).
void KeepCaptionWhole(QAbstractButton& button);
// A label whose stand-in font is a little wider than the Windows font it replaces:
// its letters close up by up to half a pixel each, so the last one is not cut.
void KeepCaptionWhole(QLabel& label);
// A scroll bar keeps a slider that can be seen and dragged: under a style other than
// Qt's classic Fusion and Windows, Fusion draws it.
void KeepSliderUsable(QScrollBar& bar);

// The style those controls fall back on; one for the run, owned by the application.
QStyle* FittingStyle();
