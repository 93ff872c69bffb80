// The fuzz target's rules on its seed corpus and on the inputs it once broke,
// so the normal test run keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/cube_file_check.h"

namespace {

const std::filesystem::path kFuzzDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz";

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> FilesIn(const char* folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kFuzzDir / folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

TEST(CubeFileFuzz, SeedsAndRegressionsKeepTheRules) {
    std::size_t count = 0;
    for (const char* folder : {"corpus", "regressions"})
        for (const auto& file : FilesIn(folder)) {
            EXPECT_EQ(cube_file_check::Check(Bytes(file)), "") << file;
            ++count;
        }
    EXPECT_GE(count, 7u);  // the corpus is where we expect it
}

// what() is a C string: a NUL byte quoted as itself cut the message to "'", and
// a symbol for it showed as an empty box; its code is what the user can read.
TEST(CubeFileFuzz, NulByteIsQuotedWholeNotCutShort) {
    std::istringstream in(std::string("w1\0" "1", 4));
    try {
        ReadCubeText(in, CubeFaces{});
        FAIL() << "a NUL byte was accepted";
    } catch (const SystemError& e) {
        EXPECT_STREQ(e.what(), "'#0' ist kein gültiger Integerwert");
    }
}

// The plain second reading agrees with the worked examples, so the fuzz
// target's judge is itself right.
struct JudgeCase {
    const char* name;
    std::string bytes;
    bool failed;
    const char* message;
};

TEST(CubeFileFuzz, JudgeAgreesWithWorkedExamples) {
    const std::string solved = "w111111111222222222333333333444444444555555555666666666";
    const std::vector<JudgeCase> cases{
        {"solved, CR LF", "#x\r\n" + solved + "\r\n", false, ""},
        {"x at position 10", "w11111111x222222222333333333444444444555555555666666666\r\n", true,
         "'x' ist kein gültiger Integerwert"},
        {"short line", "w12\r\n", true, "'' ist kein gültiger Integerwert"},
        {"digit 8", "w8", true, "'8' ist kein gültiger Farbwert"},
        {"0xFC", "w\xFC", true, "'ü' ist kein gültiger Integerwert"},
        {"upper-case W skipped", "W1\r\n", false, ""},
    };
    for (const auto& k : cases) {
        const auto want = cube_file_check::Expected(k.bytes, cube_file_check::Current());
        EXPECT_EQ(want.failed, k.failed) << k.name;
        EXPECT_EQ(want.message, k.message) << k.name;
        EXPECT_EQ(cube_file_check::Check(k.bytes), "") << k.name;
    }
    CubeFaces solvedCube;
    FillStandardCube(solvedCube);
    EXPECT_EQ(cube_file_check::Expected("#x\r\n" + solved + "\r\n", cube_file_check::Current()).cube, solvedCube);
    EXPECT_EQ(cube_file_check::Expected("W1\r\n", cube_file_check::Current()).cube, cube_file_check::Current());
}

}  // namespace
