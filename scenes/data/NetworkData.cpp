#include "scenes/data/NetworkData.h"

#include "scenes/data/DataReader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace busway {

namespace {

constexpr float nearest_junctions = 1.0f;  ///< m apart at least
/// A road leaves a junction straight on, or turned a right angle from the others there, within this.
constexpr float right_angle_slack_degrees = 2.0f;
constexpr std::size_t most_roads_at_junction = 4;
/// m of road at least between the squares of a road's two junctions
constexpr float shortest_open_road = 1.0f;
/// A sharper bend would fold the road back over itself.
constexpr float most_bend_degrees = 120.0f;
/// m apart at least, a bend from the control point before it
constexpr float nearest_bends = 1.0f;

Junction read_junction(const DataReader& entry, glm::vec2 ground, const std::vector<Junction>& before) {
    Junction junction{entry.field("id").text(), entry.field("position").point_on_ground(ground)};
    if (junction.id.empty()) entry.field("id").fail("a name");
    for (const Junction& other : before) {
        if (other.id == junction.id) entry.field("id").fail("an id no other junction has");
        if (glm::distance(other.position, junction.position) < nearest_junctions) {
            entry.field("position").fail("a place at least 1 m from junction \"" + other.id + "\"");
        }
    }
    return junction;
}

std::size_t junction_named(const DataReader& field, const std::map<std::string, std::size_t>& ids) {
    const auto it = ids.find(field.text());
    if (it == ids.end()) field.fail("the id of a junction");
    return it->second;
}

/// The unit ways `a` and `b` lie a right angle or straight on from each other, not the same way.
bool square_to(glm::vec2 a, glm::vec2 b) {
    const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    const float off = std::fmod(degrees + right_angle_slack_degrees, 90.0f);
    return off <= 2.0f * right_angle_slack_degrees && degrees > right_angle_slack_degrees;
}

/// The road just added meets the roads already at its junctions as a square junction allows.
void check_junctions(const DataReader& entry, const RoadNetwork& network) {
    const std::size_t added = network.roads.size() - 1;
    const NetworkRoad& road = network.roads[added];
    for (const std::size_t junction : {road.from, road.to}) {
        const std::vector<RoadEnd> ends = ends_at(network, junction);
        const DataReader field = entry.field(junction == road.from ? "from" : "to");
        const std::string name = "\"" + network.junctions[junction].id + "\"";
        if (ends.size() > most_roads_at_junction) field.fail("a junction with room for another road (" + name + " has 4)");
        for (const RoadEnd& end : ends) {
            if (end.road == added) continue;
            for (const RoadEnd& mine : ends) {
                if (mine.road == added && !square_to(mine.leaving, end.leaving)) {
                    field.fail("a road that leaves junction " + name + " straight on from, or at right angles to, its others");
                }
            }
        }
    }
}

/// Degrees a road turns at a bend between control points `before` and `after`.
float turn_at(glm::vec2 before, glm::vec2 bend, glm::vec2 after) {
    const glm::vec2 out = bend - before;
    const glm::vec2 in = after - bend;
    if (glm::length(out) < 1e-3f || glm::length(in) < 1e-3f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(out), glm::normalize(in)), -1.0f, 1.0f)));
}

/// Checks the road's bends, each against the control points either side of it (a junction or the
/// bend next to it): apart from both, so each arc has a way to run, and turning the road no more
/// than it can. A lone `bend` on a junction is a straight road, as it always read.
void check_bends(const std::vector<DataReader>& fields, const std::vector<glm::vec2>& bends, glm::vec2 from,
                 glm::vec2 to) {
    for (std::size_t i = 0; i < bends.size(); ++i) {
        const glm::vec2 before = i == 0 ? from : bends[i - 1];
        const glm::vec2 after = i + 1 == bends.size() ? to : bends[i + 1];
        if (bends.size() > 1 && glm::distance(before, bends[i]) < nearest_bends) {
            fields[i].fail(i == 0 ? "a bend at least 1 m from junction \"from\"" : "a bend at least 1 m from the bend before");
        }
        if (bends.size() > 1 && i + 1 == bends.size() && glm::distance(bends[i], to) < nearest_bends) {
            fields[i].fail("a bend at least 1 m from junction \"to\"");
        }
        if (turn_at(before, bends[i], after) > most_bend_degrees) fields[i].fail("a bend that turns the road at most 120 degrees");
    }
}

