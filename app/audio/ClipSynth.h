#pragma once

#include "app/audio/Clip.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

/// The game's sounds, made in code on first use and kept: an engine hum (played faster as the engine
/// turns faster), the gear change, the brake squeal, three horns, the reversing beeper, the reward's
/// coin count, the bus door, a pickup's chime, a whistle, countdown beeps, a crash, a mine's blast, a
/// button click, the win jingle, the fail sound and the gameplay music. Every clip loops without a
/// click. A name the table lacks has no clip: a fault of the scene that names it.
class ClipSynth {
public:
    /// The clip for `name`, the same one each time; nullptr for a name the table lacks.
    std::shared_ptr<const Clip> clip(std::string_view name);

    /// A fresh clip for `name`; none for a name the table lacks.
    static std::optional<Clip> make(std::string_view name);
    /// True when the table has a clip called `name`.
    static bool has(std::string_view name);

private:
    std::unordered_map<std::string, std::shared_ptr<const Clip>> made_;
};

}  // namespace bw
