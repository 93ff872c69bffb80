// The cube file's bytes, its reading rules and the error texts of the file commands.
#include <gtest/gtest.h>

#include "core/known_cubes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <sstream>
#include <string>

#include "core/cube_file.h"
#include "core/system_error.h"
#include "core/cube.h"

namespace {

// Fixes the bytes of a saved cube file, the rules for reading one and the German texts of the
// errors. Cubes are mostly compared as data lines, a "w" with 54 digits, so the three lines
// defined first serve as expected results throughout. One table of inputs runs through
// ReadCubeText as a stream and through CubeTextReader byte by byte, and both ways must agree with
// it. Reading starts from a current cube, which is the result when no data line turns up, and bad
// input or a failing stream is reported by an exception. Small stream buffers supply the very long
// and the failing inputs.
const std::string kSolvedLine = "w111111111222222222333333333444444444555555555666666666";
// Six faces of nine stickers make 54 digits, 55 characters with the "w".
const std::string kEmptyLine = "w" + std::string(54, '0');
// A cube no test file describes: sticker (f, c, r) holds (f + c + r) mod 7.
const std::string kBeforeLine = "w345456560456560601560601012601012123012123234123234345";

// The cube held before a read. As column + row runs from 2 to 6 and is never a multiple of 7, each
// sticker differs from the solved cube's, so even one sticker wrongly kept or replaced shows.
CubeFaces Before() { return Varied(); }

// Reads from memory as from a file. The string carries its own length, so NUL bytes in a case
// reach the reader as well.
CubeFaces Read(const std::string& bytes, const CubeFaces& current) {
    std::istringstream in(bytes);
    return ReadCubeText(in, current);
}

// The header of lines 2..5 with its bare LFs and "ü" as 0xFC.
const std::string kHeaderBytes =
    "#\n"
    "#ein W\xFC" "rfel f\xFC" "r das Programm \"Vardel Cube\" von:\n"
    "#Vardel Cube (README.md)\n"
    "#";

TEST(CubeFile, SolvedCubeByteImage) {
    // Written out in full and not built from kHeaderBytes, so a mistake in that constant cannot
    // hide. The date line, the last "#" and the data line end in CR LF, and the lines between in a
    // bare LF.
    const std::string expected =
        "#01.02.2024 13:45:06\r\n"
        "#\n"
        "#ein W\xFC" "rfel f\xFC" "r das Programm \"Vardel Cube\" von:\n"
        "#Vardel Cube (README.md)\n"
        "#\r\n"
        "w111111111222222222333333333444444444555555555666666666\r\n";
    EXPECT_EQ(CubeFileText(Solved(), "01.02.2024 13:45:06"), expected);
}

TEST(CubeFile, EmptyCubeByteImage) {
    // A date without a time this time: the text passed in follows the "#" as it is. A cube with no
    // sticker set still writes all its digits, as zeros.
    const std::string expected = "#24.12.2023\r\n" + kHeaderBytes + "\r\n" + kEmptyLine + "\r\n";
    EXPECT_EQ(CubeFileText(CubeFaces{}, "24.12.2023"), expected);
    EXPECT_EQ(CubeFileHeader(), kHeaderBytes);
}

TEST(CubeFile, StickerPositionsInDataLine) {
    // Position 2 + 9 (face - 1) + 3 (column - 1) + (row - 1), the "w" being position 1.
    struct Case { int face, column, row; std::size_t position; };
    // Face 3, column 2, row 1 gives 2 + 18 + 3 + 0 = 23, and face 5, column 1, row 3 gives 2 + 36
    // + 0 + 2 = 40. The rows of a column follow each other before the next column starts.
    constexpr Case kCases[]{{1, 1, 1, 2}, {1, 3, 3, 10}, {2, 1, 1, 11}, {3, 2, 1, 23}, {5, 1, 3, 40}, {6, 1, 1, 47}, {6, 3, 3, 55}};
    for (const Case& k : kCases) {
        CubeFaces cube;
        // The one 5 on an otherwise empty cube, so the search in the line can find no other.
        cube(k.face, k.column, k.row) = 5;
        const std::string line = CubeDataLine(cube);
        ASSERT_EQ(line.size(), 55u);
        // Positions count from 1 but find counts from 0, so position 23 is index 22.
        EXPECT_EQ(line.find('5'), k.position - 1) << k.face << k.column << k.row;
    }
}

TEST(CubeFile, RoundTripKeepsEveryStickerFaceSixIncluded) {
    const CubeFaces cube = Before();
    // Ties the cube of Before() to kBeforeLine. The table's cases that expect an unchanged cube
    // rest on this.
    EXPECT_EQ(CubeDataLine(cube), kBeforeLine);
    // Reads over the solved cube, so a sticker that was not loaded would keep a different colour
    // and fail the comparison.
    EXPECT_EQ(Read(CubeFileText(cube, "x"), Solved()), cube);
}

struct ReadCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // A std::string and not a C string, because some cases contain a NUL byte.
    std::string bytes;
    std::string result;  // data line of the cube afterwards; kBeforeLine when unchanged
    std::string error;   // empty when the file loads
};

