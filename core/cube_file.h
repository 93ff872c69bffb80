// Reader and writer of the cube-file text: bytes in, bytes out, no windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "core/cube.h"

// Lines 2 to 5 as one piece, a bare LF between them and none at the end; in
// Windows-1252, so "ü" is the byte 0xFC.
std::string CubeFileHeader();

// "w" and the 54 sticker digits in the natural order (face, column, row).
std::string CubeDataLine(const CubeFaces& cube);

// The whole file. `dateTime` is line 1 after its "#", already in Windows-1252.
std::string CubeFileText(const CubeFaces& cube, std::string_view dateTime);

// Reads cube-file text piece by piece as it arrives, so a file of any size is
// read in large blocks with memory that does not grow. After the last piece,
// Finish() gives what ReadCubeText gives for the whole text.
class CubeTextReader {
public:
    explicit CubeTextReader(const CubeFaces& current) : result_(current) {}
    // Takes the next bytes; raises ConversionError or ColourValueError at the
    // first bad character of a data line.
    void Feed(const char* data, std::size_t size);
    // Takes `count` NUL bytes, as a hole in a sparse file holds, in no time:
    // they continue a line that is no data line, or make a data line bad.
    void FeedZeros(std::uint64_t count);
    // The end of the text: raises for a data line cut short, else the cube.
    CubeFaces Finish() const;

private:
    enum class State { LineStart, Skip, Data, DataCr };
    State state_ = State::LineStart;
    int next_ = 0;  // stickers of the current data line read so far
    CubeFaces line_{}, result_;
};

// Reads a cube file line by line and returns the cube its last data line
// describes, or `current` when it holds no data line. Raises ConversionError or
// ColourValueError for a bad data line, InOutError when the stream fails; the
// caller's cube is never touched, so a refused file changes nothing.
CubeFaces ReadCubeText(std::istream& in, const CubeFaces& current);

// One byte of a data line as a message quotes it: a printable character as
// UTF-8, a control byte or one the code page leaves unassigned (which would show
// as nothing or an empty box) as "#" and its decimal code, e.g. "#0", "#129".
std::string ReadableByte(unsigned char byte);

// One byte of Windows-1252 text as UTF-8, for messages that quote it.
std::string Cp1252ToUtf8(unsigned char byte);
// A Unicode code point as its Windows-1252 byte; '?' when the code page lacks it.
char Cp1252FromCodePoint(char32_t code);
