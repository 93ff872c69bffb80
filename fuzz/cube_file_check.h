// What the cube-file reader must do with any bytes at all, told by a second,
// deliberately plain reading of the same bytes: split at LF, drop one CR before
// it, and take the 54 characters after a leading "w" of each line in turn.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

#include "core/cube_file.h"
#include "core/system_error.h"
#include "core/cube.h"

namespace cube_file_check {

// A cube no plausible input describes, so an untouched result is visible.
inline CubeFaces Current() {
    CubeFaces cube;
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) cube(f, c, r) = (2 * f + c + r) % 7;
    return cube;
}

struct Outcome {
    bool failed = false;
    std::string message;  // what() of the error, UTF-8
    CubeFaces cube;
};

inline std::string Quoted(std::string_view inner, std::string_view rest) {
    std::string text = "'";  // appended, not "'" + ...: g++ 12 warns falsely about that form
    text += inner;
    text += "' ";
    text += rest;
    return text;
}

// The outcome the reading rules give for `bytes` when the stream itself never fails.
inline Outcome Expected(std::string_view bytes, const CubeFaces& current) {
    Outcome out{false, {}, current};
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool hasEnd = end != std::string_view::npos;
        if (!hasEnd) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (hasEnd && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = hasEnd ? end + 1 : bytes.size();
        if (line.empty() || line[0] != 'w') continue;
        CubeFaces cube;
        std::size_t pos = 1;
        for (int f = 1; f <= 6; ++f)
            for (int c = 1; c <= 3; ++c)
                for (int r = 1; r <= 3; ++r, ++pos) {
                    if (pos >= line.size()) return {true, Quoted("", "ist kein gültiger Integerwert"), {}};
                    const unsigned char ch = static_cast<unsigned char>(line[pos]);
                    // Control bytes and unassigned ones are quoted by their code, as "#0".
                    if (ch < '0' || ch > '9')
                        return {true, Quoted(ReadableByte(ch), "ist kein gültiger Integerwert"), {}};
                    if (ch > '6') return {true, Quoted(std::string(1, static_cast<char>(ch)), "ist kein gültiger Farbwert"), {}};
                    cube(f, c, r) = ch - '0';
                }
        out.cube = cube;
    }
    return out;
}

inline Outcome Actual(std::string_view bytes, const CubeFaces& current) {
    std::istringstream in{std::string(bytes)};
    try {
        return {false, {}, ReadCubeText(in, current)};
    } catch (const SystemError& e) {
        return {true, e.what(), {}};
    }
}

// The same bytes handed to the piecewise reader in pieces of `piece` bytes, as
// the file loader hands it blocks cut anywhere.
inline Outcome ActualInPieces(std::string_view bytes, const CubeFaces& current, std::size_t piece) {
    try {
        CubeTextReader reader(current);
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        return {false, {}, reader.Finish()};
    } catch (const SystemError& e) {
        return {true, e.what(), {}};
    }
}

// Whether `text` is valid UTF-8 (the error box shows it as such).
inline bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The message forms the reader may raise: a quoted character (or nothing) that
// is no number, a digit that is no colour.
inline bool IsReaderMessage(const std::string& message) {
    constexpr std::string_view kNoNumber = "' ist kein gültiger Integerwert";
    constexpr std::string_view kNoColour = "' ist kein gültiger Farbwert";
    if (!IsUtf8(message) || message.empty() || message[0] != '\'') return false;
    const auto quotedThen = [&](std::string_view tail, std::size_t& inner) {
        if (message.size() < 1 + tail.size() || message.compare(message.size() - tail.size(), tail.size(), tail) != 0)
            return false;
        inner = message.size() - 1 - tail.size();
        return true;
    };
    std::size_t inner = 0;
    if (quotedThen(kNoColour, inner)) return inner == 1 && message[1] >= '7' && message[1] <= '9';
    if (quotedThen(kNoNumber, inner)) {
        if (inner == 0) return true;  // the line ended before position 55
        const std::string one = message.substr(1, inner);
        // A byte quoted by its code: "#" and 1 to 3 digits, the code of a byte no one could read.
        if (one[0] == '#' && inner >= 2 && inner <= 4) {
            int code = 0;
            for (std::size_t k = 1; k < inner; ++k) {
                if (one[k] < '0' || one[k] > '9') return false;
                code = code * 10 + (one[k] - '0');
            }
            return code < 0x20 || code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 ||
                   code == 0x9D;
        }
        // Exactly one character, and not a digit.
        if (inner == 1) return !(one[0] >= '0' && one[0] <= '9');
        const unsigned char lead = static_cast<unsigned char>(one[0]);
        const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
        return length == inner && IsUtf8(one);
    }
    return false;
}

inline bool InColourRange(const CubeFaces& cube) {
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r)
                if (cube(f, c, r) < 0 || cube(f, c, r) > kMaxColourIndex) return false;
    return true;
}

// Empty when the reader keeps every rule on `bytes`, else what went wrong.
inline std::string Check(std::string_view bytes) {
    const CubeFaces current = Current();
    const Outcome got = Actual(bytes, current);
    const Outcome want = Expected(bytes, current);
    if (got.failed && !IsReaderMessage(got.message)) return "message not of the reader's forms: " + got.message;
    if (!got.failed && !InColourRange(got.cube)) return "a sticker outside 0..6";
    if (got.failed != want.failed)
        return got.failed ? "refused a good file: " + got.message : "accepted a bad file, expected: " + want.message;
    if (got.failed && got.message != want.message) return "message " + got.message + ", expected " + want.message;
    if (!got.failed && !(got.cube == want.cube)) return "read another cube than the last data line";
    // Cut into pieces of a length the input itself picks, and into single bytes.
    const std::size_t piece = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 61;
    for (std::size_t size : {piece, std::size_t{1}}) {
        const Outcome cut = ActualInPieces(bytes, current, size);
        if (cut.failed != got.failed || cut.message != got.message || (!cut.failed && !(cut.cube == got.cube)))
            return "another outcome when read in pieces of " + std::to_string(size) + " bytes";
    }
    return {};
}

}  // namespace cube_file_check
