#pragma once

namespace bw {

/// The global listener: one volume and one pause switch over every sound of the game.
struct AudioListener {
    float volume = 1.0f;  ///< 0..1
    bool paused = false;
};

}  // namespace bw
