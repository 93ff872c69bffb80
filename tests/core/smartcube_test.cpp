// The smart-cube building blocks against values from outside: AES-128's published vector,
// sticker turns, where each family hides the address, recognition, and GAN Gen3 frames
// built from its published layout (no recording of one exists).
#include <gtest/gtest.h>

#include "core/smartcube/aes128.h"
#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/protocol.h"
#include "core/smartcube/smartcube.h"

namespace {

using namespace smartcube;

// Checks the building blocks one by one with fixed inputs and expected values, no recording
// needed. The cipher, sticker turns, address parsing and recognition are called directly. For GAN
// Gen3 the tests play the cube: Frame writes bit fields, the Gen3 helpers lay out one kind of
// message each, and the GanGen3 fixture encrypts them with the address its decoder was made for.
// The tracker and Gen3 tests run as sequences in which a step builds on the state left by those
// before it, so their lines cannot be reordered freely.
TEST(Aes128, Fips197AppendixC1) {
    Block key{}, plain{};
    // The key becomes 00 01 .. 0f and the plaintext 00 11 .. ff; 0x11 * 15 is 0xff, so the cast
    // loses nothing.
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<std::uint8_t>(i);
        plain[i] = static_cast<std::uint8_t>(0x11 * i);
    }
    const Block cipher{0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30, 0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
    const Aes128 aes(key);
    EXPECT_EQ(aes.encrypt(plain), cipher);
    EXPECT_EQ(aes.decrypt(cipher), plain);
}

// facelets holds 54 letters, nine for each face in the order U R F D L B. Other tests use the
// first three entries of kTurns by index, so new cases belong at the end.
struct TurnCase {
    const char* name;
    const char* turns;  // pairs: face, '+' clockwise / '-' counter-clockwise
    const char* facelets;
};
// Expected states as the cubes themselves report them (a Giiker after R, then U) and as
// gan-web-bluetooth documents F R.
constexpr TurnCase kTurns[]{
    {"R", "R+", "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB"},
    {"R U", "R+U+", "UUUUUUFFFUBBRRRRRRRRRFFDFFDDDBDDBDDBFFDLLLLLLLLLUBBUBB"},
    {"F R", "F+R+", "UUFUUFLLFUUURRRRRRFFRFFDFFDRRBDDBDDBLLDLLDLLDLBBUBBUBB"},
    {"R R'", "R+R-", "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"},
    {"(R U R' U') x6", "R+U+R-U-R+U+R-U-R+U+R-U-R+U+R-U-R+U+R-U-R+U+R-U-",
     "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"},
};

TEST(FaceletTurns, KnownStates) {
    for (const auto& c : kTurns) {
        std::string f(SolvedFacelets);
        // Each turn takes two characters, so turns must have an even length; otherwise the step
        // would jump over the terminating zero.
        for (const char* t = c.turns; *t; t += 2) f = TurnFacelets(f, t[0], t[1] == '+');
        EXPECT_EQ(f, c.facelets) << c.name;
    }
}

TEST(FaceletTurns, EveryFaceHasOrderFourAndMovesTwentyStickers) {
    for (char face : std::string_view("URFDLB")) {
        std::string labelled;
        // Gives all 54 stickers different characters. On a solved cube a sticker that lands on a
        // place of its own colour would look as if it had not moved.
        for (int i = 0; i < 54; ++i) labelled += static_cast<char>(' ' + i);
        const std::string once = TurnFacelets(labelled, face, true);
        int moved = 0;
        for (int i = 0; i < 54; ++i) moved += once[i] != labelled[i];
        // 8 stickers around the centre of the turned face and 3 on each of its four neighbours: 8
        // + 4 * 3 = 20. The centre stays where it is.
        EXPECT_EQ(moved, 20) << face;
        EXPECT_EQ(TurnFacelets(once, face, false), labelled) << face;
        std::string f = labelled;
        for (int i = 0; i < 4; ++i) f = TurnFacelets(f, face, true);
        EXPECT_EQ(f, labelled) << face;
    }
    // Input that cannot be turned comes back unchanged, be it a string of the wrong length or, as
    // in the next line, a letter that names no face.
    EXPECT_EQ(TurnFacelets("short", 'U', true), "short");
    EXPECT_EQ(TurnFacelets(std::string(SolvedFacelets), 'M', true), SolvedFacelets);
}

TEST(FaceletTurns, PiecesToFaceletsRefusesWhatNoCubeIs) {
    // Each bad array breaks one rule: twisted has a corner twist sum of 1, which is not a multiple
    // of 3; twice uses corner 0 two times and leaves out 1; high holds edge 12, past the last
    // number 11.
    const std::array<int, 8> cp{0, 1, 2, 3, 4, 5, 6, 7}, co{}, twisted{1, 0, 0, 0, 0, 0, 0, 0};
    const std::array<int, 8> twice{0, 0, 2, 3, 4, 5, 6, 7};
    const std::array<int, 12> ep{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, eo{}, high{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
    EXPECT_EQ(detail::PiecesToFacelets(cp, co, ep, eo), std::string(SolvedFacelets));
    EXPECT_FALSE(detail::PiecesToFacelets(cp, twisted, ep, eo));
    EXPECT_FALSE(detail::PiecesToFacelets(twice, co, ep, eo));
    EXPECT_FALSE(detail::PiecesToFacelets(cp, co, high, eo));
}

TEST(StateTracker, ReportedStateOffTheTurnsAsksForResync) {
    StateTracker t;
    // true means the report does not follow from what the tracker knows, false that the turns lead
    // to it. After R and U a solved report is off, so the tracker takes it as its new start. That
    // is why the last R and U lead to the state of "R U" from solved and not to four turns.
    EXPECT_TRUE(t.reported(SolvedFacelets)) << "nothing known yet";
    t.turn('R', true);
    EXPECT_FALSE(t.reported(kTurns[0].facelets));
    t.turn('U', true);
    EXPECT_TRUE(t.reported(SolvedFacelets)) << "the cube was reset";
    EXPECT_EQ(t.expected(), std::string(SolvedFacelets));
    t.turn('R', true);
    t.turn('U', true);
    EXPECT_FALSE(t.reported(kTurns[1].facelets));
}

TEST(LooksLikeFacelets, CountsAndCentres) {
    EXPECT_TRUE(LooksLikeFacelets(SolvedFacelets));
    EXPECT_TRUE(LooksLikeFacelets(kTurns[2].facelets));
    EXPECT_FALSE(LooksLikeFacelets("UUUU"));
    std::string swapped(SolvedFacelets);
    // Swaps the centres of U and R, at 4 and 9 + 4 = 13. Each letter still occurs nine times, so
    // only the check of the centres can refuse this.
    std::swap(swapped[4], swapped[13]);
    EXPECT_FALSE(LooksLikeFacelets(swapped));
    std::string many(SolvedFacelets);
    // The opposite case: the centres are right, but there are now ten R and eight U.
    many[0] = 'R';
    EXPECT_FALSE(LooksLikeFacelets(many));
}

// Where each family puts the address in its manufacturer data.
struct AdvertisementCase {
    const char* name;
    Family family;
    std::uint16_t company;
    // The bytes without the company number, which is passed separately; the positions in the case
    // names count from here.
    Bytes data;
    // Empty where no address may be found.
    std::optional<Mac> mac;
};

TEST(MacFromAdvertisement, WhereEachFamilyHidesIt) {
    // In the order it is written, AB:12:34:00:DE:EF. The data carries it backwards: bytes 3 to 8
    // of the first case are EF DE 00 34 12 AB.
    const Mac m{0xAB, 0x12, 0x34, 0x00, 0xDE, 0xEF};
    // The GAN cases differ in the high byte of the company number (0x23, 0x00, 0x01) while the low
    // byte stays 01; the one refused for its company has 02 there.
    const AdvertisementCase cases[]{
        {"GAN: bytes 3..8 reversed", Family::GanGen2, 0x2301, {9, 8, 7, 0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB, 5}, m},
        {"GAN Gen4 the same", Family::GanGen4, 0x0001, {0, 0, 0, 0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, m},
        {"GAN: other company", Family::GanGen2, 0x2302, {9, 8, 7, 0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, std::nullopt},
        {"GAN: six bytes are the address alone", Family::GanGen3, 0x0101, {0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, m},
        {"GAN: too short", Family::GanGen3, 0x0101, {0xDE, 0x00, 0x34, 0x12, 0xAB}, std::nullopt},
        {"MoYu32: last six reversed", Family::MoYu32, 0x0000, {1, 2, 0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, m},
        {"MoYu32: bound to an account", Family::MoYu32, 0x3412, {0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, m},
        {"QiYi: first six reversed", Family::QiYi, 0x0504, {0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB, 7, 7}, m},
        {"QiYi: other company", Family::QiYi, 0x0505, {0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, std::nullopt},
        {"Giiker needs none", Family::Giiker, 0x0504, {0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, std::nullopt},
        {"GoCube needs none", Family::GoCube, 0x0001, {0, 0, 0, 0xEF, 0xDE, 0x00, 0x34, 0x12, 0xAB}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MacFromAdvertisement(c.family, c.company, c.data), c.mac) << c.name;
}

TEST(MacFromName, MoYu32AndQiYiPrintTheLastTwoBytes) {
    // The name yields just the last two bytes, here A3 and 88. The four before them are fixed for
    // each family: CF:30:16:00 for MoYu32 and CC:A3:00:00 for QiYi, whose names may also end in
    // spaces.
    EXPECT_EQ(MacFromName(Family::MoYu32, "WCU_MY32_A388"), ParseMac("CF:30:16:00:A3:88"));
    EXPECT_EQ(MacFromName(Family::QiYi, "QY-QYSC-S-A0E6       "), ParseMac("CC:A3:00:00:A0:E6"));
    EXPECT_EQ(MacFromName(Family::QiYi, "XMD-TornadoV4-i-S-1F2B"), ParseMac("CC:A3:00:00:1F:2B"));
    // Lower-case digits, or three digits in place of four, give no address.
    EXPECT_EQ(MacFromName(Family::MoYu32, "WCU_MY32_a388"), std::nullopt);
    EXPECT_EQ(MacFromName(Family::MoYu32, "WCU_MY32_A38"), std::nullopt);
    EXPECT_EQ(MacFromName(Family::GanGen2, "GANicXXX"), std::nullopt);
}

TEST(Mac, ParseAndFormat) {
    EXPECT_EQ(FormatMac(*ParseMac("cc:a3:00:00:a0:e6")), "CC:A3:00:00:A0:E6");
    EXPECT_EQ(ParseMac("CC-A3-00-00-A0-E6"), ParseMac("CC:A3:00:00:A0:E6"));
    // In turn: nothing at all, five bytes, a last byte of one digit, a letter past F, and a
    // separator that is neither ':' nor '-'.
    for (const char* bad : {"", "CC:A3:00:00:A0", "CC:A3:00:00:A0:E", "CC:A3:00:00:A0:EG", "CC;A3:00:00:A0:E6"})
        EXPECT_EQ(ParseMac(bad), std::nullopt) << bad;
}

TEST(Recognize, ByServiceThenByName) {
    // Upper case and braces must not keep a service from being recognised.
    const std::vector<std::string> gen3{"{8653000A-43E6-47B7-9CB0-5FC21D4AE340}"};
    const std::vector<std::string> gen4{"00000010-0000-fff7-fff6-fff5fff4fff0"};
    const std::vector<std::string> fff0{"0000fff0-0000-1000-8000-00805f9b34fb"};
    // With services given, these settle the GAN generation; the calls without them have to tell it
    // from the name.
    EXPECT_EQ(Recognize("GAN356 i Carry 2", gen3), Family::GanGen3);
    EXPECT_EQ(Recognize("GAN12uiM", gen4), Family::GanGen4);
    EXPECT_EQ(Recognize("GANicXXX"), Family::GanGen2);
    EXPECT_EQ(Recognize("GANi4_A26E"), Family::GanGen4);
    EXPECT_EQ(Recognize("AiCube 2023"), Family::GanGen2);
    EXPECT_EQ(Recognize("Rubiks_1234"), Family::GoCube);
    EXPECT_EQ(Recognize("XMD-TornadoV4-i-S-1F2B"), Family::QiYi);
    EXPECT_EQ(Recognize("Mi Smart Magic Cube"), Family::Giiker);
    EXPECT_EQ(Recognize("Headphones", fff0), std::nullopt) << "FFF0 alone is no cube";
    EXPECT_EQ(Recognize(""), std::nullopt);
}

TEST(MakeDecoder, NoAddressNoDecoderWhereTheKeyNeedsIt) {
    for (Family f : AllFamilies) {
        const bool made = MakeDecoder(f) != nullptr;
        EXPECT_EQ(made, !ProfileOf(f).needsMac) << ProfileOf(f).displayName;
        // With an address every family gets a decoder, including those that need none.
        EXPECT_NE(MakeDecoder(f, Mac{}), nullptr);
    }
}

// The MoYu32 reset carries the state to take, laid out as the cube's own state report
// (faces F B U D L R, eight 3-bit codes each); a solved cube's report reads
// a3 000000 249249 492492 6db6db 924924 b6db6d and the move counter.
TEST(MoYu32, ResetToSolvedSendsTheSolvedStickers) {
    constexpr Block key{21, 119, 58, 92, 103, 14, 45, 31, 23, 103, 42, 19, 155, 103, 82, 87};
    constexpr Block iv{17, 35, 38, 37, 134, 42, 44, 59, 85, 6, 127, 49, 126, 103, 33, 87};
    // The address goes into the cipher, so the decoder and the check below must use the same one.
    const Mac mac{0xCF, 0x30, 0x16, 0x00, 0xA3, 0x88};
    const auto reset = MakeDecoder(Family::MoYu32, mac)->resetToSolved();
    ASSERT_TRUE(reset);
    // Each face repeats its own number eight times: F is 0, B is 1, and so on to R with 5. For B,
    // 001 eight times over reads 24 92 49. With the leading command byte and a last byte of 0
    // where a report has its move counter, that makes 1 + 6 * 3 + 1 = 20 bytes.
    const Bytes expected{0xA2, 0x00, 0x00, 0x00, 0x24, 0x92, 0x49, 0x49, 0x24, 0x92, 0x6D,
                         0xB6, 0xDB, 0x92, 0x49, 0x24, 0xB6, 0xDB, 0x6D, 0x00};
    EXPECT_EQ(detail::SaltedCipher(key, iv, mac).decrypt(reset->bytes), expected);
}

// ---- GAN Gen3, from the layout gan-web-bluetooth publishes.
constexpr Block GanKey{0x01, 0x02, 0x42, 0x28, 0x31, 0x91, 0x16, 0x07, 0x20, 0x05, 0x18, 0x54, 0x42, 0x11, 0x12, 0x53};
constexpr Block GanIv{0x11, 0x03, 0x32, 0x28, 0x21, 0x01, 0x76, 0x27, 0x20, 0x95, 0x78, 0x14, 0x32, 0x12, 0x02, 0x43};
constexpr std::string_view Gen3State = "8653000b-43e6-47b7-9cb0-5fc21d4ae340";

// A message of zero bytes into which fields are written by bit position, bit 0 being the top bit
// of byte 0. put sets bits and never clears any, so a field can be written only once.
class Frame {
public:
    explicit Frame(std::size_t size = 20) : bytes_(size, 0) {}
    // Writes the highest bit first: put(74, 6, 32) sets bit 74 alone, which is 0x20 in byte 9.
    // Bits of value above count are dropped.
    Frame& put(std::size_t bit, int count, std::uint32_t value) {
        for (int i = 0; i < count; ++i)
            if ((value >> (count - 1 - i)) & 1) bytes_[(bit + i) / 8] |= static_cast<std::uint8_t>(0x80 >> ((bit + i) % 8));
        return *this;
    }
    // Writes whole bytes, lowest first: serial 11 at bit 24 becomes 0B 00 in bytes 3 and 4. count
    // has to be a multiple of 8.
    Frame& little(std::size_t bit, int count, std::uint32_t value) {
        for (int i = 0; i < count / 8; ++i) put(bit + 8 * i, 8, (value >> (8 * i)) & 0xFF);
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// The three bytes in front of every Gen3 message here; its fields start at bit 24. put returns a
// reference to the temporary Frame, so the result is moved out before that temporary ends.
Frame Gen3Header(std::uint8_t type, std::uint8_t length) { return std::move(Frame().put(0, 8, 0x55).put(8, 8, type).put(16, 8, length)); }

Frame Gen3Pieces(std::uint16_t serial, std::array<int, 8> cp, std::array<int, 8> co, std::array<int, 12> ep,
                 std::array<int, 12> eo) {
    Frame f = Gen3Header(0x02, 0x0E);
    f.little(24, 16, serial);
    // The last corner and the last edge are not sent; the decoder has to work them out. The
    // missing number gives the piece and the sums give its orientation. In the F R state used
    // below, the seven twists sent add up to 7, so the eighth must be 2 to reach 9, a multiple of
    // 3; edge flips must add up to an even number.
    for (int i = 0; i < 7; ++i) f.put(40 + 3 * i, 3, cp[i]).put(61 + 2 * i, 2, co[i]);
    for (int i = 0; i < 11; ++i) f.put(77 + 4 * i, 4, ep[i]).put(121 + i, 1, eo[i]);
    return f;
}

// faceBit is one bit of six, not a face index: the tests use 1 for D, 2 for U, 4 for B and 32 for
// R. Direction 0 is clockwise and 1 counter-clockwise.
Frame Gen3Turn(std::uint16_t serial, std::uint32_t cubeTime, std::uint32_t faceBit, int direction) {
    Frame f = Gen3Header(0x01, 0x09);
    f.little(24, 32, cubeTime).little(56, 16, serial).put(72, 2, direction).put(74, 6, faceBit);
    return f;
}

class GanGen3 : public testing::Test {
protected:
    Output feed(const Frame& f) { return decoder->feed(Gen3State, cipher.encrypt(f.bytes()), 0); }
    // Must stay ahead of cipher and decoder: members are initialised in the order they are
    // declared, and both are made from it.
    const Mac mac{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    detail::SaltedCipher cipher{GanKey, GanIv, mac};
    std::unique_ptr<Decoder> decoder = MakeDecoder(Family::GanGen3, mac);
};

TEST_F(GanGen3, CommandsAreTheLayoutsEncrypted) {
    // Checks where the command goes and decrypts it, so that the comparisons below can be made on
    // the plain layout.
    auto plain = [&](const std::optional<Write>& w) {
        EXPECT_TRUE(w);
        EXPECT_EQ(w->characteristic, "8653000c-43e6-47b7-9cb0-5fc21d4ae340");
        return cipher.decrypt(w->bytes);
    };
    // A command is one cipher block of 16 bytes: 0x68, then 1 for state, 7 for battery or 5 for
    // reset.
    Bytes state(16, 0), battery(16, 0), reset{0x68, 0x05, 0x05, 0x39, 0x77, 0x00, 0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0, 0, 0};
    state[0] = battery[0] = 0x68;
    state[1] = 0x01;
    battery[1] = 0x07;
    EXPECT_EQ(plain(decoder->requestState()), state);
    EXPECT_EQ(plain(decoder->requestBattery()), battery);
    EXPECT_EQ(plain(decoder->resetToSolved()), reset);
}

TEST_F(GanGen3, StateTurnsAndBattery) {
    // Every piece in its own place with no twist or flip: the solved cube.
    const std::array<int, 8> cp{0, 1, 2, 3, 4, 5, 6, 7}, co{};
    const std::array<int, 12> ep{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, eo{};
    EXPECT_TRUE(feed(Gen3Turn(9, 1000, 32, 0)).events.empty()) << "no turn before the first state";
    auto out = feed(Gen3Pieces(10, cp, co, ep, eo));
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(std::get<FaceletsEvent>(out.events[0]).facelets, SolvedFacelets);

    std::vector<TurnEvent> turns;
    // The repeat of 12 is dropped by its number. 64 does not fit into six bits, so that frame
    // names no face, and the one after it has direction 2. Neither uses up number 13, so the
    // proper turn 13 that follows still counts.
    for (const Frame& f : {Gen3Turn(11, 5000, 32, 0), Gen3Turn(12, 5150, 2, 1), Gen3Turn(12, 5150, 2, 1),
                           Gen3Turn(13, 5300, 64, 0), Gen3Turn(13, 5300, 4, 2), Gen3Turn(13, 5400, 4, 1)})
        for (auto& e : feed(f).events) turns.push_back(std::get<TurnEvent>(e));
    ASSERT_EQ(turns.size(), 3u) << "a repeat and two unknown codes dropped";
    EXPECT_EQ(turns[0].face, 'R');
    EXPECT_TRUE(turns[0].clockwise);
    EXPECT_EQ(turns[0].cubeTime, 5000);
    EXPECT_EQ(turns[1].face, 'U');
    EXPECT_FALSE(turns[1].clockwise);
    EXPECT_EQ(turns[2].face, 'B');
    EXPECT_EQ(turns[2].cubeTime, 5400);

    // F R as gan-web-bluetooth documents its pieces.
    out = feed(Gen3Pieces(13, {0, 5, 2, 1, 7, 4, 6, 3}, {1, 2, 0, 2, 1, 1, 0, 2}, {1, 9, 2, 3, 11, 8, 6, 7, 4, 5, 10, 0},
                          {1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}));
    // R, U' and B do not lead to this state, yet it must be reported as the cube gives it.
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(std::get<FaceletsEvent>(out.events[0]).facelets, kTurns[2].facelets);

    out = feed(Gen3Header(0x10, 0x02).put(24, 8, 77));
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(std::get<BatteryEvent>(out.events[0]).percent, 77);
    EXPECT_TRUE(feed(Gen3Header(0x10, 0x00).put(24, 8, 77)).events.empty()) << "length 0 is no message";
    EXPECT_TRUE(decoder->feed(Gen3State, Bytes(12, 0x55), 0).events.empty()) << "shorter than a block";
    out = decoder->feed("{8653000B-43E6-47B7-9CB0-5FC21D4AE340}", cipher.encrypt(Gen3Header(0x10, 0x02).put(24, 8, 55).bytes()), 0);
    ASSERT_EQ(out.events.size(), 1u) << "the characteristic as Qt writes it";
    EXPECT_EQ(std::get<BatteryEvent>(out.events[0]).percent, 55);
}

Frame Gen3History(std::uint8_t start, std::initializer_list<std::pair<std::uint32_t, int>> turns) {
    // After one byte for the start number, two turns share each byte: four turns give a length of
    // 1 + (4 + 1) / 2 = 3.
    Frame f = Gen3Header(0x06, static_cast<std::uint8_t>(1 + (turns.size() + 1) / 2));
    f.put(24, 8, start);
    std::size_t i = 0;
    for (auto [code, direction] : turns) {
        // Three bits for the face and one for the direction. The face is a plain number here,
        // unlike the single bit in a turn frame: R is 5, not 32.
        f.put(32 + 4 * i, 3, code).put(35 + 4 * i, 1, direction);
        ++i;
    }
    return f;
}

// Joins the turns of one output into text such as "L' F U ", with a space after each, and passes
// over other events.
std::string Turns(const Output& out) {
    std::string s;
    for (const auto& e : out.events)
        if (const auto* t = std::get_if<TurnEvent>(&e)) s += std::string(1, t->face) + (t->clockwise ? " " : "' ");
    return s;
}

TEST_F(GanGen3, GapHoldsTurnsAndAsksForTheMissedOnes) {
    const std::array<int, 8> cp{0, 1, 2, 3, 4, 5, 6, 7}, co{};
    const std::array<int, 12> ep{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, eo{};
    feed(Gen3Pieces(10, cp, co, ep, eo));
    EXPECT_EQ(Turns(feed(Gen3Turn(11, 100, 32, 0))), "R ");
    // The last number was 11, so this turn cannot go out yet: it is held, and the decoder asks for
    // the gap.
    auto out = feed(Gen3Turn(14, 400, 2, 0));  // 12 and 13 lost
    EXPECT_EQ(Turns(out), "");
    ASSERT_EQ(out.replies.size(), 1u);
    Bytes ask(16, 0);
    // Asks for four turns counted back from 13, that is 13, 12, 11 and 10, though only 12 and 13
    // are missing.
    ask[0] = 0x68, ask[1] = 0x03, ask[2] = 13, ask[4] = 4;  // from an odd number, an even count
    EXPECT_EQ(cipher.decrypt(out.replies[0].bytes), ask);
    // Newest first from 13: F, L', R, and one before.
    out = feed(Gen3History(13, {{3, 0}, {4, 1}, {5, 0}, {0, 0}}));
    // Read backwards from 13, the answer says 13 is F, 12 is L' and 11 is R. 11 and 10 are already
    // accounted for and must not come out twice, so 12 and 13 follow in the order they were made,
    // then the held 14, U.
    EXPECT_EQ(Turns(out), "L' F U ");

    // No answer before the next turn: the held turn goes out, the gap stays for the state to show.
    EXPECT_EQ(Turns(feed(Gen3Turn(17, 700, 4, 0))), "");
    // 17 was held because 15 and 16 are missing; 18 ends the wait, and both go out in order.
    EXPECT_EQ(Turns(feed(Gen3Turn(18, 800, 4, 1))), "B B' ");
    EXPECT_EQ(Turns(feed(Gen3Turn(17, 700, 4, 0))), "") << "an old number";
    // A state frame releases what is held before it reports.
    feed(Gen3Turn(21, 900, 1, 0));
    out = feed(Gen3Pieces(21, cp, co, ep, eo));
    // 19 and 20 are missing, so D was held. It has to come out ahead of the state with the same
    // number 21, or it would look like a turn made after that state.
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_EQ(std::get<TurnEvent>(out.events[0]).face, 'D');
    EXPECT_TRUE(std::holds_alternative<FaceletsEvent>(out.events[1]));
}

}  // namespace
