#include "scenes/terrain/TerrainField.h"

#include "scenes/roads/RoadPieces.h"
#include "scenes/world/WorldGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace busway {

namespace {

/// m from the edge of a flat place to where the hills stand at their full height: gentle enough that
/// a bus leaving the road climbs the shoulder.
constexpr float shoulder = 60.0f;
/// m of meadow at the road level along the ground's edge, where the fence stands (a bus that leaves
/// the roads meets the wall on the flat), and m past it over which the hills rise.
constexpr float edge_meadow = 40.0f;
constexpr float edge_rise = 60.0f;
/// m kept flat around a level's start, zones, finish and the like, and along its routes.
constexpr float place_reach = 10.0f;
constexpr float pickup_reach = 4.0f;
constexpr float route_reach = 6.0f;
/// m a bridge's deck reaches past each bank, onto the flat road.
constexpr float bridge_overhang = 4.0f;
/// The flattest crossing a bridge takes, as the sine of the angle between the road and the river: a
/// road running nearly along the river gets no longer deck than this.
constexpr float flattest_crossing = 0.3f;
/// The water stands this share of the bed's depth below the road level.
constexpr float water_share = 0.35f;
constexpr int octaves = 4;
/// A tunnel within the hills runs through one: the land beside its tube stands at the tube's roof a
/// grid square past the flat strip, rises to the hills' height `cover_rise` m further out and keeps
/// it for `cover_hold` m before falling away over `cover_fall`; past each portal the hill falls away
/// over `portal_fall` m, the road running on in a cutting.
constexpr float cover_rise = 50.0f;
constexpr float cover_hold = 60.0f;
constexpr float cover_fall = 100.0f;
constexpr float portal_fall = 80.0f;
/// m a headwall stands over a tube's roof, and m of its thickness, its face on the portal.
constexpr float headwall_rise = 6.0f;
constexpr float headwall_thickness = 1.5f;

/// A line (or a single place) kept flat at road level, `reach` m either side of it.
struct Flat {
    std::vector<glm::vec2> line;
    float reach = 0.0f;
    /// The strip of a road under a hill's tunnel, or a square at either end of one: the hill over
    /// the tunnel is carved by the rest of the flat places only.
    bool under_hill = false;
};

/// The tube of a tunnel that runs through a hill, from portal to portal.
struct TunnelHill {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    float reach = 0.0f;  ///< m either side of the centre line kept flat, as its road's strip
    float tube = 0.0f;   ///< m across the tube, wall to wall
};

float smoothstep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

/// 0..1 at a whole point of the noise's lattice, the same for the same seed.
float lattice(int x, int z, std::uint32_t seed) {
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1u ^ mix(static_cast<std::uint32_t>(z) + seed));
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

/// Smooth value noise, 0..1, with no crease at the lattice's lines.
float value_noise(glm::vec2 p, std::uint32_t seed) {
    const glm::vec2 cell = glm::floor(p);
    const glm::vec2 f = p - cell;
    const glm::vec2 u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    const int x = static_cast<int>(cell.x);
    const int z = static_cast<int>(cell.y);
    const float bottom = glm::mix(lattice(x, z, seed), lattice(x + 1, z, seed), u.x);
    const float top = glm::mix(lattice(x, z + 1, seed), lattice(x + 1, z + 1, seed), u.x);
    return glm::mix(bottom, top, u.y);
}

/// m of hill at `at` before any carving: broad meadows and rounded hills.
float hills(glm::vec2 at, const TerrainData& terrain) {
    float sum = 0.0f;
    float weight = 0.0f;
    float amplitude = 1.0f;
    glm::vec2 p = at / terrain.hill_size;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * value_noise(p, mix(terrain.seed + static_cast<std::uint32_t>(octave) * 0x68e31da4u));
        weight += amplitude;
        amplitude *= 0.5f;
        p = p * 2.03f + glm::vec2(17.3f, -9.1f);
    }
    return terrain.hill_height * smoothstep(0.22f, 0.82f, sum / weight);
}

