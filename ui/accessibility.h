// What screen readers see of our own widgets: a draw grid as a table of named cells, a spin field as a spin box.
#pragma once

// Registers the accessibility factory for DrawGrid and SpinEdit; the widgets call it
// themselves, so it runs before any interface is asked for. Safe to call again.
void InstallAccessibility();
