#include "app/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace bw {

namespace {
constexpr double tau = 6.283185307179586;
/// s from one sweep of the wipers to the next.
constexpr double wiper_period = 1.2;

/// Samples for `seconds`, each from `wave` at its time.
Clip render(double seconds, const std::function<double(double)>& wave) {
    Clip clip;
    const auto count = static_cast<std::size_t>(seconds * Clip::rate);
    clip.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / Clip::rate;
        clip.samples[i] = static_cast<float>(std::clamp(wave(t), -1.0, 1.0));
    }
    return clip;
}

/// Repeatable noise, so the same clip sounds the same every run.
class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x853c49e6748fea9bull;
};

/// Rises over `attack` and falls over `release` seconds at the ends of a `length` second note.
double envelope(double t, double length, double attack, double release) {
    if (t < 0.0 || t > length) return 0.0;
    return std::min({1.0, t / attack, (length - t) / release});
}

double soft_square(double phase, double drive) { return std::tanh(std::sin(phase) * drive) / std::tanh(drive); }

double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Whole cycles of every partial fit the clip's length, so looping it is seamless.
Clip engine_hum() {
    return render(2.0, [](double t) {
        const double f = 50.0;
        double s = 0.0;
        const std::array<double, 6> partials{0.55, 0.35, 0.22, 0.14, 0.08, 0.05};
        for (std::size_t k = 0; k < partials.size(); ++k) s += partials[k] * std::sin(tau * f * static_cast<double>(k + 1) * t);
        s += 0.3 * std::sin(tau * 25.0 * t);
        const double firing = 0.75 + 0.25 * std::sin(tau * 100.0 * t);
        return 0.5 * s * firing;
    });
}

Clip horn(std::vector<double> notes, double drive) {
    return render(1.0, [notes = std::move(notes), drive](double t) {
        double s = 0.0;
        for (const double f : notes) s += soft_square(tau * f * t, drive);
        return 0.55 * s / static_cast<double>(notes.size());
    });
}

Clip reverse_beeper() {
    return render(0.8, [](double t) { return 0.5 * envelope(t, 0.4, 0.005, 0.005) * std::sin(tau * 1000.0 * t); });
}

Clip coin_count() {
    return render(0.15, [](double t) {
        const double ding = std::exp(-t * 30.0) * (std::sin(tau * 1976.0 * t) + 0.5 * std::sin(tau * 2637.0 * t));
        return 0.35 * ding * envelope(t, 0.15, 0.001, 0.01);
    });
}

Clip bus_door() {
    Noise noise;
    double low = 0.0;
    return render(1.0, [noise, low](double t) mutable {
        low += 0.18 * (noise.next() - low);
        const double hiss = (noise.next() - low) * std::exp(-t * 3.0) * envelope(t, 1.0, 0.02, 0.2);
        const double thunk = std::sin(tau * 70.0 * t) * std::exp(-std::max(0.0, t - 0.75) * 25.0) * (t > 0.75 ? 1.0 : 0.0);
        return 0.45 * hiss + 0.6 * thunk;
    });
}

/// The gearbox's clunk: a dull knock with a short metallic tick on top.
Clip gear_change() {
    Noise noise;
    return render(0.3, [noise](double t) mutable {
        const double knock = std::sin(tau * 95.0 * t) * std::exp(-t * 28.0);
        const double tick = noise.next() * std::exp(-t * 90.0);
        return envelope(t, 0.3, 0.001, 0.05) * (0.45 * knock + 0.25 * tick);
    });
}

// Whole cycles of every partial and of the wobble fit the second, so the squeal loops for as long as
// the brakes are held.
Clip brake_squeal() {
    return render(1.0, [](double t) {
        const double wobble = 0.7 + 0.3 * std::sin(tau * 6.0 * t);
        const double warble = 0.4 * std::sin(tau * 11.0 * t);
        const double tone = std::sin(tau * 2900.0 * t) + 0.45 * std::sin(tau * 4350.0 * t + warble) +
                            0.2 * std::sin(tau * 5800.0 * t);
        return 0.22 * wobble * tone;
    });
}

Clip whistle() {
    Noise noise;
    double phase = 0.0;
    return render(0.9, [noise, phase](double t) mutable {
        const double f = 2600.0 + 180.0 * std::sin(tau * 28.0 * t);
        phase += tau * f / Clip::rate;
        return envelope(t, 0.9, 0.02, 0.08) * (0.45 * std::sin(phase) + 0.05 * noise.next());
    });
}

Clip beep() {
    return render(0.25, [](double t) { return 0.5 * envelope(t, 0.18, 0.004, 0.03) * std::sin(tau * 880.0 * t); });
}

Clip crash() {
    Noise noise;
    return render(1.2, [noise](double t) mutable {
        const double burst = noise.next() * std::exp(-t * 7.0);
        const double thump = std::sin(tau * 55.0 * t) * std::exp(-t * 9.0);
        double ring = 0.0;
        for (const double f : {523.0, 1187.0, 1911.0, 2753.0}) ring += std::sin(tau * f * t) * std::exp(-t * (2.0 + f / 800.0));
        return 0.55 * burst + 0.5 * thump + 0.08 * ring;
    });
}

