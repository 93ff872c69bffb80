// What a recorded smart-cube session must leave on the net, for the end-to-end test: the first
// state the cube reports, the state its turns lead to, the number of turns and the state after
// the first half of them, one a line, as our decoder
// reads the recorded notifications (the core tests hold it to the recorder's own events).
#include <iostream>
#include <variant>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube_recordings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: smartcube_expect RECORDING.json\n";
        return 2;
    }
    const recordings::Recording r = recordings::Load(argv[1]);
    const auto decoder = smartcube::MakeDecoder(r.family, r.mac, r.name);
    if (!decoder) return 1;
    std::string first, now;
    std::vector<std::string> after;  // the state after each turn
    std::size_t turns = 0;
    for (const auto& t : r.traffic) {
        if (t.op != "notify" && t.op != "read") continue;
        for (const auto& e : decoder->feed(t.characteristic, t.data, t.t).events) {
            if (const auto* f = std::get_if<smartcube::FaceletsEvent>(&e)) {
                if (first.empty()) first = f->facelets;
                now = f->facelets;
            } else if (const auto* turn = std::get_if<smartcube::TurnEvent>(&e)) {
                now = smartcube::TurnFacelets(now, turn->face, turn->clockwise);
                ++turns;
                after.push_back(now);
            }
        }
    }
    if (first.empty() || after.empty()) return 1;
    std::cout << first << '\n' << now << '\n' << turns << '\n' << after[turns / 2 - 1] << '\n';
    return 0;
}
