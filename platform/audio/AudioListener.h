#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace bw {

/// The global listener: one volume and one pause switch over every sound of the game, and the
/// interface's own clips (a button's click), which belong to no object.
struct AudioListener {
    /// How many interface clips wait at most for the audio output; older ones are dropped, so a run
    /// with no output never piles them up.
    static constexpr std::size_t most_interface_clips = 8;

    float volume = 1.0f;  ///< 0..1
    bool paused = false;
    /// Interface clips started since the audio output last took them, oldest first.
    std::deque<std::string> interface_clips;

    /// Plays `clip` once at the listener's volume. A paused game's panels are the interface too, so
    /// such a clip is heard while the game's own sounds hold still.
    void play_interface(std::string clip) {
        interface_clips.push_back(std::move(clip));
        if (interface_clips.size() > most_interface_clips) interface_clips.pop_front();
    }
};

}  // namespace bw
