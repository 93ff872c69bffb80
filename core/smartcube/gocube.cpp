// GoCube and Rubik's Connected: framed messages "*", length, type, payload, byte sum, CR LF;
// no cipher. Turns come without a counter or the cube's clock.
#include "core/smartcube/families.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/protocol.h"

namespace smartcube::detail {
namespace {

constexpr std::string_view NotifyCharacteristic = "6e400003-b5a3-f393-e0a9-e50e24dcca9e";
constexpr std::string_view CommandCharacteristic = "6e400002-b5a3-f393-e0a9-e50e24dcca9e";

// The cube numbers its faces B F U D R L: [its face] the face's place in U R F D L B. The
// state message gives each face's centre, then its eight outer stickers clockwise from a
// corner that differs by face.
constexpr std::array<int, 6> FaceSlot{5, 2, 0, 3, 1, 4};
constexpr std::array<int, 8> RingPlaces{0, 1, 2, 5, 8, 7, 6, 3};
constexpr std::array<int, 6> RingStart{0, 0, 6, 2, 0, 0};

constexpr std::string_view Letters = "URFDLB";

std::optional<std::span<const std::uint8_t>> Payload(std::span<const std::uint8_t> b) {
    if (b.size() < 6 || b[0] != 0x2A || b[b.size() - 2] != 0x0D || b[b.size() - 1] != 0x0A) return std::nullopt;
    if (b[1] + 2u != b.size()) return std::nullopt;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 3 < b.size(); ++i) sum = static_cast<std::uint8_t>(sum + b[i]);
    if (sum != b[b.size() - 3]) return std::nullopt;
    return b.subspan(3, b.size() - 6);
}

// "x#y#z#w" in ASCII, any scale.
std::optional<std::array<double, 4>> Numbers(std::span<const std::uint8_t> p) {
    std::array<double, 4> v{};
    const char* at = reinterpret_cast<const char*>(p.data());
    const char* end = at + p.size();
    for (int i = 0; i < 4; ++i) {
        long n = 0;
        const auto [next, error] = std::from_chars(at, end, n);
        if (error != std::errc() || (i < 3 && (next == end || *next != '#')) || (i == 3 && next != end)) return std::nullopt;
        v[i] = static_cast<double>(n);
        at = next + 1;
    }
    return v;
}

class GoCubeDecoder final : public Decoder {
public:
    Family family() const override { return Family::GoCube; }

    Output feed(std::string_view characteristic, std::span<const std::uint8_t> bytes, double arrival) override {
        Output out;
        if (Uuid(characteristic) != NotifyCharacteristic) return out;
        const auto payload = Payload(bytes);
        if (!payload) return out;
        const auto p = *payload;
        switch (bytes[2]) {
            case 0x01:
                // Pairs of (turn, centre orientation); turn = face * 2 + 1 for counter-clockwise.
                for (std::size_t i = 0; i < p.size(); i += 2) {
                    const int face = p[i] >> 1;
                    if (face >= 6) continue;
                    out.events.push_back(TurnEvent{Letters[FaceSlot[face]], (p[i] & 1) == 0, std::nullopt, arrival});
                }
                break;
            case 0x02: {
                if (p.size() < 54) break;
                std::string f(54, ' ');
                for (int a = 0; a < 6; ++a) {
                    const int base = FaceSlot[a] * 9;
                    for (int i = 0; i < 9; ++i)
                        if (p[a * 9 + i] >= 6) return out;
                    f[base + 4] = Letters[FaceSlot[p[a * 9]]];
                    for (int i = 0; i < 8; ++i)
                        f[base + RingPlaces[(i + RingStart[a]) % 8]] = Letters[FaceSlot[p[a * 9 + i + 1]]];
                }
                if (LooksLikeFacelets(f)) out.events.push_back(FaceletsEvent{f, arrival});
                break;
            }
            case 0x03: {
                const auto q = Numbers(p);
                if (!q) break;
                const double n = std::sqrt((*q)[0] * (*q)[0] + (*q)[1] * (*q)[1] + (*q)[2] * (*q)[2] + (*q)[3] * (*q)[3]);
                if (n == 0) break;
                // The cube's axes are x = R, y = D, z = F; ours are x = R, y = B, z = U.
                out.events.push_back(GyroEvent{(*q)[3] / n, (*q)[0] / n, -(*q)[2] / n, -(*q)[1] / n, arrival});
                break;
            }
            case 0x05:
                if (!p.empty()) out.events.push_back(BatteryEvent{std::min<int>(p[0], 100), arrival});
                break;
            default:
                break;
        }
        return out;
    }

    // 0x38 first: the orientation reports follow it (the phone app's first write, too).
    std::vector<Write> start() const override {
        return {MakeWrite(CommandCharacteristic, {0x38}), *requestState(), *requestBattery()};
    }
    std::optional<Write> requestState() const override { return MakeWrite(CommandCharacteristic, {0x33}); }
    std::optional<Write> requestBattery() const override { return MakeWrite(CommandCharacteristic, {0x32}); }
    std::optional<Write> resetToSolved() const override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Decoder> MakeGoCubeDecoder() { return std::make_unique<GoCubeDecoder>(); }

}  // namespace smartcube::detail
