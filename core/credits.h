// Who made the program, as the about window and every saved cube file name it.
#pragma once

inline constexpr const char* kAuthorName = "Vardel Cube";
inline constexpr const char* kAuthorContact = "README.md";  // shown in parentheses; the README says how to reach the project
