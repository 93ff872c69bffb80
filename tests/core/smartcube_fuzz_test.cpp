// Hostile notifications: repeats, lost frames, random bytes, truncations and bit flips of
// the recorded ones. None may crash; where the family has a checksum none may yield a turn;
// a lost frame is bridged where the cube repeats its last turns, and shows as a state off
// the turns (a resync) where it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/smartcube.h"
#include "core/smartcube_recordings.h"

namespace {

using namespace smartcube;
using recordings::Recording;

std::vector<const recordings::Traffic*> Notifications(const Recording& r) {
    std::vector<const recordings::Traffic*> n;
    for (const auto& t : r.traffic)
        if (t.op == "notify" || t.op == "read") n.push_back(&t);
    return n;
}

std::string Turns(const std::vector<Event>& events) {
    std::string s;
    for (const auto& e : events)
        if (const auto* t = std::get_if<TurnEvent>(&e)) s += std::string(1, t->face) + (t->clockwise ? "" : "'") + " ";
    return s;
}

std::string RecordedTurns(const Recording& r) {
    std::string s;
    for (const auto& e : r.events)
        if (e["event"]["type"] == "MOVE") s += e["event"]["move"].get<std::string>() + " ";
    return s;
}

struct Replay {
    std::vector<Event> events;
    bool resync = false;  // a reported state was not the one the turns led to
};

// Feeds the notifications `keep` lets through, each `times` times, in the order `order` gives
// (by default as recorded).
template <class Keep>
Replay Play(const Recording& r, Keep keep, int times = 1, std::vector<std::size_t> order = {}) {
    auto decoder = MakeDecoder(r.family, r.mac, r.name);
    Replay out;
    StateTracker tracker;
    bool first = true;
    const auto notes = Notifications(r);
    if (order.empty())
        for (std::size_t i = 0; i < notes.size(); ++i) order.push_back(i);
    for (std::size_t i : order) {
        if (!keep(i)) continue;
        for (int k = 0; k < times; ++k)
            for (auto& e : decoder->feed(notes[i]->characteristic, notes[i]->data, notes[i]->t).events) {
                if (const auto* t = std::get_if<TurnEvent>(&e)) tracker.turn(t->face, t->clockwise);
                if (const auto* f = std::get_if<FaceletsEvent>(&e)) {
                    const bool differs = tracker.reported(f->facelets);
                    if (!first && differs) out.resync = true;
                    first = false;
                }
                out.events.push_back(e);
            }
    }
    return out;
}

// The notifications that bring the turns `which` (counted from 0).
std::set<std::size_t> FramesOfTurns(const Recording& r, std::set<std::size_t> which) {
    auto decoder = MakeDecoder(r.family, r.mac, r.name);
    const auto notes = Notifications(r);
    std::set<std::size_t> frames;
    std::size_t turns = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto before = turns;
        for (auto& e : decoder->feed(notes[i]->characteristic, notes[i]->data, notes[i]->t).events) turns += std::holds_alternative<TurnEvent>(e);
        for (std::size_t w : which)
            if (w >= before && w < turns) frames.insert(i);
    }
    // A cube that sends each frame twice: drop the copies as well.
    std::set<std::size_t> all = frames;
    for (std::size_t f : frames)
        for (std::size_t j = f + 1; j < notes.size() && j < f + 4; ++j)
            if (notes[j]->data == notes[f]->data) all.insert(j);
    return all;
}

bool HasChecksum(Family f) { return f == Family::GanGen4 || f == Family::GoCube || f == Family::QiYi; }
bool RepeatsLastTurns(Family f) { return f == Family::GanGen2 || f == Family::Giiker || f == Family::MoYu32 || f == Family::QiYi; }

class Hostile : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { recording = recordings::Load(recordings::Folder() / GetParam()); }
    Recording recording;
};

TEST_P(Hostile, RepeatedFramesAddNoTurns) {
    if (recording.family == Family::GoCube) GTEST_SKIP() << "GoCube turns carry no counter to tell a repeat by";
    EXPECT_EQ(Turns(Play(recording, [](std::size_t) { return true; }, 2).events), RecordedTurns(recording));
}