/// A mine going off: a deep boom under a long rumble of filtered noise.
Clip blast() {
    Noise noise;
    double low = 0.0;
    return render(2.0, [noise, low](double t) mutable {
        low += 0.04 * (noise.next() - low);
        const double boom = std::sin(tau * (38.0 + 30.0 * std::exp(-t * 6.0)) * t) * std::exp(-t * 3.0);
        const double rumble = 4.0 * low * std::exp(-t * 1.8);
        const double crack = noise.next() * std::exp(-t * 25.0);
        return envelope(t, 2.0, 0.002, 0.3) * (0.6 * boom + 0.5 * rumble + 0.4 * crack);
    });
}

/// The countdown's last beep, higher and longer than the others: go.
Clip beep_go() {
    return render(0.6, [](double t) {
        const double tone = (std::sin(tau * 1760.0 * t) + 0.3 * std::sin(tau * 3520.0 * t)) / 1.3;
        return 0.5 * envelope(t, 0.5, 0.004, 0.06) * tone;
    });
}

/// Notes of `length` seconds in turn, each a bright bell; the last one rings on.
Clip fanfare(const std::vector<int>& notes, double length, double ring) {
    const double seconds = length * static_cast<double>(notes.size() - 1) + ring;
    return render(seconds, [notes, length, ring, seconds](double t) {
        double s = 0.0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const double at = t - length * static_cast<double>(i);
            const double hold = i + 1 == notes.size() ? ring : length;
            s += soft_square(tau * midi_hz(notes[i]) * at, 1.3) * envelope(at, hold, 0.005, 0.05) *
                 std::exp(-std::max(0.0, at) * 2.5);
        }
        return 0.3 * s * envelope(t, seconds, 0.001, 0.05);
    });
}

Clip win_jingle() { return fanfare({72, 76, 79, 84, 79, 84}, 0.14, 0.9); }

/// Falling notes that sag in pitch: the level is lost.
Clip fail_sound() {
    const std::array<int, 4> notes{67, 66, 65, 64};
    const double length = 0.35;
    return render(length * 4.0 + 0.4, [notes, length](double t) {
        const auto index = std::min<std::size_t>(static_cast<std::size_t>(t / length), notes.size() - 1);
        const double at = t - length * static_cast<double>(index);
        const double hold = index + 1 == notes.size() ? length + 0.4 : length;
        const double sag = index + 1 == notes.size() ? std::pow(2.0, -at * 0.8 / 12.0) : 1.0;
        return 0.35 * soft_square(tau * midi_hz(notes[index] - 12) * sag * at, 2.0) * envelope(at, hold, 0.01, 0.08);
    });
}

/// A short tick with a body under it, so a press is felt and not only heard as a high beep.
Clip button_click() {
    return render(0.06, [](double t) {
        const double tick = std::exp(-t * 140.0) * std::sin(tau * 1800.0 * t);
        const double body = 0.6 * std::exp(-t * 70.0) * std::sin(tau * 620.0 * t);
        return 0.45 * (tick + body) * envelope(t, 0.06, 0.0005, 0.01);
    });
}

/// A bell-like note: partials that die away faster the higher they are.
double bell(double hz, double t) {
    if (t < 0.0) return 0.0;
    return (std::sin(tau * hz * t) + 0.4 * std::sin(tau * hz * 2.01 * t) * std::exp(-t * 6.0)) * std::exp(-t * 7.0) *
           std::min(1.0, t / 0.002);
}

/// Two rising bell notes, so a pickup reads as a reward and not as a warning.
Clip pickup() {
    return render(0.6, [](double t) {
        const double fade = envelope(t, 0.6, 0.001, 0.05);
        return 0.3 * fade * (bell(midi_hz(88), t) + bell(midi_hz(95), t - 0.09));
    });
}

