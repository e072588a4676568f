/*
 * Works out whether a source sounds from its enabled flag and its object's activity, and queues
 * one-shots for the audio output.
 */
#include "platform/audio/SoundSource.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
// NaN is tested first because clamp's comparisons would let it through.
float unit(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
}  // namespace

void SoundSource::set_volume(float volume) { volume_ = unit(volume); }

bool SoundSource::play_one_shot(std::string clip, float volume) {
    if (!playing_) return false;
    // Must come before the push, which moves `clip` away.
    engine().trace().emit("sound", {{"path", object().path()}, {"clip", clip}});
    one_shots_.push_back({std::move(clip), unit(volume)});
    if (one_shots_.size() > max_pending_one_shots) one_shots_.pop_front();
    return true;
}

// The argument alone does not decide: a disabled source stays silent on an active object.
void SoundSource::on_hierarchy_active(bool /*active*/) { refresh(); }

void SoundSource::refresh() {
    const bool now = is_active_and_enabled();
    if (now == playing_) return;
    playing_ = now;
    if (!engine().building()) engine().trace().emit("sound", {{"path", object().path()}, {"on", playing_}});
}

}  // namespace bw
