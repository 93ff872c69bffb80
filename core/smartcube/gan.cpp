// GAN Gen2, Gen3 and Gen4: the same salted AES cipher, three message layouts.
#include "core/smartcube/families.h"

#include <algorithm>

#include "core/smartcube/protocol.h"

namespace smartcube::detail {
namespace {

constexpr Block GanKey{0x01, 0x02, 0x42, 0x28, 0x31, 0x91, 0x16, 0x07, 0x20, 0x05, 0x18, 0x54, 0x42, 0x11, 0x12, 0x53};
constexpr Block GanIv{0x11, 0x03, 0x32, 0x28, 0x21, 0x01, 0x76, 0x27, 0x20, 0x95, 0x78, 0x14, 0x32, 0x12, 0x02, 0x43};
// MoYu's AI 2023 cube ("AiCube...") speaks Gen2 with keys of its own.
constexpr Block AiCubeKey{0x05, 0x12, 0x02, 0x45, 0x02, 0x01, 0x29, 0x56, 0x12, 0x78, 0x12, 0x76, 0x81, 0x01, 0x08, 0x03};
constexpr Block AiCubeIv{0x01, 0x44, 0x28, 0x06, 0x86, 0x21, 0x22, 0x28, 0x51, 0x05, 0x08, 0x31, 0x82, 0x02, 0x21, 0x06};

constexpr std::string_view Faces = "URFDLB";

// Gen3/Gen4 send the turned face as one bit of six, in this order of URFDLB.
constexpr std::array<std::uint32_t, 6> FaceBits{2, 32, 8, 1, 16, 4};

std::optional<int> FaceOfBit(std::uint32_t bit) {
    for (int f = 0; f < 6; ++f)
        if (FaceBits[f] == bit) return f;
    return std::nullopt;
}

// Sign and magnitude in 16 bits, full scale 0x7FFF.
double SignMagnitude(std::uint32_t v) { return ((v >> 15) ? -1.0 : 1.0) * static_cast<double>(v & 0x7FFF) / 0x7FFF; }

GyroEvent Quaternion(std::uint32_t w, std::uint32_t x, std::uint32_t y, std::uint32_t z, double arrival) {
    return GyroEvent{SignMagnitude(w), SignMagnitude(x), SignMagnitude(y), SignMagnitude(z), arrival};
}

// The eighth corner and twelfth edge are implied: permutations sum to 28 and 66, twists to 0 mod 3.
std::optional<std::string> Pieces(const Bits& m, std::size_t cpAt, std::size_t coAt, std::size_t epAt, std::size_t eoAt) {
    std::array<int, 8> cp{}, co{};
    std::array<int, 12> ep{}, eo{};
    int cps = 0, cos = 0, eps = 0, eos = 0;
    for (int i = 0; i < 7; ++i) {
        cp[i] = static_cast<int>(m.get(cpAt + 3 * i, 3));
        co[i] = static_cast<int>(m.get(coAt + 2 * i, 2));
        cps += cp[i];
        cos += co[i];
    }
    cp[7] = 28 - cps;
    co[7] = (3 - cos % 3) % 3;
    for (int i = 0; i < 11; ++i) {
        ep[i] = static_cast<int>(m.get(epAt + 4 * i, 4));
        eo[i] = static_cast<int>(m.get(eoAt + i, 1));
        eps += ep[i];
        eos += eo[i];
    }
    ep[11] = 66 - eps;
    eo[11] = (2 - eos % 2) % 2;
    return PiecesToFacelets(cp, co, ep, eo);
}

// The face codes of a move-history answer, for U R F D L B.
constexpr std::array<std::uint32_t, 6> HistoryFaceCodes{1, 5, 3, 0, 4, 2};

std::string Version(std::uint32_t major, std::uint32_t minor) { return std::to_string(major) + "." + std::to_string(minor); }

class GanDecoder : public Decoder {
public:
    GanDecoder(Family family, const Mac& mac, bool aiCube)
        : family_(family), cipher_(aiCube ? AiCubeKey : GanKey, aiCube ? AiCubeIv : GanIv, mac) {}

