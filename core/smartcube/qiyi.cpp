// QiYi smart cube and XMD Tornado V4 i: AES-128 (ECB) with one fixed key over frames
// 0xFE, length, opcode, ..., CRC-16/MODBUS; the cube wants every state frame acknowledged.
#include "core/smartcube/families.h"

#include <algorithm>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/protocol.h"

namespace smartcube::detail {
namespace {

// Decrypts and checks notifications, queues an acknowledgement, and turns the frame into turn,
// state and battery events. The path through feed() is ordered: length and CRC first, then the
// reply, then stickers, and only after those the stored stamp. That stamp decides which turns are
// new, so one decoder must see a cube's frames in sequence. Acknowledgements and the greeting both
// leave through message(), which frames, pads and encrypts them.
constexpr std::string_view CubeCharacteristic = "0000fff6-0000-1000-8000-00805f9b34fb";
constexpr Block QiYiKey{87, 177, 249, 171, 205, 90, 232, 167, 156, 185, 140, 231, 87, 140, 81, 8};

constexpr std::string_view StateLetters = "LRDUFB";  // sticker codes 0..5
// Turn codes 1..12: (code - 1) / 2 picks the face, even codes are clockwise.
constexpr std::string_view TurnFaces = "LRDUFB";

enum Opcode : std::uint8_t { Hello = 0x02, StateChange = 0x03 };

// Does no bounds check: the caller must have four bytes from `at`. The casts keep the top byte
// from being shifted as a signed int.
std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

class QiYiDecoder final : public Decoder {
public:
    explicit QiYiDecoder(const Mac& mac) : aes_(QiYiKey), mac_(mac) {}

    Family family() const override { return Family::QiYi; }

    Output feed(std::string_view characteristic, std::span<const std::uint8_t> bytes, double arrival) override {
        Output out;
        // At least one whole block is needed, which also makes the reads of plain[0] and plain[1]
        // valid.
        if (Uuid(characteristic) != CubeCharacteristic || bytes.empty() || bytes.size() % 16 != 0) return out;
        Bytes plain;
        for (std::size_t i = 0; i < bytes.size(); i += 16) {
            Block b;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), 16, b.begin());
            b = aes_.decrypt(b);
            plain.insert(plain.end(), b.begin(), b.end());
        }
        const std::size_t length = plain[1];
        if (plain[0] != 0xFE || length < 9 || length > plain.size()) return out;
        // Cuts the block padding off, so that plain.size() is the frame's own length in the bounds
        // checks below.
        plain.resize(length);
        if (Crc16Modbus(plain) != 0) return out;  // the CRC over the frame with its CRC is 0
        const std::uint8_t opcode = plain[2];
        // Stickers fill bytes 7 to 33, the turn is byte 34 and the battery byte 35, hence at least
        // 36.
        if ((opcode != Hello && opcode != StateChange) || plain.size() < 36) return out;

