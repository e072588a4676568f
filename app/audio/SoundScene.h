#pragma once

#include "app/audio/ClipSynth.h"
#include "app/audio/Mixer.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace bw {

class Engine;
class Object;

/// Reads the engine's audio model for the mixer: every playing sound source on an active object at
/// its volume times the listener's, each with the clip it names, the one-shots the sources started,
/// and the listener's pause. Sources that follow an engine play at the pace of the vehicle that
/// reports to the player's heads-up display, louder as it pulls harder. The listener's interface
/// clips (a button's click) come as one-shots at the listener's volume that play through a pause.
/// It takes the one-shots and the interface clips (that is what they wait for) and changes nothing
/// else. A clip name the synthesiser lacks is an error in
/// the engine's log, once per name, and that sound stays silent.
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
    /// The share of its own volume, 0..1, a source that follows an engine plays at: quieter idling or
    /// coasting, full under full load (the engine load of the same vehicle); 1 when no vehicle reports.
    static float engine_loudness(const Engine& engine);

private:
    void visit(Engine& engine, Object& object, float listener_volume, const VoiceRequest& hum, Frame& frame);
    /// The clip `name`, or nullptr, logging a missing one once as an error naming `source`'s object
    /// (none: the interface).
    std::shared_ptr<const Clip> clip_for(Engine& engine, const std::string& name, const Object* source);

    ClipSynth clips_;
    std::unordered_set<std::string> missing_;
};

}  // namespace bw
