// A building block that includes a window: the layer check must refuse it.
#pragma once
#include "windows/main_window.h"
