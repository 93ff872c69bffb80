// The families' services, how a cube is recognised, where its address hides, and the factory.
#include "core/smartcube/smartcube.h"

#include <algorithm>
#include <cstdio>

#include "core/smartcube/families.h"
#include "core/smartcube/protocol.h"

namespace smartcube {
namespace {

// Works out a cube's family from its services or name, finds its address, and builds the matching
// decoder. Recognize() gives the Family that selects the row in Profiles() and the branch in the
// address functions and MakeDecoder(). The address sources return nullopt when they have nothing,
// so a caller can try one after another. The UUIDs here must stay lower case, because Recognize()
// compares them with the output of Uuid(). Apart from the constant profile table, nothing is kept
// between calls.
constexpr std::string_view GanGen2Service = "6e400001-b5a3-f393-e0a9-e50e24dc4179";
constexpr std::string_view GanGen3Service = "8653000a-43e6-47b7-9cb0-5fc21d4ae340";
constexpr std::string_view GanGen4Service = "00000010-0000-fff7-fff6-fff5fff4fff0";
constexpr std::string_view GiikerStateService = "0000aadb-0000-1000-8000-00805f9b34fb";
constexpr std::string_view GiikerCommandService = "0000aaaa-0000-1000-8000-00805f9b34fb";
constexpr std::string_view GoCubeService = "6e400001-b5a3-f393-e0a9-e50e24dcca9e";
constexpr std::string_view MoYu32Service = "0783b03e-7735-b5a0-1760-a305d2795cb0";
constexpr std::string_view QiYiService = "0000fff0-0000-1000-8000-00805f9b34fb";

// The rows must stand in the order of the Family enumerators, since ProfileOf() uses the enum
// value as index. The table is built on first use and lives until the program ends, so references
// to it stay valid.
const std::array<Profile, 7>& Profiles() {
    static const std::array<Profile, 7> profiles{{
        {"GAN Gen2",
         {GanGen2Service},
         {{GanGen2Service, "28be4cb6-cd67-11e9-a32f-2a2ae2dbcce4"}},
         {GanGen2Service, "28be4a4a-cd67-11e9-a32f-2a2ae2dbcce4"},
         std::nullopt,
         true},
        {"GAN Gen3",
         {GanGen3Service},
         {{GanGen3Service, "8653000b-43e6-47b7-9cb0-5fc21d4ae340"}},
         {GanGen3Service, "8653000c-43e6-47b7-9cb0-5fc21d4ae340"},
         std::nullopt,
         true},
        {"GAN Gen4",
         {GanGen4Service},
         {{GanGen4Service, "0000fff6-0000-1000-8000-00805f9b34fb"}},
         {GanGen4Service, "0000fff5-0000-1000-8000-00805f9b34fb"},
         std::nullopt,
         true},
        {"Giiker",
         {GiikerStateService, GiikerCommandService},
         {{GiikerStateService, "0000aadc-0000-1000-8000-00805f9b34fb"},
          {GiikerCommandService, "0000aaab-0000-1000-8000-00805f9b34fb"}},
         {GiikerCommandService, "0000aaac-0000-1000-8000-00805f9b34fb"},
         Characteristic{GiikerStateService, "0000aadc-0000-1000-8000-00805f9b34fb"},
         false},
        {"GoCube",
         {GoCubeService},
         {{GoCubeService, "6e400003-b5a3-f393-e0a9-e50e24dcca9e"}},
         {GoCubeService, "6e400002-b5a3-f393-e0a9-e50e24dcca9e"},
         std::nullopt,
         false},
        {"MoYu32",
         {MoYu32Service},
         {{MoYu32Service, "0783b03e-7735-b5a0-1760-a305d2795cb1"}},
         {MoYu32Service, "0783b03e-7735-b5a0-1760-a305d2795cb2"},
         std::nullopt,
         true},
        {"QiYi",
         {QiYiService},
         {{QiYiService, "0000fff6-0000-1000-8000-00805f9b34fb"}},
         {QiYiService, "0000fff6-0000-1000-8000-00805f9b34fb"},
         std::nullopt,
         true},
    }};
    return profiles;
}

// Trailing NULs go as well as spaces, because a name padded to a fixed width would otherwise fail
// the exact length tests in MacFromName().
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// substr() clamps to the length of s, so a name shorter than the prefix compares unequal and does
// not throw.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::optional<int> Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

// The two address bytes some cubes print at the end of their name ("..._A388").
std::optional<std::array<std::uint8_t, 2>> TailBytes(std::string_view s) {
    if (s.size() < 4) return std::nullopt;
    std::array<std::uint8_t, 2> b{};
    for (int i = 0; i < 2; ++i) {
        const auto hi = Hex(s[s.size() - 4 + 2 * i]), lo = Hex(s[s.size() - 3 + 2 * i]);
        // Hex() takes both cases, but here lower case is refused: digits and A to F all sort below
        // 'a'. "A388" gives A3 and 88, "a388" gives nothing.
        if (!hi || !lo || (s[s.size() - 4 + 2 * i] >= 'a') || (s[s.size() - 3 + 2 * i] >= 'a')) return std::nullopt;
        b[i] = static_cast<std::uint8_t>(*hi * 16 + *lo);
    }
    return b;
}

}  // namespace

// There is no range check; the value must be one of the seven enumerators.
const Profile& ProfileOf(Family family) { return Profiles()[static_cast<std::size_t>(family)]; }

std::optional<Family> Recognize(std::string_view name, std::span<const std::string> services) {
    // A service only one family offers decides; QiYi's FFF0 is too common to count.
    for (const auto& s : services) {
        // The services come in the caller's spelling, so they are normalised before the
        // comparison. The first match in the caller's order wins, and the name is then not looked
        // at.
        const std::string u = detail::Uuid(s);
        if (u == GanGen2Service) return Family::GanGen2;
        if (u == GanGen3Service) return Family::GanGen3;
        if (u == GanGen4Service) return Family::GanGen4;
        if (u == GiikerStateService || u == GiikerCommandService) return Family::Giiker;
        if (u == GoCubeService) return Family::GoCube;
        if (u == MoYu32Service) return Family::MoYu32;
    }
    name = Trimmed(name);
    // Must come before the plain "GAN" test, which would match these names too and answer Gen2.
    if (StartsWith(name, "GANi4") || StartsWith(name, "GAN i4")) return Family::GanGen4;
    // Gen2 stands in for the remaining GAN names. No name leads to Gen3; only its service does.
    if (StartsWith(name, "GAN") || StartsWith(name, "MG") || StartsWith(name, "AiCube")) return Family::GanGen2;
    if (StartsWith(name, "Gi") || StartsWith(name, "Mi Smart Magic Cube") || StartsWith(name, "Hi-"))
        return Family::Giiker;
    if (StartsWith(name, "GoCube") || StartsWith(name, "Rubiks")) return Family::GoCube;
    // This prefix is shorter than the "WCU_MY32_" that MacFromName() asks for, so a cube can be
    // recognised here and still give no address by name.
    if (StartsWith(name, "WCU_MY3")) return Family::MoYu32;
    if (StartsWith(name, "QY-QYSC") || StartsWith(name, "XMD-TornadoV4-i")) return Family::QiYi;
    return std::nullopt;
}

std::optional<Mac> MacFromAdvertisement(Family family, std::uint16_t companyId, std::span<const std::uint8_t> data) {
    Mac mac{};
    switch (family) {
        case Family::GanGen2:
        case Family::GanGen3:
        case Family::GanGen4:
        {
            // Company ids 0x??01; the address is the last six of the first nine bytes, last byte first.
            if ((companyId & 0xFF) != 0x01 || data.size() < 6) return std::nullopt;
            // With nine or more bytes, mac[0] is data[8] and mac[5] is data[3]; anything after the
            // ninth is ignored. With exactly six, the range is data[5] down to data[0].
            const std::size_t end = std::min<std::size_t>(data.size(), 9);
            for (std::size_t k = 0; k < 6; ++k) mac[k] = data[end - 1 - k];
            return mac;
        }
        case Family::MoYu32:
            // The company id is the owner's account (0 when unbound); the address is the last six bytes, reversed.
            if (data.size() < 6) return std::nullopt;
            // Counts from the end, so bytes in front of the address do not matter, however many
            // there are.
            for (int k = 0; k < 6; ++k) mac[k] = data[data.size() - 1 - k];
            return mac;
        case Family::QiYi:
            if (companyId != 0x0504 || data.size() < 6) return std::nullopt;
            // Here the address is the first six bytes, reversed: mac[0] is data[5]. Later bytes
            // are ignored.
            for (int k = 0; k < 6; ++k) mac[k] = data[5 - k];
            return mac;
        // These two have needsMac false in their profiles, so MakeDecoder() works without an
        // address.
        case Family::Giiker:
        case Family::GoCube:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Mac> MacFromName(Family family, std::string_view name) {
    name = Trimmed(name);
    // Nine prefix characters and four hex digits make 13. "WCU_MY32_A388" gives CF:30:16:00:A3:88;
    // the first four bytes are fixed and only the last two come from the name.
    if (family == Family::MoYu32 && name.size() == 13 && StartsWith(name, "WCU_MY32_")) {
        if (const auto tail = TailBytes(name)) return Mac{0xCF, 0x30, 0x16, 0x00, (*tail)[0], (*tail)[1]};
    }
    if (family == Family::QiYi) {
        for (std::string_view prefix : {"QY-QYSC-", "XMD-TornadoV4-i-"}) {
            // Six characters follow the prefix: one that is not checked, a dash and four hex
            // digits. "QY-QYSC-S-A388" gives CC:A3:00:00:A3:88. The length test must stay ahead of
            // the index, which could otherwise run past a short name.
            if (StartsWith(name, prefix) && name.size() == prefix.size() + 6 && name[prefix.size() + 1] == '-')
                if (const auto tail = TailBytes(name)) return Mac{0xCC, 0xA3, 0x00, 0x00, (*tail)[0], (*tail)[1]};
        }
    }
    return std::nullopt;
}

std::optional<Mac> ParseMac(std::string_view text) {
    text = Trimmed(text);
    // Six pairs of digits and five separators make 17.
    if (text.size() != 17) return std::nullopt;
    Mac mac{};
    for (int i = 0; i < 6; ++i) {
        const auto hi = Hex(text[3 * i]), lo = Hex(text[3 * i + 1]);
        // The last pair has no separator: for i = 5 the index would be 17, one past the end, so i
        // < 5 is tested first. Colons and dashes may be mixed.
        if (!hi || !lo || (i < 5 && text[3 * i + 2] != ':' && text[3 * i + 2] != '-')) return std::nullopt;
        mac[i] = static_cast<std::uint8_t>(*hi * 16 + *lo);
    }
    return mac;
}

std::string FormatMac(const Mac& mac) {
    // Room for 17 characters and the closing NUL.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::unique_ptr<Decoder> MakeDecoder(Family family, std::optional<Mac> mac, std::string_view name) {
    // The branches below dereference mac without a test of their own. That holds only while the
    // GAN, MoYu32 and QiYi profiles keep needsMac true.
    if (ProfileOf(family).needsMac && !mac) return nullptr;
    switch (family) {
        case Family::GanGen2:
        case Family::GanGen3:
        case Family::GanGen4:
            // The name is trimmed as in Recognize(), so padding cannot make the two disagree about
            // an AiCube.
            return detail::MakeGanDecoder(family, *mac, StartsWith(Trimmed(name), "AiCube"));
        case Family::Giiker: return detail::MakeGiikerDecoder();
        case Family::GoCube: return detail::MakeGoCubeDecoder();
        case Family::MoYu32: return detail::MakeMoYu32Decoder(*mac);
        case Family::QiYi: return detail::MakeQiYiDecoder(*mac);
    }
    return nullptr;
}

}  // namespace smartcube
