#pragma once

#include "scenes/roads/RoadNetwork.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace busway {

/// One flat box of the drawn roads: asphalt ("road"), a solid line ("road_line"), a dashed one
/// ("road_dashes"), zebra stripes ("zebra") or a raised pavement ("pavement").
struct RoadPiece {
    std::string model;
    glm::vec3 centre{0.0f};  ///< world m
    float heading = 0.0f;    ///< degrees about +Y of the box's length (its Z), 0 along +Z
    glm::vec3 size{1.0f};    ///< m across, high, along
};

/// m of pavement beside each edge of a road and around a junction
inline constexpr float pavement_width = 2.5f;
/// m the pavements stand above the road
inline constexpr float kerb_height = 0.15f;

/// What the network looks like: each road laid between the squares of its junctions, its lines
/// stopping short of the crossings, zebra stripes and stop lines before each crossing, and pavements
/// that run along the roads and close around the junctions' squares. Curves are laid in pieces that
/// meet without gaps.
std::vector<RoadPiece> road_pieces(const RoadNetwork& network);

}  // namespace busway
