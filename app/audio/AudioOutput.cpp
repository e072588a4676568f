/*
 * Opens an SDL audio device and plays the mixer's mono output on all its channels. Once per frame
 * `update` passes the sounds read from the engine to the mixer, while SDL calls `fill` on its own
 * thread to render them. The mixer is shared by both threads, so changes to it are made under the
 * device lock.
 */
#include "app/audio/AudioOutput.h"

namespace bw {

namespace {
// About 21 ms of sound at 48000 samples per second.
constexpr Uint16 buffer_frames = 1024;
}

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no sound: ") + SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = Clip::rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = buffer_frames;
    want.callback = &AudioOutput::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the channel count may differ from the request; SDL converts rate and format if the
    // hardware needs it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        problem_ = std::string("no sound: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    channels_ = have.channels;
    // Sized before playback starts, so the callback needn't allocate.
    mono_.resize(static_cast<std::size_t>(have.samples) * 2);
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // A failed constructor has already shut the subsystem down if it had started.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::update(Engine& engine) {
    SoundScene::Frame frame = scene_.read(engine);
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.update(frame.playing, frame.one_shots);
    mixer_.set_paused(frame.paused);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::set_suspended(bool suspended) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
}

void AudioOutput::fill(void* self, Uint8* stream, int bytes) {
    auto& output = *static_cast<AudioOutput*>(self);
    float* out = reinterpret_cast<float*>(stream);
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) / static_cast<std::size_t>(output.channels_);
    // Plays silence if SDL asks for more frames than the buffer holds.
    if (output.mono_.size() < frames) {
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    output.mixer_.render(output.mono_.data(), frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Channels are interleaved: in stereo, sample 3 goes to `out[6]` and `out[7]`.
        for (int c = 0; c < output.channels_; ++c) out[i * static_cast<std::size_t>(output.channels_) + static_cast<std::size_t>(c)] = output.mono_[i];
    }
}

}  // namespace bw