// Replaces one character at a position counted from 1 with the "w" included, so position 10 is the
// last sticker of face 1. The position must lie within the line. The line comes by value, so calls
// can be nested to spoil two places.
std::string Digits(std::string line, std::size_t position, char c) {
    line[position - 1] = c;
    return line;
}

// Built at program start from the line constants above. Within one file these are initialised in
// the order they are written, so the table has to stay below them.
const ReadCase kReadCases[] = {
    {"SavedFileCrLf", CubeFileText(Solved(), "01.01.2024"), kSolvedLine, ""},
    {"LfOnly", "#01.01.2024\n#\n#x\n" + kSolvedLine + "\n", kSolvedLine, ""},
    {"NoFinalLineEnd", "#a\r\n" + kSolvedLine, kSolvedLine, ""},
    {"DataLineFirst", kSolvedLine + "\r\n#later comment\r\n", kSolvedLine, ""},
    {"EmptyLinesAround", "\n\r\n" + kEmptyLine + "\r\n\n", kEmptyLine, ""},
    {"TwoDataLinesLastWins", kEmptyLine + "\r\n#\r\n" + kSolvedLine + "\r\n", kSolvedLine, ""},
    {"CommentOnly", "#a\r\n#b\n#c", kBeforeLine, ""},
    {"EmptyFile", "", kBeforeLine, ""},
    {"UpperCaseWSkipped", "W" + kSolvedLine.substr(1) + "\r\n", kBeforeLine, ""},
    {"IndentedWSkipped", " " + kSolvedLine + "\r\n", kBeforeLine, ""},
    {"ExtraCharactersIgnored", kSolvedLine + "xyz987 \x01\r\n", kSolvedLine, ""},
    {"ExtraCharactersNoLineEnd", kSolvedLine + "9", kSolvedLine, ""},
    {"LowerWInsideCommentsThenData", "#a w b\r\n#w\r\nx w\n" + kSolvedLine + "\r\n#ww\r\n", kSolvedLine, ""},
    {"BadCommentAfterData", kSolvedLine + "\r\n#w\xFC" "x9\r\n", kSolvedLine, ""},
    {"ShortLineCrLf", kSolvedLine.substr(0, 54) + "\r\n", kBeforeLine, "'' ist kein gültiger Integerwert"},
    {"ShortLineLf", kSolvedLine.substr(0, 30) + "\n" + kSolvedLine, kBeforeLine, "'' ist kein gültiger Integerwert"},
    {"ShortLineAtEnd", "#\r\nw12", kBeforeLine, "'' ist kein gültiger Integerwert"},
    {"BareW", "w\r\n", kBeforeLine, "'' ist kein gültiger Integerwert"},
    {"LetterAtPosition10", Digits(kSolvedLine, 10, 'x') + "\r\n", kBeforeLine, "'x' ist kein gültiger Integerwert"},
    {"BlankAtPosition2", Digits(kSolvedLine, 2, ' ') + "\r\n", kBeforeLine, "' ' ist kein gültiger Integerwert"},
    {"MinusAtPosition55", Digits(kSolvedLine, 55, '-') + "\r\n", kBeforeLine, "'-' ist kein gültiger Integerwert"},
    {"UmlautByteQuotedAsUtf8", Digits(kSolvedLine, 30, '\xFC') + "\r\n", kBeforeLine, "'ü' ist kein gültiger Integerwert"},
    {"EuroByteQuotedAsUtf8", Digits(kSolvedLine, 31, '\x80') + "\r\n", kBeforeLine, "'€' ist kein gültiger Integerwert"},
    // Bytes without a visible glyph are quoted by their code, never as an empty box.
    {"NulByteQuotedByCode", Digits(kSolvedLine, 20, '\0') + "\r\n", kBeforeLine, "'#0' ist kein gültiger Integerwert"},
    {"UnassignedByte0x81QuotedByCode", Digits(kSolvedLine, 21, '\x81') + "\r\n", kBeforeLine,
     "'#129' ist kein gültiger Integerwert"},
    {"TabQuotedByCode", Digits(kSolvedLine, 3, '\t') + "\r\n", kBeforeLine, "'#9' ist kein gültiger Integerwert"},
    {"LoneCrQuotedByCode", Digits(kSolvedLine, 4, '\r') + "\r\n", kBeforeLine, "'#13' ist kein gültiger Integerwert"},
    {"CrAtEndOfDataInput", kSolvedLine.substr(0, 7) + "\r", kBeforeLine, "'#13' ist kein gültiger Integerwert"},
    {"DeleteQuotedByCode", Digits(kSolvedLine, 5, '\x7F') + "\r\n", kBeforeLine, "'#127' ist kein gültiger Integerwert"},
    {"BadSecondDataLine", kSolvedLine + "\r\n" + Digits(kEmptyLine, 40, 'O') + "\r\n", kBeforeLine,
     "'O' ist kein gültiger Integerwert"},
    {"FirstBadCharacterNamed", Digits(Digits(kSolvedLine, 12, '8'), 11, 'q'), kBeforeLine, "'q' ist kein gültiger Integerwert"},
    {"Digit7", Digits(kSolvedLine, 2, '7') + "\r\n", kBeforeLine, "'7' ist kein gültiger Farbwert"},
    {"Digit8", Digits(kSolvedLine, 28, '8') + "\r\n", kBeforeLine, "'8' ist kein gültiger Farbwert"},
    {"Digit9", Digits(kSolvedLine, 55, '9') + "\r\n", kBeforeLine, "'9' ist kein gültiger Farbwert"},
};

