#include "platform/render/DoorState.h"

#include <algorithm>

namespace bw {

void DoorState::set_open(bool open, double now) {
    from_ = openness(now);
    open_ = open;
    since_ = now;
}

float DoorState::openness(double now) const {
    // A door that takes no time at all is where it is told to be at once.
    if (!(travel_seconds > 0.0f)) return open_ ? 1.0f : 0.0f;
    const float moved = static_cast<float>(std::max(0.0, now - since_)) / travel_seconds;
    return open_ ? std::min(1.0f, from_ + moved) : std::max(0.0f, from_ - moved);
}

}  // namespace bw