/// Eight bars at 120 beats a minute over C, Am, F, G twice: a pad, a walking bass, an arpeggio and a
/// melody that answers itself in the second half, so the loop is heard as a tune and not as a drone.
Clip gameplay_music() {
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    // Two beats a note; 0 rests.
    const std::array<int, 32> melody{76, 79, 77, 76, 72, 76, 74, 72, 69, 72, 74, 76, 74, 71, 67, 0,
                                     76, 79, 81, 79, 77, 76, 74, 72, 72, 74, 76, 72, 74, 71, 72, 0};
    const double bar = 2.0;
    const double step = 0.25;
    const double note_length = 0.5;
    return render(bar * 8.0, [chords, melody, bar, step, note_length](double t) {
        const auto index = static_cast<std::size_t>(t / bar) % chords.size();
        const auto& chord = chords[index];
        const double in_bar = std::fmod(t, bar);
        double pad = 0.0;
        for (const int note : chord) pad += std::sin(tau * midi_hz(note) * t);
        pad *= 0.045 * envelope(in_bar, bar, 0.3, 0.3);
        const double in_step = std::fmod(in_bar, step);
        const auto which = static_cast<std::size_t>(in_bar / step) % 4;
        const int arp_note = which == 3 ? chord[1] + 12 : chord[which] + 12;
        const double arp = 0.05 * std::sin(tau * midi_hz(arp_note) * t) * std::exp(-in_step * 9.0) *
                           envelope(in_step, step, 0.004, 0.02);
        const double in_beat = std::fmod(in_bar, 0.5);
        const auto beat = static_cast<std::size_t>(in_bar / 0.5);
        const int bass_note = chord[beat % 2 == 0 ? 0 : 2] - 24;
        const double bass = 0.14 * soft_square(tau * midi_hz(bass_note) * t, 1.5) * std::exp(-in_beat * 4.0) *
                            envelope(in_beat, 0.5, 0.005, 0.02);
        const auto at = static_cast<std::size_t>(t / note_length) % melody.size();
        const double in_note = std::fmod(t, note_length);
        const double hz = melody[at] > 0 ? midi_hz(melody[at]) : 0.0;
        const double lead = melody[at] > 0 ? 0.12 * soft_square(tau * hz * t, 1.2) *
                                                 envelope(in_note, note_length, 0.01, 0.08) * (1.0 - 0.4 * in_note)
                                           : 0.0;
        return pad + arp + bass + lead;
    });
}

/// Rain on the roof and the road: a steady hiss of softened noise. The last quarter second is
/// faded into the first, so the loop has no seam.
Clip rain_hiss() {
    constexpr double seconds = 3.0;
    constexpr double fade = 0.25;
    const auto count = static_cast<std::size_t>(seconds * Clip::rate);
    const auto overlap = static_cast<std::size_t>(fade * Clip::rate);
    Noise noise;
    double soft = 0.0;
    double rumble = 0.0;
    std::vector<double> raw(count + overlap);
    for (double& x : raw) {
        const double n = noise.next();
        soft += 0.35 * (n - soft);
        rumble += 0.02 * (n - rumble);
        x = 0.3 * soft + 0.9 * rumble;
    }
    Clip clip;
    clip.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double into = i < overlap ? static_cast<double>(i) / static_cast<double>(overlap) : 1.0;
        const double x = raw[i] * into + (i < overlap ? raw[count + i] * (1.0 - into) : 0.0);
        clip.samples[i] = static_cast<float>(std::clamp(x, -1.0, 1.0));
    }
    return clip;
}

/// One sweep of the wipers a loop: a soft swish of rubber on wet glass, rising and falling with
/// the blade's speed, then quiet until the next sweep.
Clip wiper_swish() {
    constexpr double sweep = 0.5;
    Noise noise;
    double low = 0.0;
    double lower = 0.0;
    return render(wiper_period, [noise, low, lower](double t) mutable {
        const double n = noise.next();
        low += 0.5 * (n - low);
        lower += 0.1 * (n - lower);
        if (t >= sweep) return 0.0;
        const double speed = std::sin(3.141592653589793 * t / sweep);
        return 0.7 * speed * speed * (low - lower);
    });
}

const std::map<std::string, std::function<Clip()>, std::less<>>& makers() {
    static const std::map<std::string, std::function<Clip()>, std::less<>> table{
        {"engine_rev", engine_hum},
        {"horn_1", [] { return horn({400.0, 500.0}, 2.5); }},
        {"horn_2", [] { return horn({330.0, 415.0}, 3.0); }},
        {"horn_3", [] { return horn({185.0, 233.0, 277.0}, 2.0); }},
        {"reverse_beeper", reverse_beeper},
        {"coin_count", coin_count},
        {"bus_door", bus_door},
        {"whistle", whistle},
        {"gear_change", gear_change},
        {"brake_squeal", brake_squeal},
        {"beep", beep},
        {"crash", crash},
        {"button_click", button_click},
        {"blast", blast},
        {"beep_go", beep_go},
        {"win_jingle", win_jingle},
        {"fail", fail_sound},
        {"gameplay_music", gameplay_music},
        {"pickup", pickup},
        {"rain", rain_hiss},
        {"wipers", wiper_swish},
    };
    return table;
}
}  // namespace

std::optional<Clip> ClipSynth::make(std::string_view name) {
    const auto found = makers().find(name);
    if (found == makers().end()) return std::nullopt;
    return found->second();
}

bool ClipSynth::has(std::string_view name) { return makers().contains(name); }

std::shared_ptr<const Clip> ClipSynth::clip(std::string_view name) {
    const auto found = made_.find(std::string(name));
    if (found != made_.end()) return found->second;
    std::optional<Clip> made = make(name);
    auto kept = made ? std::make_shared<const Clip>(std::move(*made)) : nullptr;
    made_.emplace(std::string(name), kept);
    return kept;
}

}  // namespace bw
