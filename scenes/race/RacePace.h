#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace busway {

/// How fast a race's bus cruises at each place on its route: its own pace in town and, on the open
/// roads (limits of `open_road_kmh` and more), as much faster as the road allows, slowing ahead of
/// a slower stretch in time to be down to its pace there when it gets there.
class RacePace {
public:
    /// km/h from which a road's limit makes it an open road
    static constexpr float open_road_kmh = 80.0f;
    /// km/h under an open road's limit that the fastest bus keeps to
    static constexpr float under_limit_kmh = 10.0f;
    /// km/h of the town pace that is taken up to the full open-road pace; a slower bus is as much
    /// slower there
    static constexpr float full_town_kmh = 48.0f;
    /// m/s² a bus plans to slow down with ahead of a slower stretch
    static constexpr float slowing = 1.0f;

    /// `limits_kmh`: the road's limit on each piece of `route` (x, z); `town_kmh`: the pace on roads
    /// that are not open.
    RacePace(const std::vector<glm::vec2>& route, const std::vector<float>& limits_kmh, float town_kmh);

    /// km/h to cruise at, `along` m along the route.
    float kmh_at(float along) const;

private:
    struct Stretch {
        float start = 0.0f;  ///< m along the route
        float kmh = 0.0f;
    };

    std::vector<Stretch> stretches_;  ///< in route order, each a different pace from the one before
};

}  // namespace busway
