// What goes out to and comes in from other programs as text: the pasted state's log line and the moves that make a state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/face_turns.h"
#include "core/state_text.h"

// The longest text taken from the clipboard or a drop; a longer one is refused before it is read
// (a move sequence of a million moves is far shorter).
inline constexpr std::size_t kStateTextLimit = 8u << 20;
inline constexpr const char* kStateTextTooLong = "Der Text ist zu lang für einen Würfelzustand";

// The event log's line of a pasted or dropped state: "Zustand eingefügt: UUUU…" with the facelet
// string, or "Zustand eingefügt: R U R' U' (4 Züge)" with the moves as written (spaces run together,
// a long sequence cut after its first characters).
std::string PastedStateLogLine(const StateFromText& state, std::string_view text);

// The moves that make the state a solution solves, from solved: the solution backwards, each move inverted.
std::vector<LayerMove> InverseMoves(const std::vector<LayerMove>& solution);
