// The transport interface has no code of its own; its signals are made by moc here.
#include "ui/smart_cube_transport.h"