    Family family() const override { return family_; }

    Output feed(std::string_view characteristic, std::span<const std::uint8_t> bytes, double arrival) override {
        Output out;
        if (Uuid(characteristic) != ProfileOf(family_).notify.front().uuid || bytes.size() < 16) return out;
        const Bytes plain = cipher_.decrypt(Bytes(bytes.begin(), bytes.end()));
        decode(Bits(plain), plain, arrival, out);
        return out;
    }

    std::vector<Write> start() const override {
        std::vector<Write> writes;
        for (auto w : {requestState(), requestHardware(), requestBattery()})
            if (w) writes.push_back(*w);
        return writes;
    }

protected:
    virtual void decode(const Bits& m, const Bytes& plain, double arrival, Output& out) = 0;

    Write command(Bytes message) const { return MakeWrite(ProfileOf(family_).write.uuid, cipher_.encrypt(std::move(message))); }

    static Bytes Message(std::size_t size, std::initializer_list<std::uint8_t> head) {
        Bytes b(size, 0);
        std::copy(head.begin(), head.end(), b.begin());
        return b;
    }

    Family family_;
    SaltedCipher cipher_;
    int lastSerial_ = -1;
};

// Gen3 and Gen4 number each turn (mod 256) and send it once. A turn that is not ahead of
// the last one is a repeat. After a gap the newer turns are held back and the cube is
// asked for the ones missed; when the answer does not fill the gap before the next turn
// or state comes, the held turns go out as they are and the state shows the difference.
class GanNumberedDecoder : public GanDecoder {
public:
    using GanDecoder::GanDecoder;

protected:
    struct Numbered {
        std::uint32_t serial;
        TurnEvent turn;
    };

    std::uint32_t Ahead(std::uint32_t serial) const { return (serial - static_cast<std::uint32_t>(lastSerial_)) & 0xFF; }

    void numberedTurn(std::uint32_t serial, const TurnEvent& turn, Output& out) {
        if (lastSerial_ < 0) return;  // turns count only once the first state is known
        serial &= 0xFF;
        const std::uint32_t ahead = Ahead(serial);
        if (ahead == 0 || ahead > 128) return;
        if (!hold(serial, turn)) return;
        release(out);
        if (held_.empty()) {
            asked_ = false;
        } else if (!asked_) {
            askHistory(held_.front().serial, Ahead(held_.front().serial), out);
            asked_ = true;
        } else {
            releaseAll(out);
        }
    }

    // The answer to askHistory: numbered turns, newest first.
    void history(const std::vector<Numbered>& turns, Output& out) {
        if (held_.empty()) return;
        const std::uint32_t gap = Ahead(held_.front().serial);
        for (const auto& t : turns)
            if (Ahead(t.serial) >= 1 && Ahead(t.serial) < gap) hold(t.serial, t.turn);
        release(out);
        releaseAll(out);
    }

    void releaseAll(Output& out) {
        for (auto& h : held_) {
            out.events.push_back(h.turn);
            lastSerial_ = static_cast<int>(h.serial);
        }
        held_.clear();
        asked_ = false;
    }

    virtual Write historyRequest(std::uint32_t serial, std::uint32_t count) const = 0;

