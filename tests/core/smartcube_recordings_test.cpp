// Every recorded smart-cube session decodes to what the recording library saw, and every
// write it recorded is one our command builders make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/smartcube.h"
#include "core/smartcube_recordings.h"

namespace {

using namespace smartcube;

// Replays recorded sessions through a decoder and compares what comes out with the events the
// recorder logged. SetUp loads the file named by the test parameter, makes the decoder for its
// family and has Replay feed it the cube's messages in recorded order. Replay sorts the resulting
// events by kind, and the tests hold these lists against the recorder's events and traffic. The
// suite is instantiated once over the files in the data folder, so a new recording there is picked
// up without a change here.
struct Decoded {
    std::vector<TurnEvent> turns;
    std::vector<FaceletsEvent> facelets;
    std::vector<BatteryEvent> battery;
    std::vector<HardwareEvent> hardware;
    std::vector<GyroEvent> gyro;
    std::vector<Write> replies;
    // After how many turns each of our facelet reports came.
    std::vector<std::size_t> faceletsAfter;
};

Decoded Replay(Decoder& decoder, const recordings::Recording& r) {
    Decoded d;
    for (const auto& t : r.traffic) {
        // Only these two carry messages from the cube: writes go the other way, and discoveries
        // and markers hold no message to decode.
        if (t.op != "notify" && t.op != "read") continue;
        Output out = decoder.feed(t.characteristic, t.data, t.t);
        for (auto& e : out.events) {
            if (auto* turn = std::get_if<TurnEvent>(&e)) d.turns.push_back(*turn);
            if (auto* f = std::get_if<FaceletsEvent>(&e)) {
                d.facelets.push_back(*f);
                // Turns and reports land in separate lists, and this count ties them together
                // again: a report that came after three turns stores 3 and is later compared with
                // the state after three turns.
                d.faceletsAfter.push_back(d.turns.size());
            }
            if (auto* b = std::get_if<BatteryEvent>(&e)) d.battery.push_back(*b);
            if (auto* h = std::get_if<HardwareEvent>(&e)) d.hardware.push_back(*h);
            if (auto* g = std::get_if<GyroEvent>(&e)) d.gyro.push_back(*g);
        }
        // A recorded write may be an answer to something the cube sent, so the test of the writes
        // searches these too.
        for (auto& w : out.replies) d.replies.push_back(w);
    }
    return d;
}

// The parameter is a bare file name inside Folder(). gtest makes a new fixture for each test, so
// every test has its own decoder, already fed the whole session, and may go on calling it.
class Recorded : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        recording = recordings::Load(recordings::Folder() / GetParam());
        decoder = MakeDecoder(recording.family, recording.mac, recording.name);
        // Has to be fatal: Replay dereferences the decoder next. A fatal failure in SetUp also
        // makes gtest skip the test body.
        ASSERT_NE(decoder, nullptr);
        decoded = Replay(*decoder, recording);
    }
    // Gives the inner event objects in recorded order, without the outer time "t".
    std::vector<nlohmann::json> events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : recording.events)
            if (e["event"]["type"] == type) out.push_back(e["event"]);
        return out;
    }
    // The recorder shows orientation and hardware only from its "connected" mark on.
    template <class E>
    std::vector<E> afterConnecting(const std::vector<E>& all) const {
        // Stays 0 if there is no such mark, and with several marks the last one counts. An event
        // that arrives exactly at the mark is kept.
        double mark = 0;
        for (const auto& t : recording.traffic)
            if (t.op == "marker" && t.mark == "connected") mark = t.t;
        std::vector<E> out;
        for (const auto& e : all)
            if (e.arrival >= mark) out.push_back(e);
        return out;
    }
    recordings::Recording recording;
    std::unique_ptr<Decoder> decoder;
    Decoded decoded;
};

TEST_P(Recorded, NameGivesTheFamily) { EXPECT_EQ(Recognize(recording.name), recording.family); }

