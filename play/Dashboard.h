#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <string>

namespace bw {
class VehicleController;
}

namespace busway {

/// The driving canvas's dashboard: the speed of the player's bus in whole km/h and its gear, read
/// each frame from the shown bus of the scene's GameManager_ZR; in the speed-limit level it also
/// shows the limit sign, so the driver knows the figure before the first fine.
class Dashboard : public bw::Script<Dashboard> {
public:
    static constexpr const char* script_name = "Dashboard";
    static void describe(bw::ScriptBuilder<Dashboard>& s);

    bw::Ref<bw::Label> speed;  ///< the speed in whole km/h
    bw::Ref<bw::Label> gear;   ///< "R" in reverse, else the forward gear's number
    bw::ObjectRef limit;       ///< the limit sign, shown only in the speed-limit level

    void start() override;
    void update() override;

    /// What the gear label says for `gear` (1 .. forward gears, -1 in reverse).
    static std::string gear_text(int gear);
    /// What the speed label says for `kmh` (km/h): whole km/h, never below 0.
    static std::string speed_text(float kmh);

private:
    /// The controller of the bus the player drives now; nullptr while none is shown.
    const bw::VehicleController* driven() const;
};

}  // namespace busway