/// Lowers `nearest` at every grid point within `reach + beyond` of `line` to the point's distance
/// from the line less `reach`: how far past the flat strip it lies (below 0 inside it).
void measure(const TerrainField& grid, const std::vector<glm::vec2>& line, float reach, float beyond,
             std::vector<float>& nearest) {
    const float out = reach + beyond;
    // A single place is a line of one point: one segment from it to itself.
    const std::size_t segments = line.size() > 1 ? line.size() - 1 : line.size();
    for (std::size_t i = 0; i < segments; ++i) {
        const glm::vec2 a = line[i];
        const glm::vec2 b = line[std::min(i + 1, line.size() - 1)];
        const glm::vec2 low = (glm::min(a, b) - out - grid.corner) / grid.spacing;
        const glm::vec2 high = (glm::max(a, b) + out - grid.corner) / grid.spacing;
        const int c0 = std::max(0, static_cast<int>(std::floor(low.x)));
        const int c1 = std::min(grid.columns - 1, static_cast<int>(std::ceil(high.x)));
        const int r0 = std::max(0, static_cast<int>(std::floor(low.y)));
        const int r1 = std::min(grid.rows - 1, static_cast<int>(std::ceil(high.y)));
        for (int row = r0; row <= r1; ++row) {
            for (int column = c0; column <= c1; ++column) {
                const glm::vec2 p = grid.corner + glm::vec2(column, row) * grid.spacing;
                float& kept = nearest[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                                      static_cast<std::size_t>(column)];
                kept = std::min(kept, segment_distance(p, a, b) - reach);
            }
        }
    }
}

void add_point(std::vector<Flat>& flats, glm::vec2 at, float reach) { flats.push_back({{at}, reach}); }

/// What of a level stands or drives on the ground: all of it is kept at road level.
void level_places(const LevelData& level, std::vector<Flat>& flats) {
    add_point(flats, level.start, place_reach);
    for (const PropData& prop : level.props) add_point(flats, prop.position, pickup_reach);
    if (level.finish_run) {
        add_point(flats, level.finish_run->finish, place_reach);
        flats.push_back({level.finish_run->route, route_reach});
        for (const glm::vec2 at : level.finish_run->refuel) add_point(flats, at, pickup_reach);
        for (const OpponentData& opponent : level.finish_run->opponents) {
            add_point(flats, opponent.start, place_reach);
            flats.push_back({opponent.route, route_reach});
        }
    }
    if (level.carrier) {
        const CarrierLevelData& carrier = *level.carrier;
        flats.push_back({carrier.route, route_reach});
        add_point(flats, carrier.stop.position, place_reach);
        if (carrier.drop) add_point(flats, carrier.drop->position, place_reach);
        if (carrier.finish) add_point(flats, carrier.finish->position, place_reach);
        for (const auto* points : {&carrier.refuel, &carrier.mines, &carrier.coins, &carrier.gifts}) {
            for (const glm::vec2 at : *points) add_point(flats, at, pickup_reach);
        }
        for (const PlacedData& car : carrier.traffic) add_point(flats, car.position, place_reach);
        for (const VolumeData& tunnel : carrier.tunnels) add_point(flats, tunnel.position, place_reach);
    }
}

/// m either side of a road's centre line kept flat: past the pavement by more than a grid square's
/// diagonal, so that no triangle under the road or its pavement has a corner on the shoulder.
float road_reach(const NetworkRoad& road, float spacing) {
    const float margin = pavement_width + spacing * 1.5f + 0.5f;
    return road.width() / 2 + margin;
}

bool in_area(glm::vec2 at, const std::optional<HillArea>& area) {
    return !area || (glm::all(glm::greaterThanEqual(at, area->low)) && glm::all(glm::lessThanEqual(at, area->high)));
}

/// The world's tunnels whose middle lies where the hills stand, by their roads.
std::vector<std::size_t> hill_tunnel_roads(const SceneData& scene) {
    std::vector<std::size_t> roads;
    if (!scene.world) return roads;
    for (const TunnelData& tunnel : scene.world->tunnels) {
        const NetworkRoad& road = scene.network.roads[tunnel.road];
        const glm::vec2 middle =
            (scene.network.junctions[road.from].position + scene.network.junctions[road.to].position) / 2.0f;
        if (in_area(middle, scene.terrain->area)) roads.push_back(tunnel.road);
    }
    return roads;
}