    // A history answer: from bit `at`, the start number, then 4 bits a turn (3 bits face code,
    // 1 bit direction), newest first, two turns a byte for `length` - 1 bytes.
    static std::vector<Numbered> HistoryTurns(const Bits& m, std::size_t at, std::uint32_t length, double arrival) {
        std::vector<Numbered> turns;
        if (length < 1) return turns;
        const std::uint32_t start = m.get(at, 8);
        for (std::uint32_t i = 0; i < (length - 1) * 2 && at + 8 + 4 * (i + 1) <= m.size(); ++i) {
            const std::uint32_t code = m.get(at + 8 + 4 * i, 3);
            const bool counter = m.get(at + 11 + 4 * i, 1) != 0;
            for (int f = 0; f < 6; ++f)
                if (HistoryFaceCodes[f] == code)
                    turns.push_back(Numbered{(start - i) & 0xFF, TurnEvent{Faces[f], !counter, std::nullopt, arrival}});
        }
        return turns;
    }

private:
    bool hold(std::uint32_t serial, const TurnEvent& turn) {
        auto at = held_.begin();
        while (at != held_.end() && Ahead(at->serial) < Ahead(serial)) ++at;
        if (at != held_.end() && at->serial == serial) return false;
        held_.insert(at, Numbered{serial, turn});
        return true;
    }

    void release(Output& out) {
        while (!held_.empty() && Ahead(held_.front().serial) == 1) {
            out.events.push_back(held_.front().turn);
            lastSerial_ = static_cast<int>(held_.front().serial);
            held_.erase(held_.begin());
        }
    }

    void askHistory(std::uint32_t head, std::uint32_t count, Output& out) const {
        // The cube answers from an odd number in pairs, and not across the wrap from 255 to 0.
        if (head % 2 == 0) head = (head - 1) & 0xFF;
        if (count % 2 == 1) ++count;
        count = std::min(count, head + 1);
        out.replies.push_back(historyRequest(head, count));
    }

    std::vector<Numbered> held_;
    bool asked_ = false;
};

class GanGen2Decoder final : public GanDecoder {
public:
    using GanDecoder::GanDecoder;


    std::optional<Write> requestState() const override { return command(Message(20, {0x04})); }
    std::optional<Write> requestBattery() const override { return command(Message(20, {0x09})); }
    std::optional<Write> requestHardware() const override { return command(Message(20, {0x05})); }
    std::optional<Write> resetToSolved() const override {
        return command(Message(20, {0x0A, 0x05, 0x39, 0x77, 0x00, 0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}));
    }

private:
    void decode(const Bits& m, const Bytes&, double arrival, Output& out) override {
        switch (m.get(0, 4)) {
            case 0x1:
                out.events.push_back(Quaternion(m.get(4, 16), m.get(20, 16), m.get(36, 16), m.get(52, 16), arrival));
                break;
            case 0x2: {
                if (lastSerial_ < 0) break;
                const std::uint32_t serial = m.get(4, 8);
                // The frame holds the last seven turns, newest first, so a lost frame or two costs
                // nothing; a number behind the last one is a late or repeated frame.
                const std::uint32_t ahead = (serial - static_cast<std::uint32_t>(lastSerial_)) & 0xFF;
                if (ahead > 128) break;
                const int missed = static_cast<int>(std::min<std::uint32_t>(ahead, 7));
                lastSerial_ = static_cast<int>(serial);
                for (int i = missed - 1; i >= 0; --i) {
                    const std::uint32_t face = m.get(12 + 5 * i, 4);
                    const bool counter = m.get(16 + 5 * i, 1) != 0;
                    std::int64_t elapsed = m.get(47 + 16 * i, 16);
                    // 0 means the cube's 16-bit counter ran over; the host's clock bridges it.
                    if (elapsed == 0) elapsed = static_cast<std::int64_t>(arrival - lastTurnArrival_);
                    cubeTime_ += elapsed;
                    if (face < 6) out.events.push_back(TurnEvent{Faces[face], !counter, cubeTime_, arrival});
                }
                if (missed > 0) lastTurnArrival_ = arrival;
                break;
            }
            case 0x4: {
                if (lastSerial_ < 0) lastSerial_ = static_cast<int>(m.get(4, 8));
                if (auto f = Pieces(m, 12, 33, 47, 91)) out.events.push_back(FaceletsEvent{*f, arrival});
                break;
            }
            case 0x5: {
                HardwareEvent h;
                h.hardwareVersion = Version(m.get(8, 8), m.get(16, 8));
                h.softwareVersion = Version(m.get(24, 8), m.get(32, 8));
                for (int i = 0; i < 8; ++i) {
                    const char c = static_cast<char>(m.get(40 + 8 * i, 8));
                    if (c) h.name += c;
                }
                h.gyroscope = m.get(104, 1) != 0;
                h.arrival = arrival;
                out.events.push_back(h);
                break;
            }
            case 0x9:
                out.events.push_back(BatteryEvent{static_cast<int>(std::min<std::uint32_t>(m.get(8, 8), 100)), arrival});
                break;
            default:
                break;
        }
    }

