/*
 * Turns lists of wanted sounds into mono samples. The update step matches requests to voices by
 * key and sets targets; the render step glides each voice toward its target and adds it to the
 * buffer, and what play returns decides whether the voice stays. A keyed voice leaves the map only
 * while rendering, once its request is gone and it has faded out or run to its end.
 */
#include "app/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr float glide_per_sample = 1.0f / (0.01f * Clip::rate);  ///< full volume in 10 ms
constexpr std::size_t most_one_shots = 24;
}  // namespace

void Mixer::update(const std::vector<VoiceRequest>& playing, const std::vector<VoiceRequest>& one_shots) {
    for (auto& [key, voice] : voices_) voice.wanted = false;
    for (const VoiceRequest& request : playing) {
        if (!request.clip || request.clip->samples.empty()) continue;
        auto found = voices_.find(request.key);
        // A new key, or a known key with another clip, starts at position 0 and volume 0 and
        // glides up.
        if (found == voices_.end() || found->second.clip != request.clip) {
            found = voices_.insert_or_assign(request.key, Voice{request.clip}).first;
        }
        Voice& voice = found->second;
        voice.target = request.volume;
        voice.pitch = request.pitch;
        voice.loop = request.loop;
        voice.wanted = true;
    }
    for (auto& [key, voice] : voices_) {
        if (!voice.wanted) voice.target = 0.0f;
    }
    for (const VoiceRequest& request : one_shots) {
        if (!request.clip || request.clip->samples.empty()) continue;
        // At the limit the oldest one-shot gives way to the new one.
        if (one_shots_.size() >= most_one_shots) one_shots_.erase(one_shots_.begin());
        one_shots_.push_back(
            Voice{request.clip, 0.0, request.volume, request.volume, request.pitch, false, false, request.through_pause});
    }
}

bool Mixer::play(Voice& voice, float* out, std::size_t frames) {
    const std::vector<float>& samples = voice.clip->samples;
    const auto length = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= length) {
            // A finished clip that is still wanted stays as a silent entry; erasing it would make
            // the next update start it again.
            if (!voice.loop) return voice.wanted;
            voice.position = std::fmod(voice.position, length);
        }
        if (voice.volume < voice.target) voice.volume = std::min(voice.target, voice.volume + glide_per_sample);
        else if (voice.volume > voice.target) voice.volume = std::max(voice.target, voice.volume - glide_per_sample);
        const auto at = static_cast<std::size_t>(voice.position);
        // Linear interpolation: position 2.25 gives three quarters of sample 2 and one quarter of
        // sample 3.
        const float share = static_cast<float>(voice.position - static_cast<double>(at));
        const std::size_t next = at + 1 < samples.size() ? at + 1 : (voice.loop ? 0 : at);
        out[i] += (samples[at] + (samples[next] - samples[at]) * share) * voice.volume;
        voice.position += voice.pitch;
    }
    return voice.wanted || voice.volume > 0.0f;
}

void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    if (!paused_) {
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (play(it->second, out, frames)) ++it;
            else it = voices_.erase(it);
        }
    }
    // The pause test comes first, so a held one-shot is not advanced.
    std::erase_if(one_shots_, [&](Voice& voice) { return (!paused_ || voice.through_pause) && !play(voice, out, frames); });
    // Squeezes the sum into -1..1, however many voices overlap.
    for (std::size_t i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace bw