// The services and characteristics we use are the ones the cube had and the recorder used.
TEST_P(Recorded, ProfileIsWhatTheCubeOffers) {
    const Profile& profile = ProfileOf(recording.family);
    std::vector<std::string> services, characteristics;
    for (const auto& t : recording.traffic) {
        if (t.op == "discover-service") services.push_back(t.service);
        if (t.op == "discover-char") characteristics.push_back(t.characteristic);
    }
    // Compares character for character, so the profile must spell its UUIDs just as the recording
    // does.
    auto has = [](const std::vector<std::string>& list, std::string_view uuid) {
        return std::find(list.begin(), list.end(), uuid) != list.end();
    };
    for (auto s : profile.services) EXPECT_TRUE(has(services, s)) << s;
    for (const auto& c : profile.notify) EXPECT_TRUE(has(characteristics, c.uuid)) << c.uuid;
    EXPECT_TRUE(has(characteristics, profile.write.uuid));
    // The empty name leaves only the services to decide. For QiYi they are not enough, so no
    // family is expected there.
    EXPECT_EQ(Recognize("", services), recording.family == Family::QiYi ? std::nullopt : std::optional(recording.family));
    for (const auto& t : recording.traffic) {
        if (t.op == "write") {
            EXPECT_EQ(t.characteristic, profile.write.uuid);
        }
        if (t.op == "read") {
            // Fatal, because the next line dereferences readAtStart.
            ASSERT_TRUE(profile.readAtStart);
            EXPECT_EQ(t.characteristic, profile.readAtStart->uuid);
        }
    }
}

// MoYu32 and QiYi print the address's last bytes in their name: what we make of it is the
// address the recorder knew.
TEST_P(Recorded, AddressFromTheNameWhereTheFamilyPrintsIt) {
    const auto fromName = MacFromName(recording.family, recording.name);
    if (recording.family == Family::MoYu32 || recording.family == Family::QiYi) {
        EXPECT_EQ(fromName, recording.mac);
    } else {
        EXPECT_EQ(fromName, std::nullopt);
    }
    // Checked in both directions: a recording with an address for a family that needs none fails
    // as well as one that lacks a needed address.
    EXPECT_EQ(ProfileOf(recording.family).needsMac, recording.mac.has_value());
}

TEST_P(Recorded, TurnsAreTheRecordedMovesOneForOne) {
    const auto moves = events("MOVE");
    // Fatal, since the loop uses one index for both lists.
    ASSERT_EQ(decoded.turns.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i) + " " + moves[i]["move"].get<std::string>());
        // The recorded face is an index into this string: 0 is U, 2 is F, 5 is B. Direction 0 is
        // clockwise.
        EXPECT_EQ(decoded.turns[i].face, "URFDLB"[moves[i]["face"].get<int>()]);
        EXPECT_EQ(decoded.turns[i].clockwise, moves[i]["direction"].get<int>() == 0);
        // Without a recorded time only face and direction can be compared.
        if (moves[i]["cubeTimestamp"].is_null()) continue;
        ASSERT_TRUE(decoded.turns[i].cubeTime.has_value());
        // The recorder counts a cumulated clock from its own start; the steps between turns are the cube's.
        if (i > 0 && !moves[i - 1]["cubeTimestamp"].is_null()) {
            EXPECT_EQ(*decoded.turns[i].cubeTime - *decoded.turns[i - 1].cubeTime,
                      moves[i]["cubeTimestamp"].get<std::int64_t>() - moves[i - 1]["cubeTimestamp"].get<std::int64_t>());
        }
    }
}

// Our turns take each state the cube reports to the next, and every state the recorder
// shows is the one our turns reach at that point.
TEST_P(Recorded, TurnsLeadFromEachReportedStateToTheNext) {
    ASSERT_FALSE(decoded.facelets.empty());
    // The table below starts from the first report. Had two turns come before it, that state would
    // belong at after[2] and not at after[0], and every later index would be off by two.
    ASSERT_EQ(decoded.faceletsAfter.front(), 0u) << "the state comes before the first turn";
    // after[n] is the state once the first n turns are done. It has one entry more than there are
    // turns, so each count in faceletsAfter is a valid index.
    std::vector<std::string> after{decoded.facelets.front().facelets};
    for (const auto& t : decoded.turns) after.push_back(TurnFacelets(after.back(), t.face, t.clockwise));
    for (std::size_t i = 0; i < decoded.facelets.size(); ++i) {
        EXPECT_TRUE(LooksLikeFacelets(decoded.facelets[i].facelets));
        EXPECT_EQ(decoded.facelets[i].facelets, after[decoded.faceletsAfter[i]]) << "report " << i;
    }
    std::size_t seen = 0;
    for (const auto& e : recording.events) {
        const auto& ev = e["event"];
        if (ev["type"] == "MOVE") ++seen;
        if (ev["type"] == "FACELETS") {
            // seen counts the moves logged before this event; the min keeps the index inside the
            // table if the log holds more moves than we decoded.
            EXPECT_EQ(ev["facelets"].get<std::string>(), after[std::min(seen, decoded.turns.size())]);
        }
    }
}