    std::int64_t cubeTime_ = 0;
    double lastTurnArrival_ = 0;
};

class GanGen3Decoder final : public GanNumberedDecoder {
public:
    using GanNumberedDecoder::GanNumberedDecoder;

    std::optional<Write> requestState() const override { return command(Message(16, {0x68, 0x01})); }
    std::optional<Write> requestBattery() const override { return command(Message(16, {0x68, 0x07})); }
    std::optional<Write> requestHardware() const override { return command(Message(16, {0x68, 0x04})); }
    Write historyRequest(std::uint32_t serial, std::uint32_t count) const override {
        return command(Message(16, {0x68, 0x03, static_cast<std::uint8_t>(serial), 0x00, static_cast<std::uint8_t>(count)}));
    }
    std::optional<Write> resetToSolved() const override {
        return command(Message(16, {0x68, 0x05, 0x05, 0x39, 0x77, 0x00, 0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}));
    }

private:
    void decode(const Bits& m, const Bytes&, double arrival, Output& out) override {
        if (m.get(0, 8) != 0x55 || m.get(16, 8) == 0) return;
        switch (m.get(8, 8)) {
            case 0x01: {
                const auto face = FaceOfBit(m.get(74, 6));
                const std::uint32_t direction = m.get(72, 2);
                if (!face || direction > 1) break;
                numberedTurn(m.little(56, 16), TurnEvent{Faces[*face], direction == 0, m.little(24, 32), arrival}, out);
                break;
            }
            case 0x06:
                history(HistoryTurns(m, 24, m.get(16, 8), arrival), out);
                break;
            case 0x02: {
                releaseAll(out);
                if (lastSerial_ < 0) lastSerial_ = static_cast<int>(m.little(24, 16) & 0xFF);
                if (auto f = Pieces(m, 40, 61, 77, 121)) out.events.push_back(FaceletsEvent{*f, arrival});
                break;
            }
            case 0x07: {
                HardwareEvent h;
                for (int i = 0; i < 5; ++i) {
                    const char c = static_cast<char>(m.get(32 + 8 * i, 8));
                    if (c) h.name += c;
                }
                h.softwareVersion = Version(m.get(72, 4), m.get(76, 4));
                h.hardwareVersion = Version(m.get(80, 4), m.get(84, 4));
                h.gyroscope = false;
                h.arrival = arrival;
                out.events.push_back(h);
                break;
            }
            case 0x10:
                out.events.push_back(BatteryEvent{static_cast<int>(std::min<std::uint32_t>(m.get(24, 8), 100)), arrival});
                break;
            default:
                break;
        }
    }
};

class GanGen4Decoder final : public GanNumberedDecoder {
public:
    using GanNumberedDecoder::GanNumberedDecoder;

    std::optional<Write> requestState() const override { return command(Message(20, {0xDD, 0x04, 0x00, 0xED})); }
    std::optional<Write> requestBattery() const override { return command(Message(20, {0xDD, 0x04, 0x00, 0xEF})); }
    std::optional<Write> requestHardware() const override { return command(Message(20, {0xDF, 0x03})); }
    Write historyRequest(std::uint32_t serial, std::uint32_t count) const override {
        return command(Message(20, {0xD1, 0x04, static_cast<std::uint8_t>(serial), 0x00, static_cast<std::uint8_t>(count)}));
    }
    std::optional<Write> resetToSolved() const override {
        return command(Message(20, {0xD2, 0x0D, 0x05, 0x39, 0x77, 0x00, 0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}));
    }

private:
    // The last two bytes of a 20-byte frame are CRC-16/CCITT-FALSE of the 18 before, low byte first.
    static bool Intact(const Bytes& plain) {
        if (plain.size() != 20) return false;
        const std::uint16_t crc = Crc16CcittFalse(std::span(plain).first(18));
        return plain[18] == (crc & 0xFF) && plain[19] == (crc >> 8);
    }

