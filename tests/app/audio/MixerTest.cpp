/*
 * Renders the mixer into plain buffers, with no sound device, and inspects the samples, then does
 * the same for the clips ClipSynth makes. A mixer test hands update the sources that should be
 * sounding and the one-shots to start, then calls render. Time passes only through the frames
 * rendered, so the frame counts in each test are chosen against the lengths of its clips.
 */
#include "app/audio/ClipSynth.h"
#include "app/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bw {
namespace {

// The clip is flat, not rising: each sample is 0.5. Any step found in the output therefore comes
// from the mixer's own changes of volume and not from the clip.
std::shared_ptr<const Clip> ramp(std::size_t length) {
    auto clip = std::make_shared<Clip>();
    for (std::size_t i = 0; i < length; ++i) clip->samples.push_back(0.5f);
    return clip;
}

// Each call carries on where the last one stopped, so a call whose result is dropped still moves
// the voices forward.
std::vector<float> render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames);
    mixer.render(out.data(), frames);
    return out;
}

// A click is a jump between neighbouring samples. Fewer than two samples give 0, and a jump
// between two separate buffers is not seen.
float largest_step(const std::vector<float>& samples) {
    float step = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    return step;
}

TEST(Mixer, APlayingSourceKeepsPlayingAndAStoppedOneFadesOut) {
    Mixer mixer;
    const auto tone = ramp(1000);
    // The 7 identifies the source from one update to the next. The clip loops because 2000 frames
    // run through its 1000 samples twice.
    mixer.update({{7, tone, 1.0f, 1.0f, true}}, {});
    const std::vector<float> rising = render(mixer, 2000);
    // Starting at full volume would step from 0 to about 0.46, the tanh of 0.5, far above this
    // limit.
    EXPECT_LT(largest_step(rising), 0.01f);  // glides in rather than clicking
    EXPECT_GT(rising.back(), 0.4f);
    mixer.update({{7, tone, 1.0f, 1.0f, true}}, {});
    // The first sample is already loud, so naming the same source again continued its voice
    // instead of gliding in anew.
    EXPECT_GT(render(mixer, 100).front(), 0.4f);
    // Leaving a source out of the list is what stops it; its voice lives on until the fade has
    // been rendered.
    mixer.update({}, {});
    const std::vector<float> falling = render(mixer, 2000);
    EXPECT_LT(largest_step(falling), 0.01f);
    EXPECT_EQ(falling.back(), 0.0f);
    EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST(Mixer, OneShotsPlayOnceAndPausingHoldsEverything) {
    Mixer mixer;
    mixer.update({}, {{0, ramp(100), 1.0f, 1.0f, false}});
    EXPECT_GT(render(mixer, 50)[49], 0.1f);
    // 50 and 100 frames together pass the end of the 100 samples, after which the one-shot's voice
    // must be gone without any further update.
    render(mixer, 100);
    EXPECT_EQ(mixer.voice_count(), 0u);

    mixer.update({{1, ramp(480), 1.0f, 1.0f, false}}, {});
    mixer.set_paused(true);
    const std::vector<float> quiet = render(mixer, 1000);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float s) { return s == 0.0f; }));
    mixer.set_paused(false);
    const std::vector<float> resumed = render(mixer, 600);
    // Of the 600 frames, number 400 lies inside the 480 samples and 590 beyond them. Had the 1000
    // paused frames used up the clip, both would be silent.
    EXPECT_GT(resumed[400], 0.1f);   // the clip was not used up while paused
    EXPECT_EQ(resumed[590], 0.0f);   // and a clip that does not loop ends
    EXPECT_EQ(mixer.voice_count(), 1u);  // still playing as far as the game is concerned
}

TEST(Mixer, InterfaceOneShotsPlayThroughAPauseThatHoldsTheGamesSounds) {
    Mixer mixer;
    VoiceRequest click{0, ramp(100), 1.0f, 1.0f, false};
    click.through_pause = true;
    // The first list holds the game's loop; the second holds two one-shots alike in everything but
    // through_pause.
    mixer.update({{1, ramp(480), 1.0f, 1.0f, true}}, {click, {0, ramp(100), 1.0f, 1.0f, false}});
    mixer.set_paused(true);
    // Only the click: the loop and the game's one-shot hold still.
    const std::vector<float> paused = render(mixer, 50);
    // One voice at full volume gives tanh(0.5), about 0.46. A second one leaking through would
    // bring it to tanh(1.0), about 0.76.
    EXPECT_NEAR(paused[49], std::tanh(ramp(100)->samples[49]), 1e-4f);
    render(mixer, 100);
    // The click's 100 samples end within these 150 frames, which leaves the two voices that were
    // held.
    EXPECT_EQ(mixer.voice_count(), 2u);
    mixer.set_paused(false);
    // Louder than one voice alone can be, so both held sounds are heard again.
    EXPECT_GT(render(mixer, 50)[49], std::tanh(ramp(480)->samples[49]));
}

