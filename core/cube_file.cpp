// Reader and writer of the cube-file text.
#include "core/cube_file.h"

#include <array>
#include <cerrno>
#include <limits>

#include "core/credits.h"
#include "core/system_error.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unused ones keep their own value.
constexpr std::array<char16_t, 32> kHighControls{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  //
}};

constexpr bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
// The credits go into the file byte for byte, which is only right for ASCII.
static_assert(IsAscii(kAuthorName) && IsAscii(kAuthorContact));

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The digit of one sticker at its place in the data line; the line has ended
// when an LF comes, or a CR that an LF follows.
std::int32_t ReadSticker(std::istream& in) {
    const int ch = in.get();
    if (in.bad()) throw InOutError(EIO);  // a stream that failed has not ended the line
    const bool lineEnded = ch == std::char_traits<char>::eof() || ch == '\n' || (ch == '\r' && in.peek() == '\n');
    if (lineEnded) throw ConversionError("");  // the missing character converts like an empty text
    // what() is a C string: a NUL byte quoted as itself would cut the message to "'".
    if (ch == '\0') throw ConversionError("\u2400");
    if (ch < '0' || ch > '9') throw ConversionError(Cp1252ToUtf8(static_cast<unsigned char>(ch)));
    if (ch > '0' + kMaxColourIndex) throw ColourValueError(std::string(1, static_cast<char>(ch)));
    return ch - '0';
}

}  // namespace

std::string Cp1252ToUtf8(unsigned char byte) {
    std::string out;
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte});
    return out;
}

char Cp1252FromCodePoint(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

std::string CubeFileHeader() {
    std::string header = "#\n#ein W\xFCrfel f\xFCr das Programm \"Vardel Cube\" von:\n#";
    header += kAuthorName;
    header += " (";
    header += kAuthorContact;
    header += ")\n#";
    return header;
}

std::string CubeDataLine(const CubeFaces& cube) {
    std::string line = "w";
    for (int f = 1; f <= 6; ++f)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) line += std::to_string(cube(f, c, r));
    return line;
}

std::string CubeFileText(const CubeFaces& cube, std::string_view dateTime) {
    std::string text = "#";
    text += dateTime;
    text += "\r\n";
    text += CubeFileHeader();
    text += "\r\n";
    text += CubeDataLine(cube);
    text += "\r\n";
    return text;
}

CubeFaces ReadCubeText(std::istream& in, const CubeFaces& current) {
    constexpr auto kWholeLine = std::numeric_limits<std::streamsize>::max();
    CubeFaces result = current;
    for (int first = in.get(); first != std::char_traits<char>::eof(); first = in.get()) {
        if (first == '\n') continue;  // an empty line
        if (first == 'w') {
            // Each data line fills a fresh cube in full before it replaces the result.
            CubeFaces line;
            for (int f = 1; f <= 6; ++f)
                for (int c = 1; c <= 3; ++c)
                    for (int r = 1; r <= 3; ++r) line(f, c, r) = ReadSticker(in);
            result = line;
        }
        // Comments, other text and whatever follows position 55 are skipped unkept.
        in.ignore(kWholeLine, '\n');
    }
    if (in.bad()) throw InOutError(EIO);
    return result;
}
