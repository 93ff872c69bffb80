// Giiker i3, i3S, i3SE (and the Mi Smart cube): every notification is the whole state as
// pieces plus the last four turns; newer firmware masks it with a fixed table.
#include "core/smartcube/families.h"

#include <algorithm>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/protocol.h"

namespace smartcube::detail {
namespace {

constexpr std::string_view StateCharacteristic = "0000aadc-0000-1000-8000-00805f9b34fb";
constexpr std::string_view AnswerCharacteristic = "0000aaab-0000-1000-8000-00805f9b34fb";
constexpr std::string_view CommandCharacteristic = "0000aaac-0000-1000-8000-00805f9b34fb";

constexpr std::array<std::uint8_t, 36> MaskTable{176, 81,  104, 224, 86,  137, 237, 119, 38,  26,  193, 161,
                                                 210, 126, 150, 81,  93,  13,  236, 249, 89,  235, 88,  24,
                                                 113, 81,  214, 131, 130, 199, 2,   169, 39,  165, 171, 41};

// Giiker numbers its pieces in its own order: [piece][sticker] in facelet indices.
constexpr CornerMap GiikerCorners{{
    {26, 15, 29}, {20, 8, 9}, {18, 38, 6}, {24, 27, 44}, {51, 35, 17}, {45, 11, 2}, {47, 0, 36}, {53, 42, 33},
}};
constexpr EdgeMap GiikerEdges{{
    {25, 28}, {23, 12}, {19, 7}, {21, 41}, {32, 16}, {5, 10}, {3, 37}, {30, 43}, {52, 34}, {48, 14}, {46, 1}, {50, 39},
}};
// Twist as sent counts the other way round on every second corner.
constexpr std::array<int, 8> TwistSign{-1, 1, -1, 1, 1, -1, 1, -1};
constexpr std::string_view TurnFaces = "BDLURF";  // face code 1..6

struct State {
    std::string facelets;
    std::array<std::pair<char, int>, 4> recent{};  // newest first: face, amount 1 / 2 / 3 (= counter-clockwise)
};

std::optional<State> Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 20) return std::nullopt;
    std::array<std::uint8_t, 20> raw{};
    std::copy_n(bytes.begin(), 20, raw.begin());
    if (raw[18] == 0xA7) {
        const int k1 = raw[19] >> 4, k2 = raw[19] & 0xF;
        for (int i = 0; i < 18; ++i) raw[i] = static_cast<std::uint8_t>(raw[i] + MaskTable[i + k1] + MaskTable[i + k2]);
    }
    std::array<int, 40> nibble{};
    for (int i = 0; i < 20; ++i) {
        nibble[2 * i] = raw[i] >> 4;
        nibble[2 * i + 1] = raw[i] & 0xF;
    }
    std::array<int, 8> cp{}, co{};
    std::array<int, 12> ep{}, eo{};
    for (int i = 0; i < 8; ++i) {
        const int twist = nibble[8 + i];
        if (twist > 3) return std::nullopt;
        cp[i] = nibble[i] - 1;
        co[i] = ((3 + twist * TwistSign[i]) % 3 + 3) % 3;
    }
    for (int i = 0; i < 12; ++i) {
        ep[i] = nibble[16 + i] - 1;
        eo[i] = (nibble[28 + i / 4] >> (3 - i % 4)) & 1;
    }
    auto facelets = PiecesToFacelets(cp, co, ep, eo, GiikerCorners, GiikerEdges);
    if (!facelets) return std::nullopt;
    State s{*facelets, {}};
    for (int i = 0; i < 4; ++i) {
        const int face = nibble[32 + 2 * i], amount = nibble[33 + 2 * i];
        const bool known = face >= 1 && face <= 6 && (amount == 1 || amount == 2 || amount == 3 || amount == 9);
        s.recent[i] = known ? std::pair{TurnFaces[face - 1], amount == 9 ? 2 : amount} : std::pair{'?', 0};
    }
    return s;
}

std::string Apply(std::string facelets, std::pair<char, int> turn) {
    if (turn.second == 3) return TurnFacelets(std::move(facelets), turn.first, false);
    for (int i = 0; i < turn.second; ++i) facelets = TurnFacelets(std::move(facelets), turn.first, true);
    return facelets;
}

class GiikerDecoder final : public Decoder {
public:
    Family family() const override { return Family::Giiker; }

    Output feed(std::string_view characteristic, std::span<const std::uint8_t> bytes, double arrival) override {
        Output out;
        const std::string c = Uuid(characteristic);
        if (c == AnswerCharacteristic) {
            if (bytes.size() >= 2 && bytes[0] == 0xB5)
                out.events.push_back(BatteryEvent{std::min<int>(bytes[1], 100), arrival});
            return out;
        }
        if (c != StateCharacteristic) return out;
        const auto state = Parse(bytes);
        if (!state) return out;
        // No turn counter: the same state again is a repeat. The newest turns that lead from the
        // last state to this one are the turns made; the list holds four, so a lost frame or
        // three are bridged, and a state no such list reaches comes without turns (a resync).
        if (last_ && *last_ == state->facelets) return out;
        if (last_) {
            for (int n = 1; n <= 4; ++n) {
                std::string s = *last_;
                bool known = true;
                for (int i = n - 1; i >= 0 && known; --i) {
                    known = state->recent[i].second != 0;
                    if (known) s = Apply(std::move(s), state->recent[i]);
                }
                if (!known || s != state->facelets) continue;
                for (int i = n - 1; i >= 0; --i) {
                    const auto [face, amount] = state->recent[i];
                    for (int q = 0; q < (amount == 2 ? 2 : 1); ++q)
                        out.events.push_back(TurnEvent{face, amount != 3, std::nullopt, arrival});
                }
                break;
            }
        }
        last_ = state->facelets;
        out.events.push_back(FaceletsEvent{state->facelets, arrival});
        return out;
    }

    // The state arrives by reading the state characteristic; the transport reads it once.
    std::vector<Write> start() const override { return {*requestBattery()}; }
    std::optional<Write> requestState() const override { return std::nullopt; }
    std::optional<Write> requestBattery() const override { return MakeWrite(CommandCharacteristic, {0xB5}); }
    std::optional<Write> resetToSolved() const override { return std::nullopt; }

private:
    std::optional<std::string> last_;
};

}  // namespace

std::unique_ptr<Decoder> MakeGiikerDecoder() { return std::make_unique<GiikerDecoder>(); }

}  // namespace smartcube::detail
