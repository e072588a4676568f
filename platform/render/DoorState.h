#pragma once

#include "platform/core/Component.h"

namespace bw {

/// How far a door stands open, for drawing. Whoever works the door says open or shut; the door then
/// swings there at a steady pace over game time, from wherever it stood, so nobody has to move it
/// frame by frame and a paused game holds it still.
class DoorState : public Component {
public:
    float travel_seconds = 0.4f;  ///< s of game time from shut to fully open

    /// Sends the door towards open (true) or shut from game time `now` (s).
    void set_open(bool open, double now);
    /// True from the last `set_open(true)` until a `set_open(false)`.
    bool open() const { return open_; }
    /// 0 shut .. 1 open, at game time `now` (s; not before the last `set_open`).
    float openness(double now) const;

private:
    bool open_ = false;
    float from_ = 0.0f;   ///< the openness when last told
    double since_ = 0.0;  ///< s, game time when last told
};

}  // namespace bw
