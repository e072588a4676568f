/*
 * Turns a scene's road network, districts and levels into one flat list of placed models. A single
 * KeepOut holds the ground that must stay free: it starts with the roads and listed objects, then
 * takes in level places, shelters and tunnels. Grandstands, lots and verge trees ask it before
 * they stand and add their own footprint after, so the order of passes in generate_world settles
 * who gets a contested spot. Lots and verge trees draw from one WorldRandom in turn, so an extra
 * draw anywhere shifts everything laid after it. Ground points are glm::vec2 whose y is the
 * world's z.
 */
#include "scenes/world/WorldGenerator.h"

#include "scenes/roads/RoadPieces.h"
#include "scenes/world/KeepOut.h"
#include "scenes/world/LotFill.h"
#include "scenes/world/Roadside.h"
#include "scenes/world/WorldRandom.h"

#include <cmath>
#include <optional>

namespace busway {

namespace {

/// m of ground kept free inside the bounds, so nothing stands in the fence.
constexpr float edge_margin = 25.0f;
/// m kept free round a level's places: a bus turning there, its zone's shelter and queue.
constexpr float start_room = 10.0f;
constexpr float zone_room = 16.0f;
constexpr float finish_room = 14.0f;
constexpr float pickup_room = 5.0f;
/// m between one lot and the next along a road, least and most.
constexpr glm::vec2 lot_gap{1.0f, 3.0f};
/// m a failed lot moves on before the next try.
constexpr float lot_retry = 4.0f;
/// A highway's barriers stand at the back of the pavement; its trees this far beyond, m.
constexpr float barrier_height = 0.9f;
constexpr glm::vec2 verge_trees{14.0f, 40.0f};
constexpr float verge_tree_spacing = 26.0f;
constexpr glm::vec3 barrier_colour{0.78f, 0.80f, 0.82f};
constexpr glm::vec3 tunnel_colour{0.62f, 0.61f, 0.58f};
// m along the road, high and deep. lay_grandstands uses x and z as the footprint and y only for
// the height.
constexpr glm::vec3 grandstand_size{32.0f, 9.0f, 12.0f};

// A quarter turn that keeps the length, so a unit way gives a unit result to scale by metres: way
// (0, 1) gives (1, 0). Times a `side` of -1 it points to the left.
glm::vec2 right_of(glm::vec2 way) { return {way.y, -way.x}; }

/// The district whose area holds `at`; the first listed where they overlap.
const DistrictData* district_at(const WorldData& world, glm::vec2 at) {
    for (const DistrictData& d : world.districts) {
        if (at.x >= d.low.x && at.x <= d.high.x && at.y >= d.low.y && at.y <= d.high.y) return &d;
    }
    return nullptr;
}

/// A point `along` metres down a polyline and the unit way it runs there.
struct LinePoint {
    glm::vec2 at;
    glm::vec2 way;
};

// Needs at least one point. On the line (0,0), (10,0), (10,10), 14 m along passes the first piece
// of 10 m and ends 4 m into the second: (10, 4) with way (0, 1).
LinePoint point_along(const std::vector<glm::vec2>& line, float along) {
    float walked = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float piece = glm::distance(line[i - 1], line[i]);
        // Points that all but coincide have no usable direction, and dividing by their distance
        // would spoil `way`.
        if (piece < 1e-4f) continue;
        const glm::vec2 way = (line[i] - line[i - 1]) / piece;
        // The last piece also takes distances beyond its end, so a sum that rounding pushes just
        // past the length still gives a point.
        if (along <= walked + piece || i + 1 == line.size()) return {line[i - 1] + way * (along - walked), way};
        walked += piece;
    }
    // A line of one point has no way of its own; +x stands in for it.
    return {line.front(), {1, 0}};
}

/// The stretch of each road lots and barriers go beside: short of its junctions' squares and the
/// crossings' markings.
std::vector<glm::vec2> lot_line(const RoadNetwork& network, std::size_t road) {
    const NetworkRoad& r = network.roads[road];
    // The length to cut off at one end. Only a junction with a crossing adds the reach of its
    // markings, so the two ends of a road can be cut by different lengths.
    const auto clear_of = [&](std::size_t junction) {
        return junction_reach(network, junction) + pavement_width + (is_crossing(network, junction) ? crossing_marks_reach : 0.0f);
    };
    return trimmed(centre_line(network, r), clear_of(r.from), clear_of(r.to));
}

void keep_roads(const SceneData& scene, KeepOut& keep) {
    for (const RoadData& road : scene.roads) keep.add_segment(road.from, road.to, road.width / 2 + pavement_width + 0.5f);
    // 1.42 is just over the square root of 2, so the disc covers a square junction's corners: with
    // a reach of 5 m they lie 7.07 m out, inside 7.1 m, before the pavement and the spare metre
    // are added.
    for (std::size_t j = 0; j < scene.network.junctions.size(); ++j) {
        keep.add_disc(scene.network.junctions[j].position, junction_reach(scene.network, j) * 1.42f + pavement_width + 1.0f);
    }
}

void keep_zone(const ZoneData& zone, KeepOut& keep) { keep.add_disc(zone.position, zone_room); }

// The places of all levels are kept free together, since one world is made for the whole scene and
// not one for each level.
void keep_levels(const SceneData& scene, KeepOut& keep) {
    for (const LevelData& level : scene.levels) {
        keep.add_disc(level.start, start_room);
        for (const PropData& prop : level.props) keep.add_disc(prop.position, pickup_room);
        if (level.finish_run) {
            keep.add_disc(level.finish_run->finish, finish_room);
            for (const OpponentData& rival : level.finish_run->opponents) keep.add_disc(rival.start, start_room);
            for (const glm::vec2 p : level.finish_run->refuel) keep.add_disc(p, pickup_room);
        }
        // The finish run above and the carrier data below are independent of each other, so this
        // test must come after the finish run's places are added.
        if (!level.carrier) continue;
        const CarrierLevelData& c = *level.carrier;
        keep_zone(c.stop, keep);
        if (c.drop) keep_zone(*c.drop, keep);
        if (c.finish) keep.add_disc(c.finish->position, finish_room);
        for (const auto* points : {&c.refuel, &c.mines, &c.coins, &c.gifts}) {
            for (const glm::vec2 p : *points) keep.add_disc(p, pickup_room);
        }
        for (const PlacedData& car : c.traffic) keep.add_disc(car.position, pickup_room);
        for (const VolumeData& tunnel : c.tunnels) keep.add_disc(tunnel.position, std::max(tunnel.size.x, tunnel.size.y) / 2);
    }
}

void keep_listed(const SceneData& scene, KeepOut& keep) {
    // Listed buildings are taken as square to the axes, with a metre to spare on each side; size.y
    // plays no part in the footprint.
    for (const BuildingData& b : scene.buildings) keep.add_rect({b.position, {1, 0}, {b.size.x / 2 + 1.0f, b.size.z / 2 + 1.0f}});
    for (const glm::vec2 t : scene.trees) keep.add_disc(t, 2.0f);
}

// The ground is centred on the origin, so ground 400 m wide allows x from -175 to 175. Testing the
// four corners is enough because the allowed area is itself a rectangle. `along` must be a unit
// vector, or the corners land in the wrong place.
bool on_ground(const GroundRect& rect, glm::vec2 ground) {
    const glm::vec2 limit = ground / 2.0f - glm::vec2(edge_margin);
    const glm::vec2 u = rect.along * rect.half.x;
    const glm::vec2 v = glm::vec2(-rect.along.y, rect.along.x) * rect.half.y;
    for (const glm::vec2 c : {rect.centre + u + v, rect.centre + u - v, rect.centre - u + v, rect.centre - u - v}) {
        if (std::abs(c.x) > limit.x || std::abs(c.y) > limit.y) return false;
    }
    return true;
}

/// The lot whose front starts `cursor` metres down `line` on `side`, if its district has lots and
/// the place is free.
std::optional<Lot> try_lot(const SceneData& scene, const std::vector<glm::vec2>& line, float line_length, float cursor,
                           float side, float road_width, const KeepOut& keep, WorldRandom& random, float& frontage) {
    // The district has to be known before the frontage can be drawn, as it sets the range. It is
    // therefore sampled at a guessed spot: 6 m ahead, or at the line's end if that is nearer, and
    // 12 m out from the road's edge.
    const LinePoint probe = point_along(line, std::min(cursor + 6.0f, line_length));
    const glm::vec2 out = right_of(probe.way) * side;
    const DistrictData* district = district_at(*scene.world, probe.at + out * (road_width / 2 + 12.0f));
    frontage = lot_retry;
    if (district == nullptr || district->kind == DistrictKind::highway) return std::nullopt;
    const LotShape shape = lot_shape(district->kind);
    // Hands the drawn width back to lay_lots, which uses it only for a lot that fits. The draw is
    // spent even when the lot fails, so the number of failed tries is part of the repeatable
    // sequence.
    frontage = random.between(shape.frontage.x, shape.frontage.y);
    if (cursor + frontage > line_length) return std::nullopt;
    const LinePoint middle = point_along(line, cursor + frontage / 2);
    const glm::vec2 lot_out = right_of(middle.way) * side;
    // The drawn depth is tried first, then a shallow one: a district whose least depth is 20 m
    // falls back to 12 m. Both depths are worked out before the first try, so the fallback costs
    // no further draw.
    for (const float depth : {random.between(shape.depth.x, shape.depth.y), shape.depth.x * 0.6f}) {
        // Half the depth is part of the reach, so the shallower lot moves towards the road and its
        // front edge stays at the same setback.
        const float reach = road_width / 2 + pavement_width + shape.setback + depth / 2;
        const Lot lot{{middle.at + lot_out * reach, middle.way, {frontage / 2, depth / 2}}, lot_out, district->kind};
        if (on_ground(lot.rect, scene.ground_size) && keep.clear(lot.rect)) return lot;
    }
    return std::nullopt;
}

// Fills one side of a road from end to end, then the other. After a lot of 12 m at the start and a
// gap of 2 m the next try begins at 14 m; after a failure it begins just 4 m on. Each step is
// positive, so the loop ends.
void lay_lots(const SceneData& scene, KeepOut& keep, WorldRandom& random, std::vector<WorldObject>& out) {
    for (std::size_t r = 0; r < scene.network.roads.size(); ++r) {
        const std::vector<glm::vec2> line = lot_line(scene.network, r);
        if (line.size() < 2) continue;
        const float length = length_of(line);
        const float width = scene.network.roads[r].width();
        for (const float side : {1.0f, -1.0f}) {
            float cursor = 0.0f;
            while (cursor < length) {
                float frontage = lot_retry;
                const std::optional<Lot> lot = try_lot(scene, line, length, cursor, side, width, keep, random, frontage);
                if (!lot) {
                    cursor += lot_retry;
                    continue;
                }
                // Claimed at once, so that the next lots on this road, and those of later roads
                // that come near it, keep off.
                keep.add_rect(lot->rect);
                fill_lot(*lot, random, out);
                cursor += frontage + random.between(lot_gap.x, lot_gap.y);
            }
        }
    }
}

/// Barriers at the back of both pavements of every highway road, and trees on the verges beyond.
void lay_highways(const SceneData& scene, KeepOut& keep, WorldRandom& random, std::vector<WorldObject>& out) {
    for (std::size_t r = 0; r < scene.network.roads.size(); ++r) {
        const std::vector<glm::vec2> line = lot_line(scene.network, r);
        if (line.size() < 2) continue;
        const float width = scene.network.roads[r].width();
        for (std::size_t i = 1; i < line.size(); ++i) {
            const glm::vec2 a = line[i - 1];
            const glm::vec2 b = line[i];
            const float piece = glm::distance(a, b);
            // The middle of a piece decides for the whole of it, so a piece that crosses a
            // district's border gets its barriers along its full length or not at all.
            const DistrictData* district = district_at(*scene.world, (a + b) / 2.0f);
            if (piece < 1.0f || district == nullptr || district->kind != DistrictKind::highway) continue;
            const glm::vec2 way = (b - a) / piece;
            for (const float side : {1.0f, -1.0f}) {
                // The barrier is 0.3 m thick, so it stands from 0.05 m to 0.35 m past the
                // pavement. That is within the 0.5 m keep_roads adds there, and it is placed
                // without asking `keep`.
                const glm::vec2 at = (a + b) / 2.0f + right_of(way) * side * (width / 2 + pavement_width + 0.2f);
                // Each piece a little longer than its stretch, so that a curve's barrier has no gaps.
                out.push_back({"guard_rail", {at.x, barrier_height / 2, at.y}, {0.3f, barrier_height, piece + 0.4f},
                               heading_of(way), barrier_colour, WorldSolid::box});
                // The first place is 5.2 m to 26 m into the piece and the others follow every 26
                // m: a start at 10 m on a piece of 60 m gives places at 10 m and 36 m.
                for (float along = verge_tree_spacing * random.between(0.2f, 1.0f); along < piece; along += verge_tree_spacing) {
                    // A place left out here draws no offset or height, so moving this test below
                    // those draws would change every later tree.
                    if (!random.chance(0.55f)) continue;
                    const float off = width / 2 + pavement_width + random.between(verge_trees.x, verge_trees.y);
                    const glm::vec2 spot = a + way * along + right_of(way) * side * off;
                    const GroundRect room{spot, way, {2.0f, 2.0f}};
                    if (!on_ground(room, scene.ground_size) || !keep.clear(room)) continue;
                    keep.add_rect(room);
                    const float height = random.between(6.0f, 10.0f);
                    out.push_back({"tree", {spot.x, height / 2, spot.y}, {height * 0.5f, height, height * 0.5f}, 0.0f,
                                   {0.18f, 0.42f, 0.17f}, WorldSolid::trunk});
                }
            }
        }
    }
}

// Each tunnel is one straight box between the ends of its road's open centre line, so the road
// should be straight and its ends must lie apart for `way` to exist. Tunnels are placed without
// asking `keep`.
void lay_tunnels(const SceneData& scene, KeepOut& keep, std::vector<WorldObject>& out) {
    for (const TunnelData& tunnel : scene.world->tunnels) {
        const std::vector<glm::vec2> line = open_centre_line(scene.network, tunnel.road);
        if (line.size() < 2) continue;
        const glm::vec2 a = line.front();
        const glm::vec2 b = line.back();
        const glm::vec2 way = glm::normalize(b - a);
        const float width = scene.network.roads[tunnel.road].width() + 2 * (pavement_width + tunnel_wall);
        const float length = glm::distance(a, b);
        const glm::vec2 middle = (a + b) / 2.0f;
        out.push_back({"tunnel", {middle.x, tunnel_height / 2, middle.y}, {width, tunnel_height, length}, heading_of(way),
                       tunnel_colour, WorldSolid::walls});
        // The footprint counts along the road first, so length comes before width here, while the
        // object's size above has its width in x and its length in z. Two more metres stay free
        // outside each wall.
        keep.add_rect({middle, way, {length / 2, width / 2 + 2.0f}});
    }
}

void lay_grandstands(const SceneData& scene, KeepOut& keep, std::vector<WorldObject>& out) {
    for (const LevelData& level : scene.levels) {
        if (!level.finish_run) continue;
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec2 finish = level.finish_run->finish;
            // The two sides tried are (1, 0.5) and its opposite. The slant lets one vector pick a
            // side for roads along x as well as along z, where a plain (1, 0) would run along the
            // road itself.
            const RoadsideSpot spot = roadside_spot(scene.roads, finish, glm::vec2(side, side * 0.5f), grandstand_size.z, 1.0f);
            const GroundRect room{spot.centre, spot.along, {grandstand_size.x / 2, grandstand_size.z / 2}};
            if (!on_ground(room, scene.ground_size) || !keep.clear(room)) continue;
            keep.add_rect(room);
            out.push_back({"grandstand", {spot.centre.x, grandstand_size.y / 2, spot.centre.y}, grandstand_size, spot.heading,
                           {0.72f, 0.74f, 0.78f}, WorldSolid::box});
            // One stand for each finish: the second side is tried only if the first is taken, and
            // if both are, the finish has none.
            break;
        }
    }
}