std::vector<TunnelHill> tunnel_hills(const SceneData& scene, const std::vector<std::size_t>& roads, float spacing) {
    std::vector<TunnelHill> hills;
    for (const std::size_t r : roads) {
        const std::vector<glm::vec2> tube = open_centre_line(scene.network, r);
        const NetworkRoad& road = scene.network.roads[r];
        const float across = road.width() + 2.0f * (pavement_width + tunnel_wall);
        if (tube.size() >= 2) hills.push_back({tube.front(), tube.back(), road_reach(road, spacing), across});
    }
    return hills;
}

/// The footprint of each generated object in the hills but the trees, the tunnels and the barriers,
/// which stand on whatever land they meet: a line along its longer side, reaching past its corners.
void lot_places(const SceneData& scene, float spacing, std::vector<Flat>& flats) {
    const float margin = spacing * 1.5f + 0.5f;
    for (const WorldObject& object : generate_world(scene)) {
        if (object.model == "tree" || object.model == "guard_rail" || object.solid == WorldSolid::walls) continue;
        const glm::vec2 at(object.centre.x, object.centre.z);
        const float longer = std::max(object.size.x, object.size.z);
        const float shorter = std::min(object.size.x, object.size.z);
        // Past the area by more than the object reaches, no hill can touch it.
        const std::optional<HillArea>& area = scene.terrain->area;
        if (area && glm::distance(glm::clamp(at, area->low, area->high), at) > longer) continue;
        const float turn = glm::radians(object.heading);
        const glm::vec2 along_z(std::sin(turn), std::cos(turn));
        const glm::vec2 along = object.size.z >= object.size.x ? along_z : glm::vec2(along_z.y, -along_z.x);
        const glm::vec2 half = along * (longer - shorter) / 2.0f;
        flats.push_back({{at - half, at + half}, shorter / std::sqrt(2.0f) + margin});
    }
}

/// Every road with its pavements, every junction's square, the levels' places and, where the data
/// asks, the generated lots.
std::vector<Flat> flat_places(const SceneData& scene, float spacing, const std::vector<std::size_t>& tunnel_roads) {
    const auto under_hill = [&](std::size_t road) {
        return std::find(tunnel_roads.begin(), tunnel_roads.end(), road) != tunnel_roads.end();
    };
    std::vector<Flat> flats;
    for (std::size_t r = 0; r < scene.network.roads.size(); ++r) {
        const NetworkRoad& road = scene.network.roads[r];
        flats.push_back({centre_line(scene.network, road), road_reach(road, spacing), under_hill(r)});
    }
    for (std::size_t j = 0; j < scene.network.junctions.size(); ++j) {
        // A tunnel's end squares carve no part of its hill: the roads on through them keep them flat
        // along their own strips.
        const bool at_tunnel = std::any_of(tunnel_roads.begin(), tunnel_roads.end(), [&](std::size_t r) {
            return scene.network.roads[r].from == j || scene.network.roads[r].to == j;
        });
        flats.push_back({{scene.network.junctions[j].position},
                         (junction_reach(scene.network, j) + pavement_width) * std::sqrt(2.0f) + spacing * 1.5f + 0.5f,
                         at_tunnel});
    }
    for (const LevelData& level : scene.levels) level_places(level, flats);
    if (scene.terrain->flat_lots) lot_places(scene, spacing, flats);
    return flats;
}

/// 0..1: how far into the hills' area `at` lies, full past a shoulder inside its edges.
float area_share(glm::vec2 at, const std::optional<HillArea>& area) {
    if (!area) return 1.0f;
    const glm::vec2 inside = glm::min(at - area->low, area->high - at);
    return smoothstep(0.0f, shoulder, std::min(inside.x, inside.y));
}

