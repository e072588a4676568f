#pragma once

#include "app/audio/Clip.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace bw {

/// A sound the game wants to hear now: a playing source (by a key that stays the same while it plays)
/// or a one-shot.
struct VoiceRequest {
    std::uint64_t key = 0;
    std::shared_ptr<const Clip> clip;
    float volume = 1.0f;  ///< 0..1, the listener's volume included
    float pitch = 1.0f;   ///< playback speed
    bool loop = false;
    /// A one-shot of the interface: heard while the listener is paused too.
    bool through_pause = false;
};

/// Mixes the voices into a mono stream. The game thread hands it the wanted voices each frame; the
/// audio thread renders. A source that keeps playing keeps its place in its clip; one that stops fades
/// out in a few milliseconds instead of clicking; volume changes glide the same way. Not locked: the
/// caller serialises `update` and `render`.
class Mixer {
public:
    /// The sources playing now (replacing the last list) and the one-shots started since.
    void update(const std::vector<VoiceRequest>& playing, const std::vector<VoiceRequest>& one_shots);
    /// Silence that keeps every voice where it is (the listener is paused), but for the one-shots
    /// that play through a pause.
    void set_paused(bool paused) { paused_ = paused; }
    /// Adds nothing and overwrites `out` with `frames` mono samples.
    void render(float* out, std::size_t frames);

    std::size_t voice_count() const { return voices_.size() + one_shots_.size(); }

private:
    struct Voice {
        std::shared_ptr<const Clip> clip;
        double position = 0.0;
        float volume = 0.0f;
        float target = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool wanted = true;
        bool through_pause = false;
    };
    /// Adds the voice into `out`; false once it has nothing more to play.
    static bool play(Voice& voice, float* out, std::size_t frames);

    std::unordered_map<std::uint64_t, Voice> voices_;
    std::vector<Voice> one_shots_;
    bool paused_ = false;
};

}  // namespace bw
