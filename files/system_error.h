// The system's errors: exceptions carrying the message the user reads, in German.
#pragma once

#include <stdexcept>
#include <string>

// Any error a command raises; what() is the message text in UTF-8.
class SystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
