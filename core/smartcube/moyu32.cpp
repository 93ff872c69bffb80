// MoYu WCU MY32/MY33 ("AI" cubes): GAN's salted cipher with MoYu's keys; turns carry a counter
// and the time since the turn before.
#include "core/smartcube/families.h"

#include <algorithm>
#include <cmath>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/protocol.h"

namespace smartcube::detail {
namespace {

constexpr std::string_view NotifyCharacteristic = "0783b03e-7735-b5a0-1760-a305d2795cb1";
constexpr std::string_view CommandCharacteristic = "0783b03e-7735-b5a0-1760-a305d2795cb2";

constexpr Block MoYuKey{21, 119, 58, 92, 103, 14, 45, 31, 23, 103, 42, 19, 155, 103, 82, 87};
constexpr Block MoYuIv{17, 35, 38, 37, 134, 42, 44, 59, 85, 6, 127, 49, 126, 103, 33, 87};

// The cube's face order is F B U D L R, in the state as in the turns.
constexpr std::string_view CubeFaces = "FBUDLR";
constexpr std::array<int, 6> StateOrder{2, 5, 0, 3, 4, 1};  // URFDLB -> the cube's face index

enum Opcode : std::uint8_t {
    Info = 0xA1,
    Reset = 0xA2,
    Status = 0xA3,
    Power = 0xA4,
    Turns = 0xA5,
    Orientation = 0xAB,
    GyroSwitch = 0xAC,
};

class MoYu32Decoder final : public Decoder {
public:
    explicit MoYu32Decoder(const Mac& mac) : cipher_(MoYuKey, MoYuIv, mac) {}

    Family family() const override { return Family::MoYu32; }

    Output feed(std::string_view characteristic, std::span<const std::uint8_t> bytes, double arrival) override {
        Output out;
        if (Uuid(characteristic) != NotifyCharacteristic || bytes.size() != 20) return out;
        const Bytes plain = cipher_.decrypt(Bytes(bytes.begin(), bytes.end()));
        const Bits m(plain);
        switch (plain[0]) {
            case Info: {
                // Published decoders call bytes 9-10 the hardware and 11-12 the software version;
                // the recorder (and so our test data) has them the other way round. We follow it.
                HardwareEvent h;
                for (int i = 1; i <= 8; ++i)
                    if (plain[i]) h.name += static_cast<char>(plain[i]);
                h.softwareVersion = std::to_string(plain[9]) + "." + std::to_string(plain[10]);
                h.hardwareVersion = std::to_string(plain[11]) + "." + std::to_string(plain[12]);
                h.arrival = arrival;
                out.events.push_back(h);
                break;
            }
            case Status: {
                // 6 faces x 8 stickers x 3 bits in the cube's face order, centres left out.
                std::string f;
                for (int face : StateOrder) {
                    for (int j = 0; j < 8; ++j) {
                        const std::uint32_t v = m.get(8 + 24 * face + 3 * j, 3);
                        if (v >= 6) return out;
                        f += CubeFaces[v];
                        if (j == 3) f += CubeFaces[face];
                    }
                }
                if (!LooksLikeFacelets(f)) return out;
                counter_ = static_cast<int>(plain[19]);
                out.events.push_back(FaceletsEvent{f, arrival});
                break;
            }
            case Power:
                out.events.push_back(BatteryEvent{std::min<int>(plain[1], 100), arrival});
                break;
            case Turns:
                turns(m, plain, arrival, out);
                break;
            case Orientation: {
                // w, x, y, z as signed 32-bit little-endian fixed point with 30 fraction bits.
                std::array<double, 4> q{};
                double norm = 0;
                for (int i = 0; i < 4; ++i) {
                    const auto raw = static_cast<std::int32_t>(m.little(8 + 32 * i, 32));
                    q[i] = raw / 1073741824.0;
                    norm += q[i] * q[i];
                }
                norm = std::sqrt(norm);
                if (norm < 0.5 || norm > 2) break;  // no rotation is that far from unit length
                out.events.push_back(GyroEvent{q[0] / norm, q[1] / norm, q[2] / norm, q[3] / norm, arrival});
                break;
            }
            default:
                break;
        }
        return out;
    }

    std::vector<Write> start() const override {
        return {*requestHardware(), *requestState(), *requestBattery(), command({GyroSwitch, 0x00, 0x01})};
    }
    std::optional<Write> requestState() const override { return command({Status}); }
    std::optional<Write> requestBattery() const override { return command({Power}); }
    std::optional<Write> requestHardware() const override { return command({Info}); }
    // The cube takes the state to assume: 48 sticker codes in its face order, each face its own code.
    std::optional<Write> resetToSolved() const override {
        Bytes b(20, 0);
        b[0] = Reset;
        for (int face = 0; face < 6; ++face)
            for (int j = 0; j < 8; ++j) {
                const int at = 8 + 24 * face + 3 * j;
                for (int k = 0; k < 3; ++k)
                    if ((face >> (2 - k)) & 1) b[(at + k) / 8] |= static_cast<std::uint8_t>(0x80 >> ((at + k) % 8));
            }
        return MakeWrite(CommandCharacteristic, cipher_.encrypt(std::move(b)));
    }

private:
    // Five turns, newest first, 5 bits each from bit 96; the milliseconds since the turn before
    // each in 16 bits from bit 8; the counter in byte 11. The cube sends each frame twice.
    void turns(const Bits& m, const Bytes& plain, double arrival, Output& out) {
        const int counter = plain[11];
        if (counter_ < 0 || counter == counter_) return;
        std::array<std::uint32_t, 5> code{};
        for (int i = 0; i < 5; ++i) {
            code[i] = m.get(96 + 5 * i, 5);
            if (code[i] >= 12) return;
        }
        const int ahead = (counter - counter_) & 0xFF;
        if (ahead > 128) return;  // a late frame
        const int fresh = std::min(ahead, 5);
        counter_ = counter;
        for (int i = fresh - 1; i >= 0; --i) {
            cubeTime_ += m.get(8 + 16 * i, 16);
            out.events.push_back(TurnEvent{CubeFaces[code[i] >> 1], (code[i] & 1) == 0, cubeTime_, arrival});
        }
    }

    Write command(std::initializer_list<std::uint8_t> head) const {
        Bytes b(20, 0);
        std::copy(head.begin(), head.end(), b.begin());
        return MakeWrite(CommandCharacteristic, cipher_.encrypt(std::move(b)));
    }

    SaltedCipher cipher_;
    int counter_ = -1;
    std::int64_t cubeTime_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> MakeMoYu32Decoder(const Mac& mac) { return std::make_unique<MoYu32Decoder>(mac); }

}  // namespace smartcube::detail
