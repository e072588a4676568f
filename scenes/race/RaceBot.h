#pragma once

#include "platform/scene/SceneCatalog.h"
#include "platform/vehicle/RouteFollower.h"
#include "scenes/race/RacePace.h"
#include "scenes/roads/RoadWatch.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace busway {

/// A level's way to its finish and on past it, and the pace to drive it at.
struct FinishWay {
    std::vector<glm::vec2> route;  ///< x, z
    RacePace pace;
};

/// The autopilot of the levels that end at a finish (races and timed runs). It closes the
/// instructions, waits for the driving controls, then drives the player's bus along the shown level's
/// route to the finish on its real physics, through the player's own driving input, stopping for the
/// lights and the traffic ahead as the rivals do; a level without a route is not driven.
class RaceBot : public bw::Bot {
public:
    /// The bus's pace on the straight in town, km/h; faster on the open roads (`RacePace`).
    static constexpr float cruise_kmh = RacePace::full_town_kmh;

    /// One entry per level, in level order: its way to the finish, or none.
    explicit RaceBot(std::vector<std::optional<FinishWay>> ways) : ways_(std::move(ways)) {}

    bw::DriveInput drive(bw::Engine& engine) override;

private:
    std::optional<std::size_t> shown_level() const;

    std::vector<std::optional<FinishWay>> ways_;
    std::optional<bw::RouteFollower> follower_;
    std::size_t level_ = 0;  ///< index of the level being driven, once `follower_` is set
    RoadWatch watch_;
};

}  // namespace busway
