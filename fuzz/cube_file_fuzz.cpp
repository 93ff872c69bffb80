// libFuzzer target: the cube-file reader on arbitrary bytes never crashes or
// hangs, and gives either the cube of the last data line (or the unchanged
// current cube) with every sticker in 0..6, or one of its own error messages.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/cube_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = cube_file_check::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "cube file reader: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
