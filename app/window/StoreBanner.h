#pragma once

#include <string>

namespace bw {

class Store;

/// The saved progress store's notices over the game in a window: commits that began to fail or work
/// again. The damage found at open is the scenes' notice panel's to show, which stays until the
/// player dismisses it. Each new notice stays up for a few seconds of unscaled frame time, so a
/// player who looked away while driving, or paused, still catches it, and then leaves the picture
/// clear. Frame time as the engine takes it (at most a third of a second a frame), so a hitch
/// while a big scene is first drawn does not use up the notice before anyone saw it.
class StoreBanner {
public:
    /// How long a notice stays up, seconds of unscaled frame time.
    static constexpr double shown_seconds = 8.0;

    /// Takes up a notice `store` told since the last call, then counts `frame_seconds` (the
    /// engine's unscaled, capped frame time) off the one shown.
    void follow(const Store& store, double frame_seconds);
    /// The notice to draw this frame, or null.
    const std::string* text() const { return left_seconds_ > 0.0 ? &text_ : nullptr; }

private:
    std::string text_;
    double left_seconds_ = 0.0;
    int seen_ = 0;
};

}  // namespace bw
