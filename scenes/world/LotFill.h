#pragma once

#include "scenes/data/WorldData.h"
#include "scenes/world/KeepOut.h"
#include "scenes/world/WorldObject.h"
#include "scenes/world/WorldRandom.h"

#include <vector>

namespace busway {

/// A lot beside a road: its rectangle runs along the road, and `out` points away from it.
struct Lot {
    GroundRect rect;
    glm::vec2 out{0, 1};  ///< unit (x, z) from the road's side of the lot to its back
    DistrictKind kind = DistrictKind::centre;
};

/// How big a district's lots are, m.
struct LotShape {
    glm::vec2 frontage;  ///< least and most along the road
    glm::vec2 depth;     ///< least and most away from it
    float setback;       ///< from the back of the pavement to the lot's front
};

/// The lot sizes of each district kind.
LotShape lot_shape(DistrictKind kind);

/// Fills `lot` as its district's kind asks, with draws from `random`.
void fill_lot(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out);

}  // namespace busway
