// The D-Bus session bus the program talks to, chosen before Qt starts.
#pragma once

// Without a session bus in the environment, libdbus "autolaunches" one for the X
// display: it runs dbus-launch, whose dbus-daemon outlives the program. Qt's
// accessibility bridge asks for the bus at start, so every run on a desktop
// without a bus would leave a daemon behind. Instead: the bus of the user's
// runtime folder, else a bus that an earlier autolaunch published on this X
// display, else none at all (DBUS_SESSION_BUS_ADDRESS is then set to an address
// that fails at once, which libdbus does not autolaunch for).
// Returns the address chosen, or an empty text when the environment named one.
const char* ChooseSessionBus();