// A frame that comes after the next one: its number is behind, so it adds nothing (read as
// the difference mod 256 it would have been up to seven new turns), and the turns stay in order.
TEST_P(Hostile, LateFrameAddsNoPhantomTurns) {
    const Family f = recording.family;
    if (f == Family::GoCube || f == Family::Giiker) GTEST_SKIP() << "the family's turns carry no number";
    const auto notes = Notifications(recording);
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < notes.size(); ++i) order.push_back(i);
    for (std::size_t turn : {3u, 11u, 20u}) {
        const auto late = FramesOfTurns(recording, {turn});
        const auto next = FramesOfTurns(recording, {turn + 1});
        ASSERT_FALSE(late.empty());
        ASSERT_FALSE(next.empty());
        // Move the frames of `turn` to just after the last frame of the turn after it.
        std::vector<std::size_t> moved;
        for (std::size_t i : order)
            if (!late.count(i)) moved.push_back(i);
        auto at = std::find(moved.begin(), moved.end(), *next.rbegin());
        ASSERT_NE(at, moved.end());
        moved.insert(at + 1, late.begin(), late.end());
        order = moved;
    }
    const Replay replay = Play(recording, [](std::size_t) { return true; }, 1, order);
    EXPECT_EQ(Turns(replay.events), RecordedTurns(recording));
}

TEST_P(Hostile, LostFramesAreBridgedOrShowAsResync) {
    const auto lost = FramesOfTurns(recording, {4, 17});
    ASSERT_FALSE(lost.empty());
    const Replay replay = Play(recording, [&](std::size_t i) { return !lost.count(i); });
    if (RepeatsLastTurns(recording.family)) {
        EXPECT_EQ(Turns(replay.events), RecordedTurns(recording));
        EXPECT_FALSE(replay.resync);
    } else if (recording.family != Family::GoCube) {
        // GoCube reports its state only when asked; the others report it now and then.
        EXPECT_TRUE(replay.resync);
    }
}

TEST_P(Hostile, DamagedFramesNeverCrashAndYieldNoTurnWhereChecked) {
    std::mt19937 random(20270103);
    auto decoder = MakeDecoder(recording.family, recording.mac, recording.name);
    std::vector<std::string> characteristics;
    for (const auto& c : ProfileOf(recording.family).notify) characteristics.emplace_back(c.uuid);
    characteristics.emplace_back("00000000-0000-0000-0000-000000000000");
    int flips = 0, turnsFromFlips = 0;
    for (const auto* note : Notifications(recording)) {
        // Bit flips first, while the decoder waits for this very frame.
        for (int k = 0; k < 8; ++k) {
            Bytes bad = note->data;
            if (bad.empty()) break;
            const std::size_t bit = random() % (bad.size() * 8);
            bad[bit / 8] ^= static_cast<std::uint8_t>(0x80 >> (bit % 8));
            const auto out = decoder->feed(note->characteristic, bad, note->t);
            ++flips;
            if (!Turns(out.events).empty()) ++turnsFromFlips;
        }
        // Every truncation.
        for (std::size_t n = 0; n < note->data.size(); ++n) {
            const auto out = decoder->feed(note->characteristic, std::span(note->data).first(n), note->t);
            if (HasChecksum(recording.family)) {
                EXPECT_TRUE(Turns(out.events).empty()) << "truncated to " << n;
            }
        }
        decoder->feed(note->characteristic, note->data, note->t);
    }
    if (HasChecksum(recording.family)) {
        EXPECT_EQ(turnsFromFlips, 0) << "of " << flips << " flipped frames";
    }

    // Random bytes of any length on every characteristic, to a fresh decoder and to the used one.
    auto fresh = MakeDecoder(recording.family, recording.mac, recording.name);
    for (Decoder* d : {decoder.get(), fresh.get()}) {
        for (int k = 0; k < 3000; ++k) {
            Bytes noise(random() % 120);
            for (auto& b : noise) b = static_cast<std::uint8_t>(random());
            const auto& c = characteristics[random() % characteristics.size()];
            const auto out = d->feed(c, noise, k);
            if (HasChecksum(recording.family)) {
                EXPECT_TRUE(Turns(out.events).empty());
            }
            for (const auto& e : out.events) {
                if (const auto* f = std::get_if<FaceletsEvent>(&e)) {
                    EXPECT_TRUE(LooksLikeFacelets(f->facelets));
                }
            }
        }
    }
}

std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& p : recordings::All()) names.push_back(p.filename().string());
    return names;
}

std::string Readable(const testing::TestParamInfo<std::string>& info) {
    std::string s = info.param.substr(8, info.param.size() - 8 - 5);
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Recordings, Hostile, testing::ValuesIn(Files()), Readable);

}  // namespace
