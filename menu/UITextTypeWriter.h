#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

namespace busway {

/// Types the current level's briefing into a label, one character every 0.05 seconds, each time
/// the label's object shows.
class UITextTypeWriter : public bw::Script<UITextTypeWriter> {
public:
    static constexpr const char* script_name = "UITextTypeWriter";
    static void describe(bw::ScriptBuilder<UITextTypeWriter>& s);

    /// Seconds of game time between two characters.
    static constexpr double seconds_per_character = 0.05;

    bw::Ref<bw::Label> txt;              ///< bound: where the text is typed
    std::vector<std::string> statement;  ///< one briefing per level, index = level number - 1 (UTF-8)
    std::string story;                   ///< the text being typed

    void on_enable() override;

    bw::Routine PlayText();
};

}  // namespace busway
