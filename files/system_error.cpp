// The system's errors and their message texts.
#include "files/system_error.h"