/// m of the hill over a tunnel at `at`: nothing over its road's strip, the tube's roof beside it.
float tunnel_cover(const TunnelHill& tunnel, glm::vec2 at, float top, float spacing) {
    const float length = glm::distance(tunnel.from, tunnel.to);
    const glm::vec2 way = (tunnel.to - tunnel.from) / length;
    const glm::vec2 offset = at - tunnel.from;
    const float along = glm::dot(offset, way);
    const float beside = std::abs(way.x * offset.y - way.y * offset.x) - tunnel.reach;
    const float inside = std::min(along, length - along);
    if (beside <= 0.0f || inside < -portal_fall) return 0.0f;
    const float wall = std::min(1.0f, beside / spacing);
    const float climb = std::max(top, tunnel_height) - tunnel_height;
    const float crest = tunnel_height + climb * smoothstep(spacing, spacing + cover_rise, beside);
    const float held = spacing + cover_rise + cover_hold;
    const float flank = 1.0f - smoothstep(held, held + cover_fall, beside);
    return crest * wall * flank * smoothstep(-portal_fall, 0.0f, inside);
}

std::optional<glm::vec2> crossing(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const glm::vec2 r = b - a;
    const glm::vec2 s = d - c;
    const float denominator = r.x * s.y - r.y * s.x;
    if (std::abs(denominator) < 1e-6f) return std::nullopt;
    const glm::vec2 ca = c - a;
    const float t = (ca.x * s.y - ca.y * s.x) / denominator;
    const float u = (ca.x * r.y - ca.y * r.x) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return std::nullopt;
    return a + r * t;
}

std::vector<Bridge> bridges(const SceneData& scene, const RiverData& river) {
    std::vector<Bridge> found;
    for (const NetworkRoad& road : scene.network.roads) {
        const std::vector<glm::vec2> line = centre_line(scene.network, road);
        for (std::size_t i = 1; i < line.size(); ++i) {
            for (std::size_t k = 1; k < river.points.size(); ++k) {
                const auto at = crossing(line[i - 1], line[i], river.points[k - 1], river.points[k]);
                if (!at) continue;
                // A crossing on the joint of two pieces of either line is found twice.
                if (std::any_of(found.begin(), found.end(), [&](const Bridge& b) { return glm::distance(b.centre, *at) < 1.0f; })) {
                    continue;
                }
                const glm::vec2 way = glm::normalize(line[i] - line[i - 1]);
                const glm::vec2 flow = glm::normalize(river.points[k] - river.points[k - 1]);
                const float across = std::max(std::abs(way.x * flow.y - way.y * flow.x), flattest_crossing);
                found.push_back({*at, heading_of(way), river.width / across + 2.0f * bridge_overhang,
                                 road.width() + 2.0f * pavement_width});
            }
        }
    }
    return found;
}

/// A headwall over each portal, as wide as the cutting is at its top.
void add_headwalls(TerrainField& field, const TunnelHill& tunnel) {
    const float step = field.spacing / 4.0f;
    const float widest = tunnel.reach + field.spacing + cover_rise;
    for (const auto& [portal, inward] : {std::pair{tunnel.from, tunnel.to}, std::pair{tunnel.to, tunnel.from}}) {
        const glm::vec2 into = glm::normalize(inward - portal);
        const glm::vec2 across(into.y, -into.x);
        float top = tunnel_height + headwall_rise;
        float half = tunnel.reach;
        while (half < widest && std::min(field.height_at(portal + across * half), field.height_at(portal - across * half)) < top) {
            half += step;
        }
        top = std::min(top, std::min(field.height_at(portal + across * half), field.height_at(portal - across * half)));
        if (top <= tunnel_height) continue;
        field.headwalls.push_back({portal + into * (headwall_thickness / 2), heading_of(-into), 2.0f * half, tunnel.tube, top,
                                  headwall_thickness});
    }
}

}  // namespace

float TerrainField::height_at(glm::vec2 at) const {
    const glm::vec2 g = glm::clamp((at - corner) / spacing, glm::vec2(0.0f),
                                   glm::vec2(static_cast<float>(columns - 1), static_cast<float>(rows - 1)));
    const int c = std::min(static_cast<int>(g.x), columns - 2);
    const int r = std::min(static_cast<int>(g.y), rows - 2);
    const float fx = g.x - static_cast<float>(c);
    const float fz = g.y - static_cast<float>(r);
    const auto h = [&](int dc, int dr) {
        return heights[static_cast<std::size_t>(r + dr) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(c + dc)];
    };
    if (fx + fz <= 1.0f) return h(0, 0) + fx * (h(1, 0) - h(0, 0)) + fz * (h(0, 1) - h(0, 0));
    return h(1, 1) + (1.0f - fx) * (h(0, 1) - h(1, 1)) + (1.0f - fz) * (h(1, 0) - h(1, 1));
}

