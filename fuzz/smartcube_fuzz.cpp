// libFuzzer target: a stream of notifications to a smart-cube decoder never crashes, and
// every state it reports is 54 letters of a cube. Input: byte 0 picks the family; then
// records of (length, characteristic index, bytes).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/smartcube.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto family = smartcube::AllFamilies[data[0] % smartcube::AllFamilies.size()];
    auto decoder = smartcube::MakeDecoder(family, smartcube::Mac{0xCC, 0xA3, 0x00, 0x00, 0xA0, 0xE6});
    const auto& notify = smartcube::ProfileOf(family).notify;
    std::size_t at = 1;
    double clock = 0;
    while (at + 2 <= size) {
        const std::size_t length = data[at];
        const std::string characteristic(notify[data[at + 1] % notify.size()].uuid);
        at += 2;
        const std::size_t n = length < size - at ? length : size - at;
        const auto out = decoder->feed(characteristic, std::span(data + at, n), clock += 10);
        at += n;
        for (const auto& e : out.events)
            if (const auto* f = std::get_if<smartcube::FaceletsEvent>(&e); f && !smartcube::LooksLikeFacelets(f->facelets)) {
                std::fprintf(stderr, "decoder reported a state that is no cube: %s\n", f->facelets.c_str());
                std::abort();
            }
    }
    return 0;
}