void keep_shelters(const SceneData& scene, KeepOut& keep) {
    for (const LevelData& level : scene.levels) {
        if (!level.carrier) continue;
        const RoadsideSpot spot = shelter_spot(scene.roads, level.carrier->stop);
        // A metre more on every side: the shelter of 4.5 by 1.8 m keeps 6.5 by 3.8 m free. Only
        // the room is kept; no object is added for it.
        keep.add_rect({spot.centre, spot.along, shelter_footprint / 2.0f + glm::vec2(1.0f)});
    }
}

}  // namespace

std::vector<WorldObject> generate_world(const SceneData& scene) {
    std::vector<WorldObject> objects;
    if (!scene.world) return objects;
    KeepOut keep(scene.ground_size);
    keep_roads(scene, keep);
    keep_listed(scene, keep);
    // A grandstand looks onto its finish, nearer than the room kept round the finish for lots.
    if (scene.world->grandstands) lay_grandstands(scene, keep, objects);
    keep_levels(scene, keep);
    keep_shelters(scene, keep);
    WorldRandom random(scene.world->seed);
    // Before the lots, so that they keep clear of the tunnel walls. The highways come last, and
    // their trees take the ground the lots left.
    lay_tunnels(scene, keep, objects);
    lay_lots(scene, keep, random, objects);
    lay_highways(scene, keep, random, objects);
    return objects;
}

}  // namespace busway
