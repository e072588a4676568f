#pragma once

#include "app/audio/Mixer.h"
#include "app/audio/SoundScene.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace bw {

class Engine;

/// The sound card, fed by the mixer from SDL's audio thread. Without a sound device the game runs
/// silent: `problem()` says why.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open() const { return device_ != 0; }
    const std::string& problem() const { return problem_; }

    /// Hands the engine's audio model of this frame to the mixer.
    void update(Engine& engine);
    /// Stops and restarts the output (the window lost or got focus), keeping every voice's place.
    void set_suspended(bool suspended);

private:
    static void fill(void* self, Uint8* stream, int bytes);

    SoundScene scene_;
    Mixer mixer_;
    std::vector<float> mono_;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    std::string problem_;
};

}  // namespace bw
