// The system's errors: exceptions carrying the message the user reads, in German.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Any error a command raises; what() is the message text in UTF-8.
class SystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user's words for an operating-system error number (errno).
std::string IoErrorMessage(int errnum);

// A failure to open, read, write or close a file, with the system's error number.
class InOutError : public SystemError {
public:
    explicit InOutError(int errnum);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// A text that is not a decimal number; `text` is UTF-8 and may be empty.
class ConversionError : public SystemError {
public:
    explicit ConversionError(std::string_view text);
};

// A digit that is a number but no colour index (0..6).
class ColourValueError : public SystemError {
public:
    explicit ColourValueError(std::string_view text);
};

// What a path names when it is no regular file.
enum class SpecialFile { Pipe, Device, Socket, Other };

// Opening something that is no file at all, such as a pipe or a device: it
// holds no cube, and reading it could block or never end.
class NotACubeFileError : public SystemError {
public:
    explicit NotACubeFileError(SpecialFile kind);
};

// Saving onto a pipe or a device: nothing there keeps what is written.
class CannotHoldCubeError : public SystemError {
public:
    explicit CannotHoldCubeError(SpecialFile kind);
};
