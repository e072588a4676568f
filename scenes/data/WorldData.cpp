/*
 * Reads what a world is generated from: a seed, its districts, and optionally tunnels and
 * grandstands. Names in the file are turned into values here: a kind into its enum, a junction id
 * into an index, and a pair of junctions into the road between them. Tunnels therefore need the
 * finished network, and each is also checked against those read before it.
 */
#include "scenes/data/WorldData.h"

#include "scenes/data/DataReader.h"
#include "scenes/roads/RoadNetwork.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

namespace busway {

namespace {

/// m a district's sides are at least: smaller holds no lot.
constexpr float narrowest_district = 20.0f;

DistrictKind district_kind(const DataReader& entry) {
    const std::string name = entry.text();
    for (std::size_t i = 0; i < std::size(district_kind_names); ++i) {
        // The name's place in the table is cast straight to the enum, so district_kind_names and
        // DistrictKind must keep the same order.
        if (name == district_kind_names[i]) return static_cast<DistrictKind>(i);
    }
    entry.fail("a district kind (\"centre\", \"market\", \"residential\", \"station\", \"farm\", \"village\", "
               "\"suburb\", \"industrial\" or \"highway\")");
}

DistrictData read_district(const DataReader& entry, glm::vec2 ground) {
    DistrictData district;
    district.kind = district_kind(entry.field("kind"));
    std::vector<glm::vec2> corners;
    const std::size_t count =
        entry.each("area", 2, [&](const DataReader& corner) { corners.push_back(corner.point_on_ground(ground)); });
    const DataReader area = entry.field("area");
    // Has to come before the corners are used, as a shorter list would leave corners[1] out of
    // range.
    if (count != 2) area.fail("two corners [[x0, z0], [x1, z1]]");
    // The corners may be given in any order: (50, -10) and (-30, 40) become low (-30, -10) and
    // high (50, 40), with sides of 80 and 50 m.
    district.low = glm::min(corners[0], corners[1]);
    district.high = glm::max(corners[0], corners[1]);
    const glm::vec2 sides = district.high - district.low;
    if (sides.x < narrowest_district || sides.y < narrowest_district) {
        area.fail("corners at least " + std::to_string(static_cast<int>(narrowest_district)) + " m apart each way");
    }
    return district;
}

std::size_t junction_index(const DataReader& entry, const RoadNetwork& network) {
    const std::string id = entry.text();
    for (std::size_t j = 0; j < network.junctions.size(); ++j) {
        if (network.junctions[j].id == id) return j;
    }
    entry.fail("the id of a junction");
}

TunnelData read_tunnel(const DataReader& entry, const RoadNetwork& network, const std::vector<TunnelData>& before) {
    const std::size_t from = junction_index(entry.field("from"), network);
    const std::size_t to = junction_index(entry.field("to"), network);
    for (std::size_t r = 0; r < network.roads.size(); ++r) {
        const NetworkRoad& road = network.roads[r];
        // A tunnel may name its road's ends either way round. The first road that joins the two
        // junctions settles the result: it is returned or refused, and the search goes no further.
        if (!((road.from == from && road.to == to) || (road.from == to && road.to == from))) continue;
        if (!road.bends.empty()) entry.fail("a straight road (this one bends)");
        if (std::any_of(before.begin(), before.end(), [r](const TunnelData& t) { return t.road == r; })) {
            entry.fail("a road no other tunnel covers");
        }
        return {r};
    }
    entry.field("to").fail("a junction a road joins to \"from\"");
}

}  // namespace

WorldData read_world(const DataReader& entry, glm::vec2 ground_size, const RoadNetwork& network) {
    WorldData world;
    // The range stops at the largest int and starts at 0, so the cast to unsigned keeps the value.
    world.seed = static_cast<std::uint32_t>(entry.field("seed").whole_in(0, std::numeric_limits<int>::max()));
    const std::size_t districts = entry.each("districts", most_districts, [&](const DataReader& district) {
        world.districts.push_back(read_district(district, ground_size));
    });
    if (districts == 0) entry.field("districts").fail("one district at least");
    if (entry.has("tunnels")) {
        // Each tunnel is read before it is added, so it is compared only with earlier ones and
        // never with itself.
        entry.each("tunnels", most_world_tunnels,
                   [&](const DataReader& tunnel) { world.tunnels.push_back(read_tunnel(tunnel, network, world.tunnels)); });
    }
    if (entry.has("grandstands")) world.grandstands = entry.field("grandstands").flag();
    return world;
}

}  // namespace busway
