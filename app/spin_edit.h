// A spin field: a one-line whole-number field with up and down buttons.
#pragma once
