#pragma once

#include "app/audio/ClipSynth.h"
#include "app/audio/Mixer.h"

#include <vector>

namespace bw {

class Engine;
class Object;

/// Reads the engine's audio model for the mixer: every playing sound source on an active object at
/// its volume times the listener's, each with the clip it names, the one-shots the sources started,
/// and the listener's pause. Sources that follow an engine play at the pace of the vehicle that
/// reports to the player's heads-up display. It takes the one-shots (that is what they wait for) and
/// changes nothing else.
class SoundScene {
public:
    struct Frame {
        std::vector<VoiceRequest> playing;
        std::vector<VoiceRequest> one_shots;
        bool paused = false;
    };

    Frame read(Engine& engine);

    /// The pace sources that follow an engine play at: the engine speed (or, lacking that, the road
    /// speed) of the vehicle that reports to the player's heads-up display, against idle; 1 when no
    /// vehicle does.
    static float engine_pitch(const Engine& engine);

private:
    void visit(Object& object, float listener_volume, float hum_pitch, Frame& frame);

    ClipSynth clips_;
};

}  // namespace bw
