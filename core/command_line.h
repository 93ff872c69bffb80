// The program's command line: what a start with arguments asks for, and the texts it prints.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    // Run starts the program; Facelets, Check, Solve and ToFile answer a script without a window.
    enum class Action { Run, Help, Version, Refuse, Facelets, Check, Solve, ToFile };
    enum class Method { Short, Beginner, Cfop };
    Action action = Action::Run;
    // Run: the cube file to open at start; empty for none. ToFile: the cube file to write.
    std::string file;
    // Facelets, Check, Solve: a facelet string, a move sequence, a cube file or "-" for standard
    // input; ToFile: the state to write.
    std::string state;
    Method method = Method::Short;  // Solve
    int threads = 0;                // Solve: 0 for all cores
    bool optimal = false;           // Solve: the shortest solution, proven
    // Qt's own options, each with its value, passed on to Qt as every Qt program takes them.
    std::vector<std::string> qtArguments;
    // Refuse: the short error for the terminal, ending in a newline.
    std::string error;
};

// Reads the arguments after the program's name. "--help"/"-h" and
// "--version"/"-V" win wherever they stand; "--" ends the options, so a file
// whose name begins with "-" can be named after it. One file at most, and
// none beside a mode for scripts.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The texts for the terminal (UTF-8, each ending in a newline).
std::string HelpText();
std::string VersionText(const std::string& version);
// Said when no window can be opened: no display, or it does not answer.
std::string NoDisplayText();
// Said when the platform the user named cannot start; `namedBy` says where it was
// named ("QT_QPA_PLATFORM", "-platform").
std::string NoPlatformText(const std::string& platform, const std::string& namedBy);
// Said when the help or version text cannot be written out (a full disk, a closed
// output); `reason` is the system's error in the user's words.
std::string WriteErrorText(const std::string& reason);

// Exit statuses of a start that does not run the program, and of the modes for scripts.
inline constexpr int kExitRefusedArguments = 2;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitWriteError = 1;
inline constexpr int kExitRefusedInput = 1;
