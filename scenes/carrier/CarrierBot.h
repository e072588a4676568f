#pragma once

#include "platform/scene/SceneCatalog.h"
#include "platform/vehicle/RouteFollower.h"
#include "scenes/carrier/CarrierPlan.h"
#include "scenes/roads/RoadWatch.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace busway {

/// The autopilot of the carrier levels. It closes the instructions, then has a route driver take the
/// bus on its real physics along the shown level's route at a town speed, asking it to pull out past
/// a mine or a parked car standing in its lane, to stop at each place where the bus is held (the
/// stop, then the drop zone or the finish), and to stop before a red light and behind the traffic in
/// its way until the road is clear.
/// While the bus is held (in a zone, or by a red-light penalty) or the driving controls are hidden it
/// presses nothing; after the last zone's hold it stands still and waits for the result.
class CarrierBot : public bw::Bot {
public:
    /// One plan per level, in level order.
    explicit CarrierBot(std::vector<CarrierPlan> plans) : plans_(std::move(plans)) {}

    bw::DriveInput drive(bw::Engine& engine) override;

private:
    const CarrierPlan* shown_level() const;
    /// The driver for `plan`'s route, at the autopilot's town pace.
    static bw::RouteFollower town_driver(const CarrierPlan& plan);

    std::vector<CarrierPlan> plans_;
    const CarrierPlan* plan_ = nullptr;
    std::optional<bw::RouteFollower> driver_;
    std::size_t next_halt_ = 0;   ///< the hold the bus drives toward
    bool held_ = false;           ///< the bus was held at the last look
    bool zone_hold_ = false;      ///< that hold is a stop's or drop zone's, not a penalty's
    RoadWatch watch_;             ///< the lights and the traffic ahead
};

}  // namespace busway
