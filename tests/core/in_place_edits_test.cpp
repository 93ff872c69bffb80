// The in-place save's edits, played on random old files page by page: a kill
// after any of them must leave a file that opens as the old cube or the new
// one, never as a mixture, a refused file or one without a cube.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/cube.h"
#include "core/cube_file.h"
#include "core/file_access.h"
#include "core/system_error.h"

namespace {

constexpr std::size_t kPage = 4096;

// What opening the text gives: the data line of its cube, "no cube" when it
// has no data line, or "refused".
std::string Opens(const std::string& text) {
    CubeFaces nothing;
    for (auto& face : nothing.faces)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) face(c, r) = 9;  // no file can give a 9
    std::istringstream in(text);
    try {
        const CubeFaces cube = ReadCubeText(in, nothing);
        return cube == nothing ? "no cube" : CubeDataLine(cube);
    } catch (const SystemError&) {
        return "refused";
    }
}

OldFileLayout LayoutOf(const std::string& old, std::size_t from) {
    OldFileScan scan(from);
    const std::size_t start = from == 0 ? 0 : from - 1;
    if (start < old.size()) scan.Feed(old.data() + start, old.size() - start);
    OldFileLayout layout = scan.Layout();
    if (old.size() < from) layout.size = old.size();
    return layout;
}

// Random cube-file-like text: comments with a "w" here and there, empty
// lines, data lines with and without text after the digits, LF or CR LF,
// sometimes no line end at the end; now and then long enough to cross pages.
std::string RandomOldFile(std::mt19937& random) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string junk = "#wW x0123456789\r";
    std::string text;
    const int lines = pick(8) == 0 ? 40 + pick(200) : pick(9);
    for (int k = 0; k < lines; ++k) {
        switch (pick(4)) {
            case 0:
                break;  // an empty line
            case 1: {
                text += 'w';
                for (int d = 0; d < 54; ++d) text += static_cast<char>('0' + pick(7));
                for (int n = pick(3) == 0 ? pick(30) : 0; n > 0; --n) text += junk[static_cast<std::size_t>(pick(16))];
                break;
            }
            default: {
                text += pick(3) ? '#' : junk[static_cast<std::size_t>(pick(16))];
                if (text.back() == 'w') text.back() = 'x';  // no bad data line: the old file opens
                for (int n = pick(120); n > 0; --n) text += junk[static_cast<std::size_t>(pick(16))];
                if (text.back() == '\r') text += '#';
                break;
            }
        }
        if (k + 1 < lines || pick(3)) text += pick(2) ? "\r\n" : "\n";
    }
    return text;
}

std::string RandomNewFile(std::mt19937& random) {
    CubeFaces cube;
    for (auto& face : cube.faces)
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) face(c, r) = static_cast<int>(random() % 7);
    return CubeFileText(cube, std::string(random() % 40, '1'));
}

// Plays the edits on `file`, a write block by block as the kernel lands it,
// and returns every state in between.
std::vector<std::string> StatesOf(std::string file, const std::vector<FileEdit>& edits) {
    std::vector<std::string> states{file};
    for (const FileEdit& edit : edits) {
        if (edit.kind == FileEdit::Kind::Cut) {
            file.resize(edit.at);
        } else if (edit.kind == FileEdit::Kind::Write) {
            for (std::size_t done = 0; done < edit.bytes.size();) {
                const std::size_t at = edit.at + done;
                const std::size_t piece = std::min<std::size_t>(edit.bytes.size() - done, kWholeWriteBlock - at % kWholeWriteBlock);
                if (file.size() < at + piece) file.resize(at + piece, '\0');
                file.replace(at, piece, edit.bytes, done, piece);
                done += piece;
                if (done < edit.bytes.size()) states.push_back(file);
            }
        }
        states.push_back(file);
    }
    return states;
}

// How many lines of the text begin with the data line `line`.
int LinesWith(const std::string& text, const std::string& line) {
    int count = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at), at = at == std::string::npos ? text.size() : at + 1)
        count += text.compare(at, line.size(), line) == 0;
    return count;
}

