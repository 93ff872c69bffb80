// Reader and writer of the cube-file text.
#include "core/cube_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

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

// The value of one sticker's character, or the error it raises.
std::int32_t StickerValue(unsigned char ch) {
    if (ch < '0' || ch > '9') throw ConversionError(ReadableByte(ch));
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

std::string ReadableByte(unsigned char byte) {
    const bool unassigned = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if (byte < 0x20 || byte == 0x7F || unassigned) {
        std::string code = "#";  // appended, not "#" + ...: g++ 12 warns falsely about that form
        code += std::to_string(byte);
        return code;
    }
    return Cp1252ToUtf8(byte);
}

void CubeTextReader::Feed(const char* data, std::size_t size) {
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        switch (state_) {
            case State::LineStart: {
                const char first = *p++;
                if (first == 'w') {
                    state_ = State::Data;
                    next_ = 0;
                } else if (first != '\n') {
                    state_ = State::Skip;  // comments and any other text
                }
                break;
            }
            case State::Skip: {
                // Inside a line that is no data line, the byte before `p` being
                // no LF. Only a "w" right after an LF can start a data line, so
                // the search jumps from "w" to "w", and past the end of any
                // line a "w" shows to be no data line: at most two memchr calls
                // a line, and none for text without a "w".
                const auto* w = static_cast<const char*>(std::memchr(p, 'w', static_cast<std::size_t>(end - p)));
                if (!w) {
                    if (end[-1] == '\n') state_ = State::LineStart;
                    return;
                }
                if (w > p && w[-1] == '\n') {
                    p = w + 1;
                    state_ = State::Data;
                    next_ = 0;
                    break;
                }
                const void* lf = std::memchr(w + 1, '\n', static_cast<std::size_t>(end - w - 1));
                if (!lf) return;
                p = static_cast<const char*>(lf) + 1;
                state_ = State::LineStart;
                break;
            }
            case State::Data: {
                const unsigned char ch = static_cast<unsigned char>(*p++);
                if (ch == '\n') throw ConversionError("");  // the missing character converts like an empty text
                if (ch == '\r') {
                    state_ = State::DataCr;  // a line end only if an LF follows
                    break;
                }
                // Faces, columns and rows in natural order are the cells in memory order.
                line_(next_ / 9 + 1, next_ % 9 / 3 + 1, next_ % 3 + 1) = StickerValue(ch);
                if (++next_ == 54) {
                    result_ = line_;  // a whole data line replaces the result
                    state_ = State::Skip;
                }
                break;
            }
            case State::DataCr:
                if (*p == '\n') throw ConversionError("");
                throw ConversionError(ReadableByte('\r'));
        }
    }
}

void CubeTextReader::FeedZeros(std::uint64_t count) {
    if (count == 0) return;
    if (state_ == State::Data || state_ == State::DataCr) {
        const char zero = '\0';
        Feed(&zero, 1);  // raises for the data line
        return;
    }
    state_ = State::Skip;  // a NUL is neither an LF nor a "w"
}

CubeFaces CubeTextReader::Finish() const {
    if (state_ == State::Data) throw ConversionError("");
    if (state_ == State::DataCr) throw ConversionError(ReadableByte('\r'));  // a CR at the end ends no line
    return result_;
}

CubeFaces ReadCubeText(std::istream& in, const CubeFaces& current) {
    constexpr std::size_t kBlock = 64 * 1024;
    const auto buffer = std::make_unique<char[]>(kBlock);
    CubeTextReader reader(current);
    while (in.read(buffer.get(), kBlock) || in.gcount() > 0) {
        reader.Feed(buffer.get(), static_cast<std::size_t>(in.gcount()));
        if (in.eof()) break;
    }
    if (in.bad()) throw InOutError(EIO);  // a stream that failed has not ended the text
    return reader.Finish();
}