// Empty on purpose of the framework: it gives both tests below access to the table row through
// GetParam.
class CubeFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CubeFileRead, FollowsTheReadingRules) {
    const ReadCase& k = GetParam();
    const CubeFaces before = Before();
    std::string error;
    // Starts as the old cube and keeps it when Read throws, since the assignment never happens.
    // That matters for BadSecondDataLine, where a good first line must not survive the error in
    // the second.
    CubeFaces after = before;
    try {
        after = Read(k.bytes, before);
    } catch (const SystemError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, k.error);
    // A refused file changes no sticker.
    EXPECT_EQ(CubeDataLine(after), k.result);
}

// The file loader hands the reader blocks cut anywhere, even between a CR and
// its LF; one byte at a time is the worst cut.
TEST_P(CubeFileRead, SameResultFedOneByteAtATime) {
    const ReadCase& k = GetParam();
    std::string error;
    CubeFaces after = Before();
    try {
        CubeTextReader reader(Before());
        // The pointer refers to the loop's own copy of the byte, so the reader has to take what it
        // needs before Feed returns.
        for (char c : k.bytes) reader.Feed(&c, 1);
        // Fed this way, the reader learns here that the input is over. After "w12" more digits
        // could still have followed, so a short line at the end cannot be refused earlier. Feed
        // and Finish may both throw and share one try.
        after = reader.Finish();
    } catch (const SystemError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, k.error);
    EXPECT_EQ(CubeDataLine(after), k.result);
}

