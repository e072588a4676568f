#pragma once

#include "platform/scene/SceneCatalog.h"
#include "platform/vehicle/RouteFollower.h"
#include "scenes/roads/RoadWatch.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace busway {

/// The autopilot of the levels that end at a finish (races and timed runs). It closes the
/// instructions, waits for the driving controls, then drives the player's bus along the shown level's
/// route to the finish on its real physics, through the player's own driving input, stopping for the
/// lights and the traffic ahead as the rivals do; a level without a route is not driven.
class RaceBot : public bw::Bot {
public:
    /// The bus's pace on the straight, km/h.
    static constexpr float cruise_kmh = 48.0f;

    /// One entry per level, in level order: its route to the finish and past it, or none.
    explicit RaceBot(std::vector<std::optional<std::vector<glm::vec2>>> routes) : routes_(std::move(routes)) {}

    bw::DriveInput drive(bw::Engine& engine) override;

private:
    std::optional<std::size_t> shown_level() const;

    std::vector<std::optional<std::vector<glm::vec2>>> routes_;
    std::optional<bw::RouteFollower> follower_;
    RoadWatch watch_;
};

}  // namespace busway