std::string Apply(std::string file, const std::vector<FileEdit>& edits) {
    for (const FileEdit& edit : edits) {
        if (edit.kind == FileEdit::Kind::Cut) file.resize(edit.at);
        if (edit.kind != FileEdit::Kind::Write) continue;
        if (file.size() < edit.at + edit.bytes.size()) file.resize(edit.at + edit.bytes.size(), '\0');
        file.replace(edit.at, edit.bytes.size(), edit.bytes);
    }
    return file;
}

void ExpectOldOrNewThroughout(const std::string& old, const std::string& next) {
    const std::vector<FileEdit> edits = InPlaceEdits(LayoutOf(old, next.size()), next);
    EXPECT_EQ(Apply(old, edits), next) << "the edits end in the new file";
    const std::string before = Opens(old), after = Opens(next);
    const std::vector<std::string> states = StatesOf(old, edits);
    for (std::size_t k = 0; k < states.size(); ++k) {
        const std::string opens = Opens(states[k]);
        // Opening as the old cube while the new one stands in a data line
        // hidden behind it is a torn file too.
        const bool torn = opens == before && before != after && LinesWith(states[k], after) > LinesWith(old, after);
        if ((opens != before && opens != after) || torn) {
            ADD_FAILURE() << "state " << k << " of " << states.size() << " opens as " << opens << (torn ? " (torn)" : "")
                          << ", not as the old " << before << " or the new " << after
                          << "\nold: " << testing::PrintToString(old) << "\nnew: " << testing::PrintToString(next)
                          << "\nstate: " << testing::PrintToString(states[k]);
            return;
        }
    }
}

// The fault: the new 157 bytes over a longer file left the old data line in
// its tail, and the file opened as the old cube once the kill came before the cut.
TEST(InPlaceEdits, LongerOldFileWithItsDataLineInTheTail) {
    const std::string next = CubeFileText(CubeFaces{}, "01.02.2024 13:45:06");
    const std::string old = "#24.12.2023 08:00:00\r\n#\n#a longer header than ours\n#" + std::string(150, '-') +
                            "\n#\r\nw111111111222222222333333333444444444555555555666666666\r\n";
    ASSERT_GT(old.size(), next.size() + 57);
    ExpectOldOrNewThroughout(old, next);
    // Cut anywhere the tail may begin inside a line, data line or comment.
    for (std::size_t extra = 0; extra < 120; ++extra)
        ExpectOldOrNewThroughout(std::string(extra, '#') + "\n" + old.substr(0, 23) + std::string(extra, 'w') + old.substr(23), next);
}

// Digits that cross a page boundary cannot change in one write: a new data
// line is appended and shown by one byte instead.
TEST(InPlaceEdits, DataLineAcrossAPageBoundary) {
    const std::string next = CubeFileText(CubeFaces{}, "01.02.2024 13:45:06");
    const std::string line = "w111111111222222222333333333444444444555555555666666666\r\n";
    for (std::size_t at = kWholeWriteBlock - 60; at < kWholeWriteBlock + 4; ++at) {
        const std::string old = std::string(at - 1, '#') + "\n" + line + "#Ende";
        ExpectOldOrNewThroughout(old, next);
        ExpectOldOrNewThroughout(old.substr(0, old.size() - 7), next);  // no line end after the digits
    }
}

TEST(InPlaceEdits, RandomOldFilesOpenAsTheOldOrTheNewCubeAfterEveryEdit) {
    std::mt19937 random(20270103);
    for (int round = 0; round < 20000 && !HasFailure(); ++round) {
        const std::string old = RandomOldFile(random), next = RandomNewFile(random);
        ASSERT_NE(Opens(old), "refused") << testing::PrintToString(old);
        ExpectOldOrNewThroughout(old, next);
    }
}

TEST(InPlaceEdits, FileShorterThanTheNewOneIsOneWrite) {
    const std::string next = CubeFileText(CubeFaces{}, "x");
    const std::vector<FileEdit> edits = InPlaceEdits(LayoutOf("#", next.size()), next);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].at, 0u);
    EXPECT_EQ(edits[0].bytes, next);
}

}  // namespace
