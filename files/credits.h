// Who made the program, as the about window and every saved cube file name it.
#pragma once

inline constexpr const char* kAuthorName = "Vardel-Cube-Team";
inline constexpr const char* kAuthorContact = "siehe README.md";  // shown in parentheses
