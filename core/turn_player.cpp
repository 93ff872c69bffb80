// The turns the 3D view plays after the document has made them.
#include "core/turn_player.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns finished cube turns into a queue of timed, eased steps. play() first runs the old queue up
// to now, then appends what PlayedSteps() makes and shortens the durations if too much is waiting.
// advance() spends elapsed time on the front step, and finishFront() applies that step's turns to
// shown_. So shown_ is the cube just before the front step, and pose() gives that step's partial
// angle.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

}  // namespace

std::vector<TurnPlayer::Step> PlayedSteps(const std::vector<Turn>& turns) {
    std::vector<TurnPlayer::Step> steps;
    for (const Turn& t : turns) {
        if (t.distance < 1 || t.dimension < 1 || t.dimension > 3 || t.column < 1 || t.column > 3) continue;
        const int quarters = t.distance % 4;
        if (quarters == 0) continue;  // four quarters: the layer is where it was
        // Distance 7 leaves 3 quarters, played as one quarter the other way; the stored turn keeps
        // its full distance.
        const long double angle = QuarterTurnAngle(t.dimension, t.direction) * (quarters == 3 ? -1 : quarters);
        if (!steps.empty()) {
            TurnPlayer::Step& last = steps.back();
            const LayerPose& p = last.target;
            // Equal turns of columns 1, 2, 3 grow one step to 1..3; column 1 followed by 3 stays
            // two steps.
            const bool beside = t.column == p.firstColumn - 1 || t.column == p.lastColumn + 1;
            // Half turns either way end alike.
            const bool alike = p.angle == angle || (quarters == 2 && last.duration == TurnPlayer::kHalfTurn);
            if (p.dimension == t.dimension && alike && beside && last.turnCount < 3) {
                last.target.firstColumn = std::min(p.firstColumn, t.column);
                last.target.lastColumn = std::max(p.lastColumn, t.column);
                last.turns[static_cast<std::size_t>(last.turnCount++)] = t;
                continue;
            }
        }
        TurnPlayer::Step step;
        step.target = {t.dimension, t.column, t.column, angle};
        step.turns[0] = t;
        step.turnCount = 1;
        step.duration = quarters == 2 ? TurnPlayer::kHalfTurn : TurnPlayer::kQuarterTurn;
        steps.push_back(step);
    }
    return steps;
}

long double TurnPlayer::Ease(long double t) {
    t = std::clamp(t, 0.0L, 1.0L);
    return (1 - cosl(kPi * t)) / 2;
}

void TurnPlayer::play(const CubeFaces& before, const std::vector<Turn>& turns, Seconds now) {
    // Passed time belongs to the old steps; this may empty the queue, hence the second test.
    if (playing())
        advance(now);
    if (!playing()) {
        shown_ = before;
        progress_ = 0;
        // Without this, idle time would be played off the new steps.
        last_ = now;
    }
    // Turns that change nothing add no step: the shown cube still leads up to the document's.
    const std::vector<Step> steps = PlayedSteps(turns);
    for (const Step& s : steps) queue_.push_back(s);
    const Seconds left = remaining();
    if (left > kMostQueued) {
        const Seconds scale = kMostQueued / left;
        // Twenty fresh quarter turns last 5 s, so a scale of 0.4 makes each 0.1 s.
        for (Step& s : queue_) s.duration *= scale;  // the front step keeps its share played
    }
}

void TurnPlayer::stop() {
    // shown_ stays behind; the next play() replaces it because nothing plays.
    queue_.clear();
    progress_ = 0;
}

void TurnPlayer::finishFront() {
    const Step& s = queue_.front();
    // Must come before pop_front(), which destroys the step s refers to.
    for (int k = 0; k < s.turnCount; ++k) TurnSlice(shown_, s.turns[static_cast<std::size_t>(k)]);
    queue_.pop_front();
    progress_ = 0;
}

void TurnPlayer::advance(Seconds now) {
    Seconds elapsed = std::max<Seconds>(0, now - last_);
    last_ = std::max(last_, now);
    while (playing() && elapsed > 0) {
        const Step& s = queue_.front();
        const Seconds left = (1 - progress_) * s.duration;
        if (elapsed >= left) {
            // The rest goes to the next step: 0.2 s with 0.125 s left gives a following quarter
            // turn 0.075 s, a share of 0.3.
            elapsed -= left;
            finishFront();
        } else {
            progress_ += elapsed / s.duration;
            elapsed = 0;
        }
    }
}

std::optional<LayerPose> TurnPlayer::pose() const {
    if (!playing()) return std::nullopt;
    LayerPose p = queue_.front().target;
    p.angle = p.angle * Ease(progress_);
    return p;
}

TurnPlayer::Seconds TurnPlayer::remaining() const {
    Seconds left = 0;
    for (const Step& s : queue_) left += s.duration;
    if (playing()) left -= progress_ * queue_.front().duration;
    return left;
}