        // Echoes the opcode and the four stamp bytes. It is queued before the sticker and stamp
        // checks, so a repeated frame is acknowledged too.
        out.replies.push_back(message({plain.begin() + 2, plain.begin() + 7}));
        const std::uint32_t stamp = BigEndian(plain, 3);
        std::string facelets;
        for (int i = 0; i < 54; ++i) {
            // The low nibble comes first: 0x53 in byte 7 makes sticker 0 code 3, U, and sticker 1
            // code 5, B.
            const int code = (plain[7 + i / 2] >> (i % 2 * 4)) & 0xF;
            if (code >= 6) return out;
            facelets += StateLetters[code];
        }
        if (!LooksLikeFacelets(facelets)) return out;
        // A Hello frame skips the stamp test, so it can set lastStamp_ back to a smaller value.
        if (opcode == StateChange) {
            // A repeated or older frame changes nothing; one that follows a lost frame brings
            // the lost turns from its history (stamp, turn) records, newest first from byte 86.
            if (lastStamp_ && stamp <= *lastStamp_) return out;
            std::vector<std::pair<std::uint8_t, std::uint32_t>> todo{{plain[34], stamp}};
            // Without an earlier stamp nothing separates missed turns from old ones, so the
            // history is left alone. The records start at 86, 81 and so on down to 46.
            for (std::size_t k = 1; k < 10 && lastStamp_; ++k) {
                const std::size_t at = 91 - 5 * k;
                if (at + 5 > plain.size()) break;
                const std::uint32_t old = BigEndian(plain, at);
                if (old <= *lastStamp_) break;
                todo.emplace_back(plain[at + 4], old);
            }
            // The list is newest first; walking it backwards emits the turns in the order they
            // were made.
            for (auto it = todo.rbegin(); it != todo.rend(); ++it) {
                // Code 8 gives index 3, U clockwise; code 7 gives U counter-clockwise. Codes
                // outside 1 to 12 would index past TurnFaces.
                const int code = it->first;
                if (code < 1 || code > 12) continue;
                // The cube's clock runs at 1.6 ticks per millisecond.
                out.events.push_back(TurnEvent{TurnFaces[(code - 1) / 2], (code & 1) == 0,
                                               static_cast<std::int64_t>(it->second / 1.6), arrival});
            }
        }
        // Reached only by accepted frames. After a rejected one the old stamp stays, so the next
        // good frame can still fetch the missed turn from its history.
        lastStamp_ = stamp;
        out.events.push_back(FaceletsEvent{facelets, arrival});
        // The raw byte is compared, and the starting -1 matches no byte, so the first accepted
        // frame reports the battery.
        if (plain[35] != battery_) {
            battery_ = plain[35];
            out.events.push_back(BatteryEvent{std::min<int>(battery_, 100), arrival});
        }
        return out;
    }

    std::vector<Write> start() const override { return {hello()}; }
    // The cube answers the greeting with its state and battery.
    std::optional<Write> requestState() const override { return hello(); }
    std::optional<Write> requestBattery() const override { return hello(); }
    std::optional<Write> resetToSolved() const override { return std::nullopt; }

private:
    Write hello() const {
        // Eleven fixed bytes and the six address bytes, last first, make 17; message() turns them
        // into a 21-byte frame padded to 32.
        Bytes content{0x00, 0x6B, 0x01, 0x00, 0x00, 0x22, 0x06, 0x00, 0x02, 0x08, 0x00};
        for (int i = 5; i >= 0; --i) content.push_back(mac_[i]);
        return message(content);
    }

    Write message(const Bytes& content) const {
        // The length counts the marker, itself, the content and the two CRC bytes, but no padding.
        // It is one byte, so content may hold at most 251.
        Bytes m{0xFE, static_cast<std::uint8_t>(4 + content.size())};
        m.insert(m.end(), content.begin(), content.end());
        const std::uint16_t crc = Crc16Modbus(m);
        m.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        m.push_back(static_cast<std::uint8_t>(crc >> 8));
        // Rounds up to whole blocks: 9 bytes become 16, 21 become 32.
        m.resize((m.size() + 15) / 16 * 16, 0);
        Bytes sealed;
        for (std::size_t i = 0; i < m.size(); i += 16) {
            Block b;
            std::copy_n(m.begin() + static_cast<std::ptrdiff_t>(i), 16, b.begin());
            b = aes_.encrypt(b);
            sealed.insert(sealed.end(), b.begin(), b.end());
        }
        return MakeWrite(CubeCharacteristic, std::move(sealed));
    }

    Aes128 aes_;
    Mac mac_;
    std::optional<std::uint32_t> lastStamp_;
    int battery_ = -1;
};

}  // namespace

std::unique_ptr<Decoder> MakeQiYiDecoder(const Mac& mac) { return std::make_unique<QiYiDecoder>(mac); }

}  // namespace smartcube::detail