/// The road's one `bend` or its list of `bends`, in order from its `from` junction.
std::vector<glm::vec2> read_bends(const DataReader& entry, glm::vec2 ground, glm::vec2 from, glm::vec2 to) {
    std::vector<glm::vec2> bends;
    std::vector<DataReader> fields;
    if (entry.has("bend")) {
        if (entry.has("bends")) entry.field("bends").fail("either \"bend\" or \"bends\", not both");
        fields.push_back(entry.field("bend"));
    } else if (entry.has("bends")) {
        const std::size_t count = entry.each("bends", most_bends, [&](const DataReader& bend) { fields.push_back(bend); });
        if (count == 0) entry.field("bends").fail("one bend at least");
    }
    for (const DataReader& field : fields) bends.push_back(field.point_on_ground(ground));
    check_bends(fields, bends, from, to);
    return bends;
}

NetworkRoad read_road(const DataReader& entry, glm::vec2 ground, const std::map<std::string, std::size_t>& ids,
                      const std::function<glm::vec2(std::size_t)>& junction_at) {
    NetworkRoad road;
    road.from = junction_named(entry.field("from"), ids);
    road.to = junction_named(entry.field("to"), ids);
    if (road.from == road.to) entry.field("to").fail("a junction other than \"from\"");
    road.lanes = entry.field("lanes").whole_in(1, most_lanes);
    road.lane_width = static_cast<float>(entry.field("lane_width").number_in(2.5, 6.0));
    road.speed_kmh = static_cast<float>(entry.field("speed").number_in(10.0, 130.0));
    road.bends = read_bends(entry, ground, junction_at(road.from), junction_at(road.to));
    return road;
}

bool on_ground(glm::vec2 at, glm::vec2 ground) {
    const glm::vec2 half = ground / 2.0f + glm::vec2(0.01f);
    return std::abs(at.x) <= half.x && std::abs(at.y) <= half.y;
}

}  // namespace

RoadNetwork read_network(const DataReader& entry, glm::vec2 ground_size) {
    RoadNetwork network;
    std::map<std::string, std::size_t> ids;
    entry.each("junctions", most_junctions, [&](const DataReader& junction) {
        network.junctions.push_back(read_junction(junction, ground_size, network.junctions));
        ids.emplace(network.junctions.back().id, network.junctions.size() - 1);
    });
    std::vector<DataReader> entries;
    entry.each("roads", most_roads, [&](const DataReader& road) {
        network.roads.push_back(
            read_road(road, ground_size, ids, [&](std::size_t j) { return network.junctions[j].position; }));
        check_junctions(road, network);
        entries.push_back(road);
    });
    // The squares grow with the widest road at them, and a junction is a crossing by the roads it
    // has: the room each road needs is known at the end.
    for (std::size_t i = 0; i < network.roads.size(); ++i) {
        const NetworkRoad& road = network.roads[i];
        const auto taken = [&](std::size_t junction) {
            return junction_reach(network, junction) + (is_crossing(network, junction) ? crossing_marks_reach : 0.0f);
        };
        const float needed = taken(road.from) + taken(road.to) + shortest_open_road;
        if (length_of(centre_line(network, road)) < needed) {
            entries[i].field("to").fail("a junction farther from \"from\" than their squares and crossings reach (" +
                                        std::to_string(static_cast<int>(std::ceil(needed))) + " m)");
        }
        for (const float side : {-1.0f, 1.0f}) {
            for (const glm::vec2 edge : offset_line(centre_line(network, road), side * road.width() / 2)) {
                if (!on_ground(edge, ground_size)) entries[i].fail("a road whose edges lie on the ground");
            }
        }
    }
    return network;
}

}  // namespace busway
