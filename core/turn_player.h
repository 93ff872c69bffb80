// The turns the 3D view plays after the document has made them: a queue of
// layer turns, each eased from rest to rest, with a clock the caller supplies.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "core/cube.h"
#include "core/layer_turn.h"
#include "core/turns.h"

class TurnPlayer {
public:
    // Seconds, from any fixed start.
    using Seconds = double;
    static constexpr Seconds kQuarterTurn = 0.25;
    static constexpr Seconds kHalfTurn = 0.35;
    // However many turns come, the queue never holds more than this much play:
    // a scramble or a long sequence plays faster so that it ends within it.
    static constexpr Seconds kMostQueued = 2.0;

    // One played step: the slices turned together (one turn, or the two or three
    // of a wide or whole-cube turn) and the turns that make it.
    struct Step {
        LayerPose target;  // the whole turn's angle
        std::array<Turn, 3> turns{};
        int turnCount = 0;
        Seconds duration = 0;
    };

    // The turns a command has just made, in order. `before` is the cube before
    // them; it is only read when nothing plays (while steps play, the shown
    // cube and the queue already lead up to it).
    void play(const CubeFaces& before, const std::vector<Turn>& turns, Seconds now);
    // Ends all play at once.
    void stop();
    // Plays on to `now`: finished steps leave the queue.
    void advance(Seconds now);

    bool playing() const { return !queue_.empty(); }
    // The stickers before the step that plays now; only while playing.
    const CubeFaces& shown() const { return shown_; }
    // The step that plays now, at its eased angle; none when nothing plays.
    std::optional<LayerPose> pose() const;
    // The play left in the queue.
    Seconds remaining() const;
    std::size_t queuedSteps() const { return queue_.size(); }

    // The eased share (0..1) of a step's angle at the share `t` of its time.
    static long double Ease(long double t);

private:
    void finishFront();

    CubeFaces shown_{};
    std::deque<Step> queue_;
    double progress_ = 0;  // the share played of the front step, 0..1
    Seconds last_ = 0;
};

// The steps that show these turns: turns that change nothing are left out, a
// turn of three quarters plays as one quarter the other way, and neighbouring
// slices that turn alike (x, y, z; a wide turn) play together.
std::vector<TurnPlayer::Step> PlayedSteps(const std::vector<Turn>& turns);
