#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <string>

namespace busway {

class GameManager_ZR;

/// The complete panel's figures, kept by the display's canvas, which is shown all level long. It
/// times the driving (game seconds from the first time the driving controls show until the level
/// is won), counts the fines charged, and, in the frame the complete panel opens, shows the time,
/// the fines and what the bus's own counter added (passengers carried, coins and gifts picked up),
/// and takes away the continue button that opened it, so nothing of the drive stays under the
/// panel.
class LevelSummary : public bw::Script<LevelSummary> {
public:
    static constexpr const char* script_name = "LevelSummary";
    static void describe(bw::ScriptBuilder<LevelSummary>& s);

    /// What the level's play added up to.
    struct Figures {
        int carried = 0;     ///< passengers who boarded the bus
        int fines_paid = 0;  ///< $ charged in fines
        int coins = 0;       ///< coins picked up
        int gifts = 0;       ///< gifts picked up
    };

    bw::Ref<bw::Label> drive_time;  ///< the driving time, as minutes and seconds
    bw::Ref<bw::Label> passengers;  ///< passengers carried
    bw::Ref<bw::Label> fines;       ///< fines paid, with the currency sign
    bw::Ref<bw::Label> coins;       ///< coins picked up
    bw::Ref<bw::Label> gifts;       ///< gifts picked up

    /// Counted so far; the bus's counter adds the passengers, coins and gifts.
    Figures figures;

    void update() override;
    void late_update() override;

    /// `seconds` (game s) as "m:ss", rounded down to whole seconds; negative reads as 0:00.
    static std::string clock_text(double seconds);

private:
    void count_fines(const GameManager_ZR& gm);
    void show_figures(GameManager_ZR& gm);
    void show(bw::Ref<bw::Label> LevelSummary::*label, const std::string& text);

    double driven_seconds_ = 0.0;
    bool driving_ = false;
    bool shown_ = false;
    bool fine_running_ = false;
};

}  // namespace busway
