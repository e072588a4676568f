#pragma once

#include "app/audio/Clip.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

/// The game's sounds, made in code on first use and kept: an engine hum (played faster as the engine
/// turns faster), three horns, the reversing beeper, the reward's coin count, the door, a whistle,
/// countdown beeps, a crash, a button click and a background tune. Every clip loops without a click.
/// An unknown clip name gets a soft tone.
class ClipSynth {
public:
    /// The clip for `name`; the same one each time.
    std::shared_ptr<const Clip> clip(std::string_view name);

    static Clip make(std::string_view name);

private:
    std::unordered_map<std::string, std::shared_ptr<const Clip>> made_;
};

}  // namespace bw
