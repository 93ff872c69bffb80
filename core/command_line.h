// The program's command line: what a start with arguments asks for, and the texts it prints.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // Run: the cube file to open at start; empty for none.
    std::string file;
    // Refuse: the short error for the terminal, ending in a newline.
    std::string error;
};

// Reads the arguments after the program's name. "--help"/"-h" and
// "--version"/"-V" win wherever they stand; "--" ends the options, so a file
// whose name begins with "-" can be named after it. One file at most.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The texts for the terminal (UTF-8, each ending in a newline).
std::string HelpText();
std::string VersionText(const std::string& version);
// Said when no window can be opened: no display, or it does not answer.
std::string NoDisplayText();
// Said when the platform that QT_QPA_PLATFORM names cannot start.
std::string NoPlatformText(const std::string& platform);
// Said when the help or version text cannot be written out (a full disk, a closed
// output); `reason` is the system's error in the user's words.
std::string WriteErrorText(const std::string& reason);

// Exit statuses of a start that does not run the program.
inline constexpr int kExitRefusedArguments = 2;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitWriteError = 1;