TerrainField derive_terrain(const SceneData& scene) {
    const TerrainData& terrain = *scene.terrain;
    TerrainField field;
    field.spacing = terrain.spacing;
    // Hills kept to an area need a grid over it alone: past its edges the land is flat, as the grid's
    // edge is.
    const glm::vec2 extent = terrain.area ? terrain.area->high - terrain.area->low : scene.ground_size;
    field.columns = static_cast<int>(std::ceil(extent.x / terrain.spacing - 1e-3f)) + 1;
    field.rows = static_cast<int>(std::ceil(extent.y / terrain.spacing - 1e-3f)) + 1;
    field.corner = terrain.area ? terrain.area->low : -glm::vec2(field.columns - 1, field.rows - 1) * terrain.spacing / 2.0f;
    const std::size_t points = static_cast<std::size_t>(field.columns) * static_cast<std::size_t>(field.rows);

    constexpr float far = std::numeric_limits<float>::max();
    const std::vector<std::size_t> tunnel_roads = hill_tunnel_roads(scene);
    const std::vector<Flat> flats = flat_places(scene, terrain.spacing, tunnel_roads);
    std::vector<float> past_flat(points, far);
    for (const Flat& flat : flats) {
        if (!flat.under_hill) measure(field, flat.line, flat.reach, shoulder, past_flat);
    }
    // The hills over tunnels are carved by every flat place but their own tunnel's.
    const std::vector<TunnelHill> hills_over = tunnel_hills(scene, tunnel_roads, terrain.spacing);
    const std::vector<float> past_open = hills_over.empty() ? std::vector<float>() : past_flat;
    for (const Flat& flat : flats) {
        if (flat.under_hill) measure(field, flat.line, flat.reach, shoulder, past_flat);
    }
    std::vector<float> from_river(points, far);
    const float half_river = terrain.river ? terrain.river->width / 2.0f : 0.0f;
    const float bank = std::max(30.0f, 3.0f * half_river);
    if (terrain.river) measure(field, terrain.river->points, 0.0f, half_river + bank, from_river);

    const glm::vec2 half_ground = scene.ground_size / 2.0f;
    field.heights.resize(points);
    for (int row = 0; row < field.rows; ++row) {
        for (int column = 0; column < field.columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(field.columns) +
                                  static_cast<std::size_t>(column);
            const glm::vec2 p = field.corner + glm::vec2(column, row) * terrain.spacing;
            const glm::vec2 to_edge = half_ground - glm::abs(p);
            const float keep = smoothstep(0.0f, shoulder, past_flat[i]) *
                               smoothstep(edge_meadow, edge_meadow + edge_rise, std::min(to_edge.x, to_edge.y)) *
                               smoothstep(half_river, half_river + bank, from_river[i]);
            float height = keep > 0.0f ? hills(p, terrain) * keep : 0.0f;
            if (terrain.area) height *= area_share(p, terrain.area);
            for (const TunnelHill& tunnel : hills_over) {
                const float cover = tunnel_cover(tunnel, p, terrain.hill_height, terrain.spacing);
                if (cover <= 0.0f) continue;
                const float carved = smoothstep(0.0f, terrain.spacing * 2.0f, past_open[i]);
                height = std::max(height, cover * area_share(p, terrain.area) * carved);
            }
            if (from_river[i] < half_river) {
                const float t = from_river[i] / half_river;
                height = -terrain.river->depth * (1.0f - t * t);
            }
            field.heights[i] = height;
        }
    }
    field.highest = *std::max_element(field.heights.begin(), field.heights.end());
    for (const TunnelHill& tunnel : hills_over) add_headwalls(field, tunnel);
    if (terrain.river) {
        field.water_level = -terrain.river->depth * water_share;
        field.bridges = bridges(scene, *terrain.river);
    }
    return field;
}

}  // namespace busway