    void decode(const Bits& m, const Bytes& plain, double arrival, Output& out) override {
        if (!Intact(plain)) return;
        const std::uint32_t type = m.get(0, 8);
        const std::uint32_t length = m.get(8, 8);
        if (type == 0x01) {
            const auto face = FaceOfBit(m.get(66, 6));
            const std::uint32_t direction = m.get(64, 2);
            if (!face || direction > 1) return;
            numberedTurn(m.little(48, 16), TurnEvent{Faces[*face], direction == 0, m.little(16, 32), arrival}, out);
        } else if (type == 0xD1) {
            history(HistoryTurns(m, 16, length, arrival), out);
        } else if (type == 0xED) {
            releaseAll(out);
            if (lastSerial_ < 0) lastSerial_ = static_cast<int>(m.little(16, 16) & 0xFF);
            if (auto f = Pieces(m, 32, 53, 69, 113)) out.events.push_back(FaceletsEvent{*f, arrival});
        } else if (type >= 0xFA && type <= 0xFE) {
            hardwarePart(m, type, length, arrival, out);
        } else if (type == 0xEC) {
            out.events.push_back(Quaternion(m.get(16, 16), m.get(32, 16), m.get(48, 16), m.get(64, 16), arrival));
        } else if (type == 0xEF) {
            if (length < 1 || length > 17) return;
            out.events.push_back(
                BatteryEvent{static_cast<int>(std::min<std::uint32_t>(m.get(8 + 8 * length, 8), 100)), arrival});
        }
    }

    // The hardware answer comes in four frames: date, name, software and hardware version.
    void hardwarePart(const Bits& m, std::uint32_t type, std::uint32_t length, double arrival, Output& out) {
        auto two = [](std::uint32_t v) {
            std::string s = std::to_string(v);
            if (s.size() < 2) s.insert(s.begin(), '0');
            return s;
        };
        switch (type) {
            case 0xFA: {
                const std::uint32_t year = m.little(24, 16);
                hardware_.productDate = std::to_string(year) + "-" + two(m.get(40, 8)) + "-" + two(m.get(48, 8));
                parts_ |= 1;
                break;
            }
            case 0xFC:
                hardware_.name.clear();
                for (std::uint32_t i = 0; i + 1 < length && i < 15; ++i) {
                    const char c = static_cast<char>(m.get(24 + 8 * i, 8));
                    if (c) hardware_.name += c;
                }
                parts_ |= 2;
                break;
            case 0xFD:
                hardware_.softwareVersion = Version(m.get(24, 4), m.get(28, 4));
                parts_ |= 4;
                break;
            case 0xFE:
                hardware_.hardwareVersion = Version(m.get(24, 4), m.get(28, 4));
                parts_ |= 8;
                break;
            default:
                return;
        }
        if (parts_ == 15) {
            hardware_.arrival = arrival;
            out.events.push_back(hardware_);
            parts_ = 0;
        }
    }

    HardwareEvent hardware_;
    int parts_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> MakeGanDecoder(Family family, const Mac& mac, bool aiCube) {
    switch (family) {
        case Family::GanGen2: return std::make_unique<GanGen2Decoder>(family, mac, aiCube);
        case Family::GanGen3: return std::make_unique<GanGen3Decoder>(family, mac, false);
        default: return std::make_unique<GanGen4Decoder>(family, mac, false);
    }
}

}  // namespace smartcube::detail
