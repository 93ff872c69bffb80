// Smart cubes over Bluetooth Low Energy: which family a cube is, what to subscribe, and
// the decoder that turns its notifications into turns, states, battery and orientation.
// Plain C++ without threads or timers; a transport uses it like this:
//   1. While scanning: Recognize(name, advertised services) picks the family; the address is
//      MacFromAdvertisement() over the manufacturer-data entries, else MacFromName(), else
//      the user's (ProfileOf(family).needsMac says whether one is needed at all).
//   2. After connecting: Recognize() again with the discovered services (it settles GAN's
//      generation), MakeDecoder(), subscribe ProfileOf().notify, read readAtStart if set.
//   3. Every notification and read value goes to feed(); its replies are written at once,
//      its events applied in order. Then the start() writes, in order.
//   4. A StateTracker (facelet_turns.h) follows the turns; a FaceletsEvent it does not expect
//      means a reset or a lost frame: take the reported state. GoCube reports its state only
//      when asked and its turns carry no counter, so ask (requestState) now and then.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace smartcube {

enum class Family : std::uint8_t { GanGen2, GanGen3, GanGen4, Giiker, GoCube, MoYu32, QiYi };
inline constexpr std::array<Family, 7> AllFamilies{Family::GanGen2, Family::GanGen3, Family::GanGen4, Family::Giiker,
                                                   Family::GoCube,  Family::MoYu32,  Family::QiYi};

using Bytes = std::vector<std::uint8_t>;
using Mac = std::array<std::uint8_t, 6>;  // in the order it is written, AA:BB:..: first byte AA

// One GATT write: characteristic UUID (lower case, 36 characters) and the bytes as sent.
struct Write {
    std::string characteristic;
    Bytes bytes;
    bool operator==(const Write&) const = default;
};

// Times are milliseconds; `arrival` is the transport's clock as passed to feed().
struct TurnEvent {
    char face = 'U';                       // U R F D L B
    bool clockwise = true;                 // a quarter turn, clockwise looking at the face
    std::optional<std::int64_t> cubeTime;  // the cube's own clock where it sends one
    double arrival = 0;
};
struct FaceletsEvent {
    std::string facelets;  // 54 letters, U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9
    double arrival = 0;
};
struct BatteryEvent {
    int percent = 0;
    double arrival = 0;
};
struct HardwareEvent {
    std::string name;
    std::string hardwareVersion;
    std::string softwareVersion;
    std::string productDate;  // YYYY-MM-DD where the cube tells it
    std::optional<bool> gyroscope;
    double arrival = 0;
};
// Orientation as a unit quaternion, right-handed: +X towards R, +Y towards B, +Z towards U.
struct GyroEvent {
    double w = 1, x = 0, y = 0, z = 0;
    double arrival = 0;
};
using Event = std::variant<TurnEvent, FaceletsEvent, BatteryEvent, HardwareEvent, GyroEvent>;

struct Output {
    std::vector<Event> events;
    std::vector<Write> replies;  // what the protocol wants sent back at once (acknowledgements)
};

// What the transport subscribes to and where it writes.
struct Characteristic {
    std::string_view service;
    std::string_view uuid;
};
struct Profile {
    std::string_view displayName;                        // "GAN Gen2", shown next to the cube's name
    std::vector<std::string_view> services;              // the services to discover
    std::vector<Characteristic> notify;                  // to subscribe, in this order
    Characteristic write;                                // the command characteristic
    std::optional<Characteristic> readAtStart;           // read once after subscribing; feed the value
    bool needsMac = false;                               // the cipher's key derives from the cube's address
};
const Profile& ProfileOf(Family family);

// The family from the advertised name and service UUIDs; nullopt for other devices. Here and
// in Decoder::feed a UUID may be in any case and in braces, as Qt writes them.
// The name alone tells GAN's generations apart only in part: call it again with the services
// found after connecting, which settle it.
std::optional<Family> Recognize(std::string_view name, std::span<const std::string> services = {});

// The cube's address from one manufacturer-data entry of its advertisement (company id and
// its bytes), where the family puts it there; nullopt where it does not or the data is too short.
std::optional<Mac> MacFromAdvertisement(Family family, std::uint16_t companyId, std::span<const std::uint8_t> data);
// The address some families build into their advertised name (a fallback when the
// advertisement carries none); nullopt otherwise.
std::optional<Mac> MacFromName(Family family, std::string_view name);
std::optional<Mac> ParseMac(std::string_view text);  // "AA:BB:CC:DD:EE:FF" or with '-'
std::string FormatMac(const Mac& mac);                // upper case with ':'

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual Family family() const = 0;
    // One notification (or the value read at connection) from `characteristic`.
    virtual Output feed(std::string_view characteristic, std::span<const std::uint8_t> bytes, double arrival) = 0;
    // What to send right after subscribing, in order (asks for the state, battery, ...).
    virtual std::vector<Write> start() const = 0;
    // nullopt where the family has no such command.
    virtual std::optional<Write> requestState() const = 0;
    virtual std::optional<Write> requestBattery() const = 0;
    virtual std::optional<Write> requestHardware() const { return std::nullopt; }
    virtual std::optional<Write> resetToSolved() const = 0;
};

// The decoder for a family; nullptr where the family needs the address and `mac` is empty.
// `name` is the advertised name (a few cubes of one family differ only by it).
std::unique_ptr<Decoder> MakeDecoder(Family family, std::optional<Mac> mac = std::nullopt, std::string_view name = {});

}  // namespace smartcube
