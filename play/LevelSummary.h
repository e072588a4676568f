#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <string>

namespace busway {

class GameManager_ZR;

/// The complete panel's figures, kept by the display's canvas, which is shown all level long. It
/// times the driving (game seconds from the first time the driving controls show until the level
/// is won) and, in
/// the frame the complete panel opens, shows that time and takes away the continue button that
/// opened it, so nothing of the drive stays under the panel.
class LevelSummary : public bw::Script<LevelSummary> {
public:
    static constexpr const char* script_name = "LevelSummary";
    static void describe(bw::ScriptBuilder<LevelSummary>& s);

    bw::Ref<bw::Label> drive_time;  ///< the driving time, as minutes and seconds

    void update() override;

    /// `seconds` (game s) as "m:ss", rounded down to whole seconds; negative reads as 0:00.
    static std::string clock_text(double seconds);

private:
    void show_figures(GameManager_ZR& gm);

    double driven_seconds_ = 0.0;
    bool driving_ = false;
    bool shown_ = false;
};

}  // namespace busway
