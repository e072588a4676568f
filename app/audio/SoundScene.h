#pragma once

#include "app/audio/ClipSynth.h"
#include "app/audio/Mixer.h"

#include <vector>

namespace bw {

class Engine;
class Object;

/// Reads the engine's audio model for the mixer: every playing sound source on an active object at
/// its volume times the listener's, the one-shots the sources started, and the listener's pause. The
/// engine hum follows the player's engine speed. It takes the one-shots (that is what they wait for)
/// and changes nothing else.
class SoundScene {
public:
    struct Frame {
        std::vector<VoiceRequest> playing;
        std::vector<VoiceRequest> one_shots;
        bool paused = false;
    };

    Frame read(Engine& engine);

    /// The speed the engine hum plays at: the player's engine speed (or, lacking that, its road speed)
    /// against idle.
    static float engine_pitch(const Engine& engine);

private:
    void visit(Object& object, float listener_volume, float hum_pitch, Frame& frame);

    ClipSynth clips_;
};

}  // namespace bw