TEST(ClipSynth, LoopedClipsJoinWithoutAClickAndOthersEndInSilence) {
    const auto in_range = [](const Clip& clip) {
        return std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::abs(s) <= 1.0f; });
    };
    for (const char* name :
         {"engine_rev", "brake_squeal", "horn_1", "horn_2", "horn_3", "reverse_beeper", "coin_count",
          "gameplay_music", "rain", "wipers"}) {
        const Clip clip = ClipSynth::make(name).value();
        ASSERT_GT(clip.samples.size(), 1000u) << name;
        EXPECT_TRUE(in_range(clip)) << name;
        float steepest = 0.0f;
        for (std::size_t i = 1; i < clip.samples.size(); ++i) {
            steepest = std::max(steepest, std::abs(clip.samples[i] - clip.samples[i - 1]));
        }
        // The step from the last sample back to the first is no bigger than the clip's own steps.
        EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), steepest * 1.1f) << name;
    }
    for (const char* name : {"bus_door", "pickup", "gear_change", "whistle", "beep", "beep_go", "crash", "blast",
                             "button_click", "win_jingle", "fail"}) {
        const Clip clip = ClipSynth::make(name).value();
        ASSERT_GT(clip.samples.size(), 1000u) << name;
        EXPECT_TRUE(in_range(clip)) << name;
        // A clip that does not loop just stops, so a last sample far from zero would be heard as a
        // click.
        EXPECT_LT(std::abs(clip.samples.back()), 0.02f) << name;
        // Without a least peak, a clip of pure silence would pass the checks above.
        EXPECT_GT(*std::max_element(clip.samples.begin(), clip.samples.end()), 0.1f) << name;
    }
}

TEST(ClipSynth, ANameTheTableLacksHasNoClip) {
    EXPECT_FALSE(ClipSynth::make("no_such_clip"));
    EXPECT_FALSE(ClipSynth::has("no_such_clip"));
    EXPECT_FALSE(ClipSynth::has(""));
    ClipSynth synth;
    EXPECT_EQ(synth.clip("no_such_clip"), nullptr);
    // Equal pointers mean that both calls share one clip, so asking again does not build a second
    // one.
    EXPECT_EQ(synth.clip("pickup"), synth.clip("pickup"));
}

/// Power at `hz` over `samples` by Goertzel's filter, against the clip's whole power: near 1 for a pure tone.
double share_at(const std::vector<float>& samples, double hz) {
    // The angle the wave at hz turns through in one sample, in radians.
    const double w = 2.0 * std::acos(-1.0) * hz / Clip::rate;
    double s1 = 0.0;
    double s2 = 0.0;
    double total = 0.0;
    for (const float x : samples) {
        // s1 and s2 are the filter's last two outputs, so they must be shifted in this order: s2
        // takes the old s1 before s1 is overwritten.
        const double s0 = x + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
        total += static_cast<double>(x) * x;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    // For a tone of height A over N samples, power is about (A*N/2)^2 and total about A*A*N/2, so
    // the quotient comes to 1. Silence has a total of 0 and is answered with 0 instead of being
    // divided.
    return total > 0.0 ? 2.0 * power / (static_cast<double>(samples.size()) * total) : 0.0;
}

TEST(ClipSynth, TheGameplayMusicIsATuneOfSeveralBarsAndNotOneTone) {
    const Clip music = ClipSynth::make("gameplay_music").value();
    EXPECT_GE(music.seconds(), 8.0);
    EXPECT_LT(share_at(music.samples, 440.0), 0.2);
    // Its bars differ: the second half of the loop is not the first one again.
    const std::size_t half = music.samples.size() / 2;
    double difference = 0.0;
    for (std::size_t i = 0; i < half; ++i) difference += std::abs(music.samples[i] - music.samples[half + i]);
    EXPECT_GT(difference / static_cast<double>(half), 0.01);
}

}  // namespace
}  // namespace bw
