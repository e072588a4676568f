#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

namespace busway {

/// What the player sees of the bus fire timer it sits beside (`Bus_Fire`, on the same object, so
/// both count game time from the same first frame): a warning on screen and smoke from the bus's
/// engine some seconds before the fire, then the flames at the bus once the timer shows its fire
/// effect (child 0) and the warning saying so. Child 1 is the smoke. Once a pick-up has called the
/// fire off (`Player::isfire`), the warning and the smoke go; a fire already burning burns on, as
/// the timer's does. The warning goes when the fail panel shows, which says why the level was lost.
class FireWarning : public bw::Script<FireWarning> {
public:
    static constexpr const char* script_name = "FireWarning";
    static void describe(bw::ScriptBuilder<FireWarning>& s);

    /// Game s before the fire that the warning shows.
    static constexpr double warning_seconds = 10.0;
    static constexpr const char* overheating_text = "Engine overheating! Pick up the passengers!";
    static constexpr const char* burning_text = "The bus is on fire!";

    bw::ObjectRef warning;     ///< the notice on the heads-up display, shown while it warns
    bw::Ref<bw::Label> words;  ///< its text

    void start() override;
    void update() override;
    void late_update() override;

private:
    enum class Stage { waiting, overheating, burning, called_off };

    bool called_off();
    void warn(const char* text);
    /// Shows child `index` with its fire's stage beginning now; false when there is no such child.
    bool light(std::size_t index);
    void put_out_smoke();
    void put_at_bus();

    double started_at_ = 0.0;
    Stage stage_ = Stage::waiting;
};

}  // namespace busway
