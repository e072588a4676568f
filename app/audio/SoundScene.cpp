/*
 * Builds one frame of mixer requests from the engine's objects. Reading computes the engine pitch
 * and loudness once, walks the object tree from each root collecting one-shots and playing
 * sources, then empties the listener's list of interface clips. Every clip is looked up by name
 * through one helper, which keeps the set of names already reported as missing.
 */
#include "app/audio/SoundScene.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <utility>

namespace bw {

namespace {
constexpr float idle_rpm = 800.0f;
/// An idling engine is still heard, well under a pulling one.
constexpr float idle_loudness = 0.45f;

// The generation fills the high 32 bits and the index the low ones, so a source that reuses an
// index under a new generation gets a new key, and with it a new voice.
std::uint64_t key_of(const SoundSource& source) {
    return (static_cast<std::uint64_t>(source.id().generation) << 32) | source.id().index;
}

/// The vehicle whose engine is heard: the one that reports to the player's heads-up display.
const VehicleController* heard_vehicle(const Engine& engine) {
    for (const Behaviour* behaviour : engine.behaviours()) {
        const auto* vehicle = dynamic_cast<const VehicleController*>(behaviour);
        if (vehicle != nullptr && vehicle->is_active_and_enabled() && vehicle->reports_to_player_hud()) return vehicle;
    }
    return nullptr;
}
}  // namespace

float SoundScene::engine_pitch(const Engine& engine) {
    const VehicleController* vehicle = heard_vehicle(engine);
    if (vehicle == nullptr) return 1.0f;
    const float rpm = vehicle->rpm();
    // 1600 rpm gives 2.0. Without a positive rpm the road speed stands in, and 60 km/h also gives
    // 2.0.
    const float pitch = rpm > 0.0f ? rpm / idle_rpm : 1.0f + vehicle->speed_kmh() / 60.0f;
    return std::clamp(pitch, 0.7f, 3.2f);
}

float SoundScene::engine_loudness(const Engine& engine) {
    const VehicleController* vehicle = heard_vehicle(engine);
    if (vehicle == nullptr) return 1.0f;
    // Half load gives 0.45 + 0.55 * 0.5 = 0.725.
    return idle_loudness + (1.0f - idle_loudness) * std::clamp(vehicle->engine_load(), 0.0f, 1.0f);
}

SoundScene::Frame SoundScene::read(Engine& engine) {
    Frame frame;
    frame.paused = engine.listener().paused;
    const float listener_volume = std::clamp(engine.listener().volume, 0.0f, 1.0f);
    VoiceRequest hum;
    hum.pitch = engine_pitch(engine);
    hum.volume = engine_loudness(engine);
    for (const auto& root : engine.roots()) visit(engine, *root, listener_volume, hum, frame);
    // The exchange leaves an empty list behind, so a click is played once and not again on the
    // next frame.
    for (const std::string& name : std::exchange(engine.listener().interface_clips, {})) {
        if (auto clip = clip_for(engine, name, nullptr)) {
            frame.one_shots.push_back({0, std::move(clip), listener_volume, 1.0f, false, true});
        }
    }
    return frame;
}

void SoundScene::visit(Engine& engine, Object& object, float listener_volume, const VoiceRequest& hum,
                       Frame& frame) {
    for (const auto& component : object.components()) {
        auto* source = dynamic_cast<SoundSource*>(component.get());
        if (source == nullptr) continue;
        // One-shots are taken before the playing test below, so a source that is not playing still
        // has its one-shots heard.
        for (const SoundSource::OneShot& shot : source->take_one_shots()) {
            if (auto clip = clip_for(engine, shot.clip, &object)) {
                const float volume = shot.volume * source->volume() * listener_volume;
                frame.one_shots.push_back({0, std::move(clip), volume, 1.0f, false});
            }
        }
        if (!source->playing() || source->clip().empty()) continue;
        auto clip = clip_for(engine, source->clip(), &object);
        if (!clip) continue;
        const bool engine_sound = source->follows_engine();
        const float volume = source->volume() * listener_volume * (engine_sound ? hum.volume : 1.0f);
        frame.playing.push_back(
            {key_of(*source), std::move(clip), volume, engine_sound ? hum.pitch : 1.0f, source->loop()});
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) visit(engine, object.child(i), listener_volume, hum, frame);
}

std::shared_ptr<const Clip> SoundScene::clip_for(Engine& engine, const std::string& name, const Object* source) {
    auto clip = clips_.clip(name);
    // The insert succeeds only the first time a name is missing, which keeps a sound requested
    // every frame from filling the log.
    if (!clip && missing_.insert(name).second) {
        const std::string from = source != nullptr ? "a sound source on " + source->path() : "the interface";
        engine.log_error("no sound clip is called \"" + name + "\" (" + from + ")");
    }
    return clip;
}

}  // namespace bw