TEST_P(Recorded, BatteryLevelsAsRecorded) {
    // Runs of the same level are folded on both sides, so 80 80 79 matches 80 79. What counts is
    // the sequence of levels, not how often each was reported.
    std::vector<int> ours, theirs;
    for (const auto& b : decoded.battery)
        if (ours.empty() || ours.back() != b.percent) ours.push_back(b.percent);
    for (const auto& e : events("BATTERY"))
        if (theirs.empty() || theirs.back() != e["batteryLevel"].get<int>()) theirs.push_back(e["batteryLevel"].get<int>());
    EXPECT_EQ(ours, theirs);
}

TEST_P(Recorded, HardwareAsTheCubeTellsIt) {
    const Family f = recording.family;
    if (f == Family::Giiker || f == Family::GoCube || f == Family::QiYi) {
        // These cubes send no hardware message; the recorder makes one from the name.
        EXPECT_TRUE(decoded.hardware.empty());
        return;
    }
    const auto hw = events("HARDWARE");
    const auto ours = afterConnecting(decoded.hardware);
    ASSERT_EQ(hw.size(), ours.size());
    for (std::size_t i = 0; i < hw.size(); ++i) {
        // A field the recording lacks reads as an empty string, so ours must be empty too.
        EXPECT_EQ(ours[i].name, hw[i].value("hardwareName", ""));
        EXPECT_EQ(ours[i].softwareVersion, hw[i].value("softwareVersion", ""));
        EXPECT_EQ(ours[i].hardwareVersion, hw[i].value("hardwareVersion", ""));
        EXPECT_EQ(ours[i].productDate, hw[i].value("productDate", ""));
    }
}

TEST_P(Recorded, GyroscopeAsRecorded) {
    const auto gyro = events("GYRO");
    const auto ours = afterConnecting(decoded.gyro);
    ASSERT_EQ(gyro.size(), ours.size());
    for (std::size_t i = 0; i < gyro.size(); ++i) {
        const auto& q = gyro[i]["quaternion"];
        // Compared component by component, so the sign matters: a quaternion with all four signs
        // flipped is the same rotation but would fail here.
        EXPECT_NEAR(ours[i].w, q["w"].get<double>(), 1e-9) << i;
        EXPECT_NEAR(ours[i].x, q["x"].get<double>(), 1e-9) << i;
        EXPECT_NEAR(ours[i].y, q["y"].get<double>(), 1e-9) << i;
        EXPECT_NEAR(ours[i].z, q["z"].get<double>(), 1e-9) << i;
    }
}

TEST_P(Recorded, EveryRecordedWriteIsOneOfOurs) {
    // Gathers what the decoder can send: its start sequence, the four commands, and the replies it
    // gave during the replay.
    std::vector<Write> ours = decoder->start();
    for (auto w : {decoder->requestState(), decoder->requestBattery(), decoder->requestHardware(), decoder->resetToSolved()})
        if (w) ours.push_back(*w);
    ours.insert(ours.end(), decoded.replies.begin(), decoded.replies.end());
    int writes = 0;
    for (const auto& t : recording.traffic) {
        if (t.op != "write") continue;
        ++writes;
        const Write recorded{t.characteristic, t.data};
        // Only membership is checked, not the order of the writes or how often one was sent.
        EXPECT_NE(std::find(ours.begin(), ours.end(), recorded), ours.end()) << "write at t=" << t.t;
    }
    // Without this a recording that holds no write would pass with nothing checked.
    EXPECT_GT(writes, 0);
}

// Called while gtest registers the suite, before any SetUp runs. It passes on names rather than
// paths, and SetUp puts the folder back in front.
std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& p : recordings::All()) names.push_back(p.filename().string());
    return names;
}

// Makes a test name by cutting the first 8 characters and the last 5, which are the ".json" that
// All insists on. A file name of 20 characters keeps the 7 at positions 8 to 14. The rest becomes
// '_' where it is no letter or digit, as gtest wants; names must still differ after that, because
// gtest refuses duplicates.
std::string Readable(const testing::TestParamInfo<std::string>& info) {
    std::string s = info.param.substr(8, info.param.size() - 8 - 5);
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Recordings, Recorded, testing::ValuesIn(Files()), Readable);

}  // namespace
