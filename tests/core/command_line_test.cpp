// What a start with arguments asks for: the file to open, help, version, or a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/command_line.h"

namespace {

using Action = CommandLine::Action;

// Checks the command-line reader by tables whose rows pair arguments with the result
// ReadCommandLine() must give. The rows of kCases run as separate named tests and cover the choice
// between running, help, version and refusal. The rows of kModes run in one loop that compares the
// parsed fields of accepted starts, including the options passed on to Qt. The remaining tests
// call the text functions directly; they fix the exact wording of the version and write-error
// texts and otherwise look at line counts and required parts.
struct ArgumentsCase {
    // Becomes part of the test's name, so it must be unique and use only letters and digits.
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string file;        // for Run
    // An empty part is found in any message, so a Refuse row needs text here to check the reason.
    std::string errorHas;    // for Refuse: a part of the message
};

// Several rows fix precedence: help wins over a file and over an unknown option, "--" makes even
// "--help" a file name, and of two unknown options the first is the one named.
const ArgumentsCase kCases[]{
    {"None", {}, Action::Run, "", ""},
    {"OneFile", {"würfel.cube"}, Action::Run, "würfel.cube", ""},
    {"AbsolutePath", {"/home/anna/Würfel/a b.cube"}, Action::Run, "/home/anna/Würfel/a b.cube", ""},
    {"FileWithoutExtension", {"notizen"}, Action::Run, "notizen", ""},
    {"LoneDashIsAFile", {"-"}, Action::Run, "-", ""},
    {"DashFileAfterEnd", {"--", "-x.cube"}, Action::Run, "-x.cube", ""},
    {"HelpAfterEndIsAFile", {"--", "--help"}, Action::Run, "--help", ""},
    {"Help", {"--help"}, Action::Help, "", ""},
    {"HelpShort", {"-h"}, Action::Help, "", ""},
    {"HelpBesideFile", {"a.cube", "--help"}, Action::Help, "", ""},
    {"HelpWinsOverUnknown", {"--bunt", "--help"}, Action::Help, "", ""},
    {"Version", {"--version"}, Action::Version, "", ""},
    {"VersionShort", {"-V"}, Action::Version, "", ""},
    {"UnknownLong", {"--bunt"}, Action::Refuse, "", "„--bunt“"},
    {"UnknownShort", {"-x"}, Action::Refuse, "", "„-x“"},
    {"QtOptionWithoutValue", {"-style"}, Action::Refuse, "", "„-style“ braucht einen Wert"},
    {"ModeWithFile", {"--check", "R U", "a.cube"}, Action::Refuse, "", "„a.cube“ ist zu viel"},
    {"TwoModes", {"--check", "R", "--solve", "U"}, Action::Refuse, "", "gehen nicht zusammen"},
    {"ModeWithoutState", {"--solve"}, Action::Refuse, "", "braucht einen Zustand"},
    {"ToFileWithoutFile", {"--to-file", "R"}, Action::Refuse, "", "einen Zustand und eine Datei"},
    {"MethodWithoutSolve", {"--check", "R", "--verfahren", "cfop"}, Action::Refuse, "", "nur mit „--solve“"},
    {"UnknownMethod", {"--solve", "R", "--verfahren", "roux"}, Action::Refuse, "", "„roux“"},
    {"ThreadsNotANumber", {"--solve", "R", "--threads", "viele"}, Action::Refuse, "", "„viele“"},
    {"ThreadsZero", {"--solve", "-", "--threads=0"}, Action::Refuse, "", "von 1 bis 1024"},
    {"OptimalWithoutSolve", {"--check", "R", "--optimal"}, Action::Refuse, "", "„--optimal“ gilt nur mit „--solve“"},
    {"OptimalMethod", {"--solve", "R", "--optimal", "--verfahren", "cfop"}, Action::Refuse, "", "nicht für „cfop“"},
    {"FirstUnknownNamed", {"--eins", "--zwei"}, Action::Refuse, "", "„--eins“"},
    {"TwoFiles", {"a.cube", "b.cube"}, Action::Refuse, "", "nur eine Würfeldatei"},
    {"EmptyName", {""}, Action::Refuse, "", "leerer Dateiname"},
};

class ReadCommandLineCases : public ::testing::TestWithParam<ArgumentsCase> {};

// The file is compared only for Run and the message only for Refuse, so those fields have no
// effect in Help and Version rows.
TEST_P(ReadCommandLineCases, ActionAndFile) {
    const ArgumentsCase& c = GetParam();
    const CommandLine got = ReadCommandLine(c.arguments);
    // A wrong action ends this row here, because the checks below depend on which action was
    // expected.
    ASSERT_EQ(got.action, c.action);
    if (c.action == Action::Run) {
        EXPECT_EQ(got.file, c.file);
    }
    if (c.action == Action::Refuse) {
        EXPECT_NE(got.error.find(c.errorHas), std::string::npos) << got.error;
        // Short: a line that says what is wrong and one that says how to call it.
        EXPECT_EQ(got.error.rfind("vardel-cube: ", 0), 0u) << got.error;
        // Both lines must end in a newline; a message without the last one counts 1 and fails.
        EXPECT_EQ(std::count(got.error.begin(), got.error.end(), '\n'), 2) << got.error;
        EXPECT_NE(got.error.find("--help"), std::string::npos) << got.error;
    }
}

// The lambda names each test after its row instead of its index, as in
// CommandLine/ReadCommandLineCases.ActionAndFile/TwoFiles.
INSTANTIATE_TEST_SUITE_P(CommandLine, ReadCommandLineCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One accepted start with the fields it must yield; there is no field for optimal, since the loop
// expects it false in every row.
struct ModeCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string state, file;
    CommandLine::Method method;
    // 0 means that no thread count was given; it cannot be confused with a typed value, since
    // kCases has "--threads=0" refused.
    int threads;
    std::vector<std::string> qt;
};

// In QtOptionsPassOn, "Fusion" must stay with "-style" while "a.cube" is taken out as the file. If
// "-style" did not claim its value, there would be two file names, which is refused. The Qt
// arguments keep their order and their split into separate strings.
const ModeCase kModes[]{
    {"Facelets", {"--facelets", "a.cube"}, Action::Facelets, "a.cube", "", CommandLine::Method::Short, 0, {}},
    {"CheckStandardInput", {"--check", "-"}, Action::Check, "-", "", CommandLine::Method::Short, 0, {}},
    {"SolveWithEquals", {"--solve=R U", "--verfahren=cfop", "--threads=3"}, Action::Solve, "R U", "",
     CommandLine::Method::Cfop, 3, {}},
    {"SolveOptionsFirst", {"--threads", "1", "--verfahren", "schichten", "--solve", "-"}, Action::Solve, "-", "",
     CommandLine::Method::Beginner, 1, {}},
    {"ToFile", {"--to-file", "UUU", "out.cube"}, Action::ToFile, "UUU", "out.cube", CommandLine::Method::Short, 0, {}},
    {"QtOptionsPassOn", {"-style", "Fusion", "a.cube", "-reverse", "-platform=offscreen"}, Action::Run, "", "a.cube",
     CommandLine::Method::Short, 0, {"-style", "Fusion", "-reverse", "-platform=offscreen"}},
    {"QtGeometry", {"-qwindowgeometry", "100x100+0+0", "-display", ":1"}, Action::Run, "", "",
     CommandLine::Method::Short, 0, {"-qwindowgeometry", "100x100+0+0", "-display", ":1"}},
};

TEST(CommandLine, ModesForScriptsAndQtOptions) {
    for (const ModeCase& c : kModes) {
        const CommandLine got = ReadCommandLine(c.arguments);
        // Leaves the whole test, not just this row, so later rows do not run after a wrong action.
        // The row name is printed with each check because all rows share one test.
        ASSERT_EQ(got.action, c.action) << c.name << ": " << got.error;
        EXPECT_EQ(got.state, c.state) << c.name;
        EXPECT_EQ(got.file, c.file) << c.name;
        EXPECT_EQ(got.method, c.method) << c.name;
        EXPECT_EQ(got.threads, c.threads) << c.name;
        EXPECT_EQ(got.qtArguments, c.qt) << c.name;
        EXPECT_FALSE(got.optimal) << c.name;
    }
    // Checked apart from the table, whose rows all leave this flag off.
    EXPECT_TRUE(ReadCommandLine({"--solve", "-", "--optimal"}).optimal);
}

// Each part is searched for in the whole text, so the order and layout of the help may change.
TEST(CommandLine, HelpNamesEveryOptionInGerman) {
    const std::string help = HelpText();
    for (const char* part : {"--help", "--version", "-h", "-V", "DATEI.cube", "Öffnen", "Optionen:", "--facelets",
                             "--check", "--solve", "--verfahren", "--threads", "--to-file", "-style"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLine, VersionTextIsNameAndVersion) { EXPECT_EQ(VersionText("1.0.0.1"), "Vardel Cube 1.0.0.1\n"); }

TEST(CommandLine, NoDisplayIsOneLine) {
    const std::string text = NoDisplayText();
    // One newline that is also the last character makes exactly one complete line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("Anzeige"), std::string::npos);
}

TEST(CommandLine, PlatformAndWriteErrorsAreOneLineEach) {
    const std::string platform = NoPlatformText("wayland", "QT_QPA_PLATFORM");
    EXPECT_EQ(std::count(platform.begin(), platform.end(), '\n'), 1);
    EXPECT_NE(platform.find("„wayland“"), std::string::npos);
    // A message about a named platform must not point to DISPLAY; the variable name passed in does
    // not contain that word.
    EXPECT_EQ(platform.find("DISPLAY"), std::string::npos);
    const std::string write = WriteErrorText("Zu wenig Speicherplatz");
    EXPECT_EQ(write, "vardel-cube: Schreibfehler: Zu wenig Speicherplatz\n");
}

}  // namespace
