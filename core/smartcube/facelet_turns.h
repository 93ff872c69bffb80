// Face turns on a 54-letter facelet string (U R F D L B order, Kociemba numbering), and the
// tracker that tells whether a cube's reported state is the one its turns lead to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace smartcube {

inline constexpr std::string_view SolvedFacelets = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB";

// `facelets` after a quarter turn of `face` (U R F D L B); unchanged for another letter or a
// string that is not 54 letters long.
std::string TurnFacelets(std::string facelets, char face, bool clockwise);

// Whether the text is 54 letters with nine of each face letter and the centres in place.
bool LooksLikeFacelets(std::string_view facelets);

// Follows the turns and compares every state the cube reports with the expected one.
class StateTracker {
public:
    void turn(char face, bool clockwise);
    // True when `reported` is not the expected state (or nothing was known yet); the
    // tracker takes the reported state either way.
    bool reported(std::string_view reported);
    const std::optional<std::string>& expected() const { return expected_; }
    void reset(std::optional<std::string> state = std::nullopt) { expected_ = std::move(state); }

private:
    std::optional<std::string> expected_;
};

}  // namespace smartcube
