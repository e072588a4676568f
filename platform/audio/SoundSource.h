#pragma once

#include "platform/core/Component.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace bw {

/// A sound on an object. It plays while it is enabled on an object active in the hierarchy: the
/// scene sets a source up to play when enabled, and scripts switch it on and off. Each change of
/// that playing state outside scene building is traced as `sound` {path, on}. The global listener
/// (`Engine::listener()`) mutes or pauses every source at once.
class SoundSource : public Component {
public:
    /// How many one-shots wait at most for the audio output; older ones are dropped, so a run with
    /// no output never piles them up.
    static constexpr std::size_t max_pending_one_shots = 16;

    /// The clip played while enabled, by asset name.
    const std::string& clip() const { return clip_; }
    void set_clip(std::string clip) { clip_ = std::move(clip); }
    /// 0..1; clamped, a value that is not a number counts as 0.
    float volume() const { return volume_; }
    void set_volume(float volume);
    /// True to repeat the clip for as long as the source plays.
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    /// True for an engine's sound: it plays faster as the engine it is heard from turns faster (the
    /// engine of the vehicle that reports to the player's heads-up display).
    bool follows_engine() const { return follows_engine_; }
    void set_follows_engine(bool follows) { follows_engine_ = follows; }

    /// Enabled on an object active in the hierarchy.
    bool playing() const { return playing_; }

    /// A clip to play once, at a share of the source's volume.
    struct OneShot {
        std::string clip;
        float volume = 1.0f;  ///< 0..1, times the source's volume

        bool operator==(const OneShot&) const = default;
    };

    /// Plays `clip` once over whatever the source plays (a click) at `volume` (0..1, clamped; not a
    /// number counts as 0) times the source's, traced as `sound` {path, clip}. Only a source that is
    /// enabled on an active object plays it; false otherwise.
    bool play_one_shot(std::string clip, float volume = 1.0f);
    /// Hands the one-shots started since the last call to the audio output, oldest first.
    std::deque<OneShot> take_one_shots() { return std::exchange(one_shots_, {}); }

protected:
    void on_hierarchy_active(bool active) override;
    void on_enabled_changed() override { refresh(); }

private:
    void refresh();

    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool follows_engine_ = false;
    bool playing_ = false;
    std::deque<OneShot> one_shots_;
};

}  // namespace bw
