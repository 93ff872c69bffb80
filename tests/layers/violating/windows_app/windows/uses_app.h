// A window that includes the wiring: the layer check must refuse it.
#pragma once
#include "app/application.h"