// Runs both tests once for each row and takes the row's name in place of a number.
INSTANTIATE_TEST_SUITE_P(Table, CubeFileRead, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A run of NUL bytes told by its length (a hole of a sparse file) reads as
// the bytes themselves would.
TEST(CubeFile, ZerosByLengthReadLikeZeroBytes) {
    struct Case { const char* name; std::string before, after; };
    // Each case is cut where the zeros go in: outside a line, in a comment, inside the 55
    // characters, behind them, or after a CR whose LF is still to come.
    const Case kCases[]{
        {"AtTheStart", "", "\r\n" + kSolvedLine + "\r\n"},
        {"StartingALine", "#a\n", "\n" + kSolvedLine},
        {"InAComment", "#a", "b\n" + kSolvedLine + "\r\n"},
        {"BeforeTheLfOfAComment", "#", "\nw1"},
        {"AfterPosition55", kSolvedLine, "\r\n#"},
        {"InsideADataLine", kSolvedLine.substr(0, 9), kSolvedLine.substr(9)},
        {"AfterACrInADataLine", "w12\r", "\n"},
        {"AtTheEnd", kEmptyLine + "\r\n", ""},
        {"BeforeW", "#\n", "w" + kSolvedLine},
    };
    for (const Case& k : kCases)
        for (std::size_t zeros : {1u, 5000u}) {
            // Returns either the data line or the error text in one string. A data line starts
            // with "w", so a load and a refusal cannot be taken for each other when the two ways
            // are compared.
            const auto outcome = [&](bool byLength) {
                try {
                    CubeTextReader reader(Before());
                    reader.Feed(k.before.data(), k.before.size());
                    if (byLength) {
                        // Passes just the count, while the other branch hands over real zero bytes
                        // as the reference.
                        reader.FeedZeros(zeros);
                    } else {
                        const std::string bytes(zeros, '\0');
                        reader.Feed(bytes.data(), bytes.size());
                    }
                    reader.Feed(k.after.data(), k.after.size());
                    return CubeDataLine(reader.Finish());
                } catch (const SystemError& e) {
                    return std::string(e.what());
                }
            };
            EXPECT_EQ(outcome(true), outcome(false)) << k.name << " " << zeros;
        }
}

// Serves `size` copies of one byte, then `tail`, without ever holding them.
class ConstantBuffer : public std::streambuf {
public:
    ConstantBuffer(std::string head, char fill, std::size_t size, std::string tail)
        : head_(std::move(head)), tail_(std::move(tail)), fill_(fill), left_(size) {}

protected:
    // stage_ is 0 before the head, 1 during the fill and 2 once the tail has been reached. An
    // empty head or tail is passed over, since Serve reads the first byte of what it is given. At
    // stage 2 each further call reports the end again.
    int_type underflow() override {
        if (stage_ == 0) {
            stage_ = 1;
            if (!head_.empty()) return Serve(head_.data(), head_.size());
        }
        if (stage_ == 1 && left_ > 0) {
            // The last block may be shorter than the chunk. left_ drops by what is served, and at
            // 0 the next call goes on to the tail.
            const std::size_t n = std::min(left_, chunk_.size());
            chunk_.fill(fill_);
            left_ -= n;
            return Serve(chunk_.data(), n);
        }
        if (stage_ == 1) {
            stage_ = 2;
            if (!tail_.empty()) return Serve(tail_.data(), tail_.size());
        }
        return traits_type::eof();
    }

private:
    // Needs at least one byte, in memory that lives until the next call, which is why it is given
    // members. to_int_type keeps a byte such as 0xFF from looking like the end of the stream.
    int_type Serve(char* data, std::size_t n) {
        setg(data, data, data + n);
        return traits_type::to_int_type(*data);
    }
    std::string head_, tail_;
    char fill_;
    std::size_t left_;
    int stage_ = 0;
    std::array<char, 4096> chunk_{};
};

TEST(CubeFile, LongLinesOfAnyLength) {
    constexpr std::size_t kHuge = 64u << 20;  // 64 MiB, served in 4 KiB pieces
    {
        // The comment consists of "w" bytes, so a reader that lost track of the line start between
        // blocks would take one of them for data.
        ConstantBuffer buffer("#", 'w', kHuge, "\r\n" + kSolvedLine + "\r\n");
        std::istream in(&buffer);
        EXPECT_EQ(CubeDataLine(ReadCubeText(in, Before())), kSolvedLine) << "long comment line";
    }
    {
        // Here the data line is complete before the filling starts, and the whole tail has to be
        // skipped up to the line end.
        ConstantBuffer buffer(kEmptyLine, 'x', kHuge, "\r\n#end");
        std::istream in(&buffer);
        EXPECT_EQ(CubeDataLine(ReadCubeText(in, Before())), kEmptyLine) << "long tail after position 55";
    }
}

// Fails like a disk that stops answering after a few bytes.
class FailingBuffer : public std::streambuf {
protected:
    int_type underflow() override {
        // The first call delivers ten bytes and the second throws. The data line is then cut off
        // after nine digits, so taking the failure for the end of the file would give the message
        // for a short line.
        if (served_) throw InOutError(EIO);
        served_ = true;
        // Ten of the eleven bytes: the closing NUL of the text is not part of the input.
        setg(text_, text_, text_ + 10);
        return traits_type::to_int_type(text_[0]);
    }

private:
    char text_[11] = "w123456123";
    bool served_ = false;
};

TEST(CubeFile, FailingStreamRaisesInOutError) {
    // The standard read functions of a stream catch what its buffer throws and set badbit, passing
    // the exception on only if the mask asks for it. The caller must get the same InOutError with
    // both settings.
    for (bool rethrow : {true, false}) {
        FailingBuffer buffer;
        std::istream in(&buffer);
        if (rethrow) in.exceptions(std::ios::badbit);
        try {
            ReadCubeText(in, Before());
            ADD_FAILURE() << "no error";
        } catch (const InOutError& e) {
            EXPECT_EQ(e.code(), EIO);
            EXPECT_STREQ(e.what(), "E/A-Fehler 5");
        }
    }
}

TEST(CubeFileErrors, MessageOfEachSystemErrorNumber) {
    struct Case { int errnum; const char* message; };
    // Several numbers share a text, and the others are shown with the system's own number, here
    // those of Linux: ENAMETOOLONG is 36 and EFBIG 27.
    const Case kCases[]{
        {ENOENT, "Datei nicht gefunden"},
        {ENOTDIR, "Ungültiger Dateiname"},
        {EMFILE, "Zu viele geöffnete Dateien"},
        {ENFILE, "Zu viele geöffnete Dateien"},
        {EACCES, "Dateizugriff verweigert"},
        {EPERM, "Dateizugriff verweigert"},
        {EISDIR, "Dateizugriff verweigert"},
        {EROFS, "Dateizugriff verweigert"},
        {ENOSPC, "Zu wenig Speicherplatz"},
        {EDQUOT, "Zu wenig Speicherplatz"},
        {EIO, "E/A-Fehler 5"},
        {ENAMETOOLONG, "E/A-Fehler 36"},
        {EFBIG, "E/A-Fehler 27"},
    };
    for (const Case& k : kCases) {
        EXPECT_EQ(IoErrorMessage(k.errnum), k.message) << k.errnum;
        // The exception must carry the same text as the function and keep the number for callers
        // that need to tell errors apart.
        const InOutError error(k.errnum);
        EXPECT_STREQ(error.what(), k.message);
        EXPECT_EQ(error.code(), k.errnum);
    }
}

TEST(CubeFileErrors, CodePageOfQuotedCharacters) {
    EXPECT_EQ(Cp1252ToUtf8('a'), "a");
    EXPECT_EQ(Cp1252ToUtf8(0xFC), "ü");
    EXPECT_EQ(Cp1252ToUtf8(0x80), "€");
    EXPECT_EQ(Cp1252ToUtf8(0x9F), "Ÿ");
    EXPECT_EQ(Cp1252FromCodePoint(U'ü'), '\xFC');
    EXPECT_EQ(Cp1252FromCodePoint(U'€'), '\x80');
    EXPECT_EQ(Cp1252FromCodePoint(U'7'), '7');
    // A character that the code page lacks turns into "?" without an error.
    EXPECT_EQ(Cp1252FromCodePoint(U'午'), '?');
}

}  // namespace
