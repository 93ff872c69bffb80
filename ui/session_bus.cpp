// The session bus: the environment's, the runtime folder's, the X display's, or none.
#include "ui/session_bus.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

// An address libdbus refuses without trying anything: an unknown transport.
constexpr const char* kNoBus = "disabled:";

std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in >> id && id.size() == 32) return id;
    }
    return {};
}

// The bus that dbus-launch --autolaunch published for this user and machine on the X
// display: the owner of a selection named after both carries the address in a property.
std::string AutolaunchedBus() {
    const char* display = std::getenv("DISPLAY");
    const passwd* user = getpwuid(getuid());
    const std::string machine = MachineId();
    if (!display || !*display || !user || machine.empty()) return {};

    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> closer(connection, xcb_disconnect);
    if (xcb_connection_has_error(connection)) return {};
    const auto atom = [connection](const std::string& name) -> xcb_atom_t {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    };
    const xcb_atom_t selection = atom("_DBUS_SESSION_BUS_SELECTION_" + std::string(user->pw_name) + "_" + machine);
    const xcb_atom_t property = atom("_DBUS_SESSION_BUS_ADDRESS");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE) return {};

    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t window = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(owner);
    if (window == XCB_WINDOW_NONE) return {};

    xcb_get_property_reply_t* value = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_STRING, 0, 1024), nullptr);
    std::string address;
    if (value && value->format == 8)
        address.assign(static_cast<const char*>(xcb_get_property_value(value)),
                       static_cast<std::size_t>(xcb_get_property_value_length(value)));
    std::free(value);
    // The property may carry a closing NUL.
    address = address.substr(0, address.find('\0'));
    return address;
}

// A D-Bus address value: bytes outside the plain set as %XX.
std::string Escaped(const std::string& value) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : value) {
        if (std::isalnum(c) || (c != 0 && std::strchr("-_/.\\*", c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

const char* ChooseSessionBus() {
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named && *named) return "";

    static std::string chosen;
    // libdbus looks here itself; it is named so that it wins over autolaunching.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid())
            chosen = "unix:path=" + Escaped(socket);
    }
    if (chosen.empty()) chosen = AutolaunchedBus();
    if (chosen.empty()) chosen = kNoBus;
    setenv("DBUS_SESSION_BUS_ADDRESS", chosen.c_str(), 1);
    return chosen.c_str();
}
