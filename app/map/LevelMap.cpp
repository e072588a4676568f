/*
 * Draws a level as a picture seen from above, with a key in a column to its right. The constructor
 * chooses the piece of world to show, the scale and the picture's size; the drawing methods only
 * read these, and place everything through the same conversion from metres to pixels. Drawing goes
 * from the bottom up: ground, roads and buildings, then the level's own things, then the scale bar
 * and the key. The key's lines are built twice from the same data, once to size the picture and
 * once to draw them, so both must agree.
 */
#include "app/map/LevelMap.h"

#include "scenes/roads/RoadPieces.h"
#include "scenes/roads/RoadTraffic.h"
#include "scenes/world/WorldGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bw {

namespace {

using busway::LevelData;
using busway::SceneData;

// Red, green, blue and alpha, each 0..1. The map and the key take their colours from the same
// constants, so a changed colour stays true in both.
constexpr glm::vec4 beyond_ground{0.20f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 pavement{0.80f, 0.79f, 0.76f, 1.0f};
constexpr glm::vec4 asphalt{0.34f, 0.35f, 0.38f, 1.0f};
constexpr glm::vec4 marking{0.96f, 0.96f, 0.92f, 1.0f};
constexpr glm::vec4 building_edge{0.25f, 0.25f, 0.28f, 1.0f};
constexpr glm::vec4 tree{0.10f, 0.33f, 0.14f, 0.9f};
constexpr glm::vec4 water{0.22f, 0.45f, 0.70f, 1.0f};
constexpr glm::vec4 light{0.20f, 0.90f, 0.35f, 1.0f};
constexpr glm::vec4 ink{0.08f, 0.08f, 0.10f, 1.0f};
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 route{0.10f, 0.42f, 1.0f, 0.9f};
constexpr glm::vec4 rival{1.0f, 0.55f, 0.05f, 0.9f};
constexpr glm::vec4 stop_zone{1.0f, 0.80f, 0.05f, 0.9f};
constexpr glm::vec4 drop_zone{0.75f, 0.25f, 0.90f, 0.9f};
constexpr glm::vec4 finish_line{1.0f, 1.0f, 1.0f, 0.95f};
constexpr glm::vec4 refuel{0.05f, 0.80f, 0.85f, 1.0f};
constexpr glm::vec4 coin{1.0f, 0.85f, 0.10f, 1.0f};
constexpr glm::vec4 gift{1.0f, 0.35f, 0.65f, 1.0f};
constexpr glm::vec4 mine{0.90f, 0.10f, 0.10f, 1.0f};
constexpr glm::vec4 parked_car{0.10f, 0.10f, 0.12f, 1.0f};
constexpr glm::vec4 tunnel{0.45f, 0.30f, 0.15f, 0.45f};
constexpr glm::vec4 prop{1.0f, 0.45f, 0.05f, 1.0f};
constexpr glm::vec4 key_panel{0.96f, 0.96f, 0.95f, 1.0f};
/// Buildings are drawn in their own colour turned this far toward a stone grey, so that every one
/// reads as a building over the ground.
constexpr glm::vec3 building_grey{0.62f, 0.60f, 0.58f};
// A red of 1.0 becomes 1.0 * 0.55 + 0.62 * 0.45 = 0.829.
constexpr float building_tint = 0.45f;

// The key's column: its padding, the title's height, a line's height and its text's size, pixels.
constexpr float key_pad = 10.0f;
constexpr float key_title = 24.0f;
constexpr float key_row = 20.0f;
constexpr int key_text = 14;

/// A barrier's footprint, width and length, m (a cone's is a disc of `cone_radius`).
constexpr glm::vec2 barrier_footprint{0.6f, 2.0f};
constexpr float cone_radius = 0.4f;
constexpr float tree_radius = 2.0f;

// A t of 0 gives a and 1 gives b; the result is opaque whatever the inputs.
glm::vec4 mixed(glm::vec3 a, glm::vec3 b, float t) { return {glm::mix(a, b, t), 1.0f}; }

/// Text with a dark halo, so it reads over any ground.
void label(MapCanvas& canvas, glm::vec2 top_left, const std::string& text, int size) {
    // The halo is the same text drawn four times, one pixel off to each side; the white copy must
    // come last to lie on top.
    for (const glm::vec2 offset : {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(0, 1)}) {
        canvas.text(top_left + offset, text, size, ink);
    }
    canvas.text(top_left, text, size, white);
}

/// What the level puts in its place, and where, for the picture's frame.
std::vector<glm::vec2> level_points(const LevelData& level) {
    // The start comes first and each prop adds exactly one point. The constructor counts on this:
    // more points than that mean the level has a route or other goals to frame.
    std::vector<glm::vec2> points{level.start};
    for (const busway::PropData& p : level.props) points.push_back(p.position);
    if (const auto& c = level.carrier) {
        const auto add = [&](const std::vector<glm::vec2>& list) { points.insert(points.end(), list.begin(), list.end()); };
        add(c->route);
        add(c->refuel);
        add(c->mines);
        add(c->coins);
        add(c->gifts);
        for (const busway::PlacedData& car : c->traffic) points.push_back(car.position);
        points.push_back(c->stop.position);
        if (c->drop) points.push_back(c->drop->position);
        if (c->finish) points.push_back(c->finish->position);
    }
    if (const auto& run = level.finish_run) {
        points.insert(points.end(), run->route.begin(), run->route.end());
        points.insert(points.end(), run->refuel.begin(), run->refuel.end());
        for (const busway::OpponentData& o : run->opponents) points.insert(points.end(), o.route.begin(), o.route.end());
    }
    return points;
}

// Each shape has its own case in draw_key, which has no default: a shape added here draws nothing
// until it gets a case there.
enum class Swatch { square, dot, stripe, light, mine, car };

/// One line of the key: how its swatch looks and what it stands for.
struct KeyEntry {
    // Not owned. The entries point at string literals, which last as long as the program.
    const char* text;
    Swatch swatch;
    glm::vec4 colour;
};

/// The key's lines: what every map shows, then what this level holds.
std::vector<KeyEntry> key_entries(const SceneData& scene, const LevelData& level) {
    // The constructor uses the number of these lines for the picture's height and draw_key draws
    // them, so the result must depend on nothing but the scene and the level.
    const auto& c = level.carrier;
    const auto& run = level.finish_run;
    std::vector<KeyEntry> entries{{"road", Swatch::square, asphalt},
                                  {"pavement", Swatch::square, pavement},
                                  {"building", Swatch::square, mixed(glm::vec3(0.6f), building_grey, building_tint)}};
    if (scene.terrain && scene.terrain->river) entries.push_back({"river", Swatch::stripe, water});
    if (!scene.traffic.light_crossings.empty()) entries.push_back({"traffic light", Swatch::light, light});
    entries.push_back({"start", Swatch::dot, white});
    if (c || run) entries.push_back({"route", Swatch::stripe, route});
    if (run && !run->opponents.empty()) entries.push_back({"opponent's route", Swatch::stripe, rival});
    if (c) entries.push_back({"stop zone", Swatch::square, stop_zone});
    if (c && c->drop) entries.push_back({"drop zone", Swatch::square, drop_zone});
    // A finish run always has a finish, while a carrier level has one only when its data gives it.
    if ((c && c->finish) || run) entries.push_back({"finish", Swatch::square, finish_line});
    if ((c && !c->refuel.empty()) || (run && !run->refuel.empty())) {
        entries.push_back({"refuel point", Swatch::square, refuel});
    }
    if (c && !c->coins.empty()) entries.push_back({"coin", Swatch::dot, coin});
    if (c && !c->gifts.empty()) entries.push_back({"gift", Swatch::square, gift});
    if (c && !c->mines.empty()) entries.push_back({"mine", Swatch::mine, mine});
    if (c && !c->traffic.empty()) entries.push_back({"parked car", Swatch::car, parked_car});
    if (c && !c->tunnels.empty()) entries.push_back({"tunnel", Swatch::square, tunnel});
    if (!level.props.empty()) entries.push_back({"cone or barrier", Swatch::dot, prop});
    return entries;
}

/// "route 278 m, fire timer": the level's route and what runs against the player, for the key.
std::string what_it_holds(const LevelData& level) {
    const auto route_of = [](const std::vector<glm::vec2>& route) {
        // Rounded to the nearest metre, so 277.6 reads as "route 278 m".
        return "route " + std::to_string(static_cast<int>(std::lround(busway::length_of(route)))) + " m";
    };
    // A level with both a carrier and a finish run is described by its carrier alone.
    if (const auto& c = level.carrier) return route_of(c->route) + (c->fire ? ", fire timer" : "");
    if (const auto& run = level.finish_run) {
        // Without opponents the clock is what the player races, so its seconds take the place of
        // the opponent count.
        if (run->opponents.empty()) return route_of(run->route) + ", clock " + std::to_string(run->seconds) + " s";
        const std::size_t n = run->opponents.size();
        return route_of(run->route) + ", " + std::to_string(n) + (n == 1 ? " opponent" : " opponents");
    }
    return "";
}

}  // namespace

// Levels are numbered from 1, so level 1 is the first entry; 0 or a number past the last makes
// at() throw std::out_of_range. The frame is settled in metres first, then the scale, then the
// map's size in pixels and last the whole picture, each step using the one before.
LevelMap::LevelMap(const SceneData& scene, int level, int longer_side)
    : scene_(scene), level_(scene.levels.at(static_cast<std::size_t>(level - 1))) {
    // The ground is centred on the world's origin: 300 m by 200 m runs from (-150, -100) to (150,
    // 100).
    const glm::vec2 ground_lo = -scene.ground_size / 2.0f;
    const glm::vec2 ground_hi = scene.ground_size / 2.0f;
    const std::vector<glm::vec2> points = level_points(level_);
    glm::vec2 lo = ground_lo;
    glm::vec2 hi = ground_hi;
    // A level that holds nothing but its start is free to roam: it shows the whole world.
    if (points.size() > 1 + level_.props.size()) {
        // The box starts from a real point rather than from zero, which would drag the origin into
        // every frame. The list holds at least the start, so the first entry exists.
        lo = points[0];
        hi = points[0];
        for (const glm::vec2 p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        lo -= margin_m;
        hi += margin_m;
        // At least the least span, and no side under half the other, so the key has room.
        const glm::vec2 middle = (lo + hi) / 2.0f;
        const float longer = std::max({hi.x - lo.x, hi.y - lo.y, least_span_m});
        // A box of 400 m by 100 m, with 400 as the longer side, becomes 400 by 200. It grows
        // evenly about its middle, so the level stays centred.
        const glm::vec2 span = glm::max(hi - lo, glm::vec2(longer / 2.0f, longer / 2.0f));
        lo = middle - span / 2.0f;
        hi = middle + span / 2.0f;
    }
    const glm::vec2 span = hi - lo;
    // Pixels per metre, the same both ways so that shapes keep their proportions. With a longer
    // side of 1000 pixels, 400 m by 200 m gives 2.5 and a map of 1000 by 500.
    scale_ = static_cast<float>(longer_side) / std::max(span.x, span.y);
    // The floor of one pixel keeps a very thin world from rounding to a side of zero.
    map_ = glm::max(glm::ivec2(glm::round(span * scale_)), glm::ivec2(1));
    lo_ = lo;
    // The key stands in a column right of the map, as tall as it needs.
    const float lines = static_cast<float>(key_entries(scene, level_).size()) + 1.5f;
    // The 1.5 rows on top of the entries are the line about the level and the half-row gap after
    // it, as draw_key lays them out. Eight entries make 9.5 rows: 20 + 24 + 190 = 234 pixels. A
    // change to the layout there needs the same change here.
    const int key_height = static_cast<int>(std::ceil(2 * key_pad + key_title + key_row * lines));
    picture_ = {map_.x + static_cast<int>(key_width), std::max(map_.y, key_height)};
}

glm::vec2 LevelMap::to_pixel(glm::vec2 world) const {
    // World y grows upward and pixel y downward, hence the subtraction from the map's height. With
    // the low corner at (-200, -100), a scale of 2.5 and a height of 500, the world's origin lands
    // on (500, 250) and the low corner on the bottom edge.
    return {(world.x - lo_.x) * scale_, static_cast<float>(map_.y) - (world.y - lo_.y) * scale_};
}

void LevelMap::draw(MapCanvas& canvas, const std::string& title) const {
    // The order matters, as later drawing covers earlier. The key comes last so that its panel
    // hides lines and labels that ran over the map's right edge.
    draw_world(canvas);
    draw_level(canvas);
    // A key taller than the map runs on below it; what the map drew past its edge is covered.
    if (picture_.y > map_.y) {
        const glm::vec2 below{static_cast<float>(map_.x), static_cast<float>(picture_.y - map_.y)};
        canvas.box({below.x / 2.0f, static_cast<float>(map_.y) + below.y / 2.0f}, {0.0f, 1.0f}, below, key_panel);
    }
    draw_scale(canvas);
    draw_key(canvas, title);
}

void LevelMap::draw_world(MapCanvas& canvas) const {
    canvas.fill(beyond_ground);
    const glm::vec2 half = scene_.ground_size / 2.0f;
    // The ground goes through the same conversion as everything else, so a frame that reaches past
    // it shows the darker surround there.
    canvas.polygon({to_pixel(-half), to_pixel({half.x, -half.y}), to_pixel(half), to_pixel({-half.x, half.y})},
                   mixed(scene_.ground_colour, glm::vec3(1.0f), 0.2f));

    // The river under the roads, which cross it on their bridges.
    if (scene_.terrain && scene_.terrain->river) {
        const busway::RiverData& river = *scene_.terrain->river;
        std::vector<glm::vec2> line;
        for (const glm::vec2 point : river.points) line.push_back(to_pixel(point));
        // At least two pixels wide, so the river survives on a map of a large world.
        canvas.line(line, std::max(pixels(river.width), 2.0f), water);
    }

    const std::vector<busway::RoadPiece> pieces = busway::road_pieces(scene_.network);
    // Pavements under the asphalt, the markings over it.
    for (const char* model : {"pavement", "road", "zebra", "road_line", "road_dashes"}) {
        const bool paint = std::string_view(model) != "pavement" && std::string_view(model) != "road";
        for (const busway::RoadPiece& piece : pieces) {
            // One pass over all pieces for each model, rather than all models for each piece:
            // otherwise the pavement of a later piece would cover the asphalt of its neighbour
            // where they meet.
            if (piece.model != model) continue;
            const float radians = glm::radians(piece.heading);
            // Heading 0 gives (0, -1), up the picture, and 90 gives (1, 0), to the right.
            const glm::vec2 along{std::sin(radians), -std::cos(radians)};  // pixels run down where z runs up
            glm::vec2 size{pixels(piece.size.x), pixels(piece.size.z)};
            glm::vec4 colour = paint ? marking : model == std::string_view("road") ? asphalt : pavement;
            // A marking thinner than a pixel is drawn a pixel wide and as faint as it is thin.
            if (paint && size.x < 1.0f) {
                colour.a *= size.x;
                size.x = 1.0f;
            }
            canvas.box(to_pixel({piece.centre.x, piece.centre.z}), along, size, colour);
        }
    }

    for (const busway::BuildingData& b : scene_.buildings) {
        const glm::vec2 centre = to_pixel(b.position);
        const glm::vec2 size{pixels(b.size.x), pixels(b.size.z)};
        // Two pixels larger than the building in each direction, which leaves a one-pixel outline
        // around the box drawn over it.
        canvas.box(centre, {0.0f, 1.0f}, size + 2.0f, building_edge);
        canvas.box(centre, {0.0f, 1.0f}, size, mixed(b.colour, building_grey, building_tint));
    }
    for (const glm::vec2 t : scene_.trees) canvas.disc(to_pixel(t), std::max(pixels(tree_radius), 1.5f), tree);
    // What the world's seed grows along the roads, each seen from above in its own colour.
    for (const busway::WorldObject& object : busway::generate_world(scene_)) {
        const float radians = glm::radians(object.heading);
        const glm::vec2 along{std::sin(radians), -std::cos(radians)};
        // Each side is kept to at least one pixel, so narrow things still show at a small scale.
        const glm::vec2 size{std::max(pixels(object.size.x), 1.0f), std::max(pixels(object.size.z), 1.0f)};
        canvas.box(to_pixel({object.centre.x, object.centre.z}), along, size,
                   mixed(object.colour, building_grey, building_tint));
    }

    for (const busway::JunctionApproach& a : busway::junction_approaches(scene_.network)) {
        // There is one mark for each approach to a lit junction, at its stop point, so a crossing
        // of four roads shows four marks rather than one in the middle.
        if (std::ranges::find(scene_.traffic.light_crossings, a.junction) == scene_.traffic.light_crossings.end()) continue;
        const glm::vec2 at = to_pixel({a.stop_point.x, a.stop_point.z});
        const float r = std::max(pixels(1.2f), 4.0f);
        canvas.disc(at, r, ink);
        canvas.disc(at, r * 0.5f, light);
    }
}

// Draws from the least to the most important: tunnels and props lie under the routes, zones come
// after the routes that lead to them, and the start is drawn last so that nothing of the level
// hides it. A level may hold a finish run, a carrier, both or neither; each part is drawn if it is
// there.
void LevelMap::draw_level(MapCanvas& canvas) const {
    const auto along_of = [](float heading) {
        const float radians = glm::radians(heading);
        return glm::vec2(std::sin(radians), -std::cos(radians));
    };
    const auto zone = [&](glm::vec2 at, float heading, glm::vec2 size, glm::vec4 colour, const std::string& name) {
        const glm::vec2 px = to_pixel(at);
        // Small zones are enlarged to stay visible: at 2.5 pixels a metre, one of 2 m by 10 m
        // would be 5 by 25 pixels and is drawn 8 by 25.
        const glm::vec2 shown = glm::max(glm::vec2(pixels(size.x), pixels(size.y)), glm::vec2(8.0f, 12.0f));
        canvas.box(px, along_of(heading), shown + 3.0f, ink);
        canvas.box(px, along_of(heading), shown, colour);
        label(canvas, px + glm::vec2(shown.x / 2 + 8.0f, -8.0f), name, 14);
    };
    const auto line_of = [&](const std::vector<glm::vec2>& world) {
        std::vector<glm::vec2> px;
        for (const glm::vec2 p : world) px.push_back(to_pixel(p));
        return px;
    };
    const auto arrows = [&](const std::vector<glm::vec2>& px, glm::vec4 colour) {
        // A chevron every so many pixels along the line, pointing the way it runs.
        constexpr float every = 70.0f;
        // Both distances are measured along the whole line, so the spacing carries on around
        // corners instead of starting again at each segment. With segments of 50 and 100 pixels
        // the chevrons fall at 35 and 105, the second one 55 pixels into the second segment; the
        // next, at 175, is past the end.
        float next = every / 2;
        float walked = 0.0f;
        for (std::size_t i = 1; i < px.size(); ++i) {
            const float length = glm::distance(px[i - 1], px[i]);
            // Two equal points in a row have no direction, and dividing by their distance would
            // give values that are not numbers.
            if (length <= 0.0f) continue;
            const glm::vec2 way = (px[i] - px[i - 1]) / length;
            // The direction turned by a quarter, used to spread the chevron's two arms to either
            // side of its tip.
            const glm::vec2 side{-way.y, way.x};
            for (; next <= walked + length; next += every) {
                const glm::vec2 tip = px[i - 1] + way * (next - walked);
                canvas.line({tip - way * 5.0f + side * 4.0f, tip, tip - way * 5.0f - side * 4.0f}, 1.6f, colour);
            }
            walked += length;
        }
    };

    if (const auto& c = level_.carrier) {
        // Tunnels come first because they are see-through patches: routes and marks drawn later
        // stay clear on top of them.
        for (const busway::VolumeData& t : c->tunnels) {
            canvas.box(to_pixel(t.position), along_of(t.heading), {pixels(t.size.x), pixels(t.size.y)}, tunnel);
        }
    }
    for (const busway::PropData& p : level_.props) {
        // Any kind other than a cone is drawn as a barrier, turned to its heading.
        if (p.kind == "cone") {
            canvas.disc(to_pixel(p.position), std::max(pixels(cone_radius), 2.0f), prop);
        } else {
            canvas.box(to_pixel(p.position), along_of(p.heading),
                       glm::max(glm::vec2(pixels(barrier_footprint.x), pixels(barrier_footprint.y)), glm::vec2(2.0f, 5.0f)),
                       prop);
        }
    }
    const auto refuel_points = [&](const std::vector<glm::vec2>& points) {
        for (const glm::vec2 r : points) {
            const glm::vec2 at = to_pixel(r);
            // Refuel points have a fixed size in pixels, whatever the scale, so that the letter
            // always fits the box.
            canvas.box(at, {0.0f, 1.0f}, glm::vec2(14.0f), ink);
            canvas.box(at, {0.0f, 1.0f}, glm::vec2(12.0f), refuel);
            canvas.text(at - glm::vec2(4.0f, 8.0f), "F", 12, ink);
        }
    };
    if (const auto& run = level_.finish_run) {
        // Opponents go before the player's route and are thinner, so where they share a road the
        // player's line lies on top with the rival colour hidden beneath it.
        for (const busway::OpponentData& o : run->opponents) {
            canvas.line(line_of(o.route), std::max(pixels(1.5f), 2.5f), rival);
            canvas.disc(to_pixel(o.start), 5.0f, rival);
        }
        const std::vector<glm::vec2> px = line_of(run->route);
        canvas.line(px, std::max(pixels(2.5f), 4.0f), route);
        arrows(px, white);
        // A finish run gives only a position and a heading for its finish; the size is one
        // constant shared by all of them.
        zone(run->finish, run->finish_heading, busway::finish_size, finish_line, "FINISH");
        refuel_points(run->refuel);
    }
    if (const auto& c = level_.carrier) {
        const std::vector<glm::vec2> px = line_of(c->route);
        canvas.line(px, std::max(pixels(2.5f), 4.0f), route);
        arrows(px, white);
        refuel_points(c->refuel);
        for (const glm::vec2 g : c->coins) {
            // Drawn as a dark disc one pixel wider with the coin over it, which gives a rim. At
            // 2.5 pixels a metre 0.8 m is only 2 pixels, so the least radius of 4 applies.
            canvas.disc(to_pixel(g), std::max(pixels(0.8f), 4.0f) + 1.0f, ink);
            canvas.disc(to_pixel(g), std::max(pixels(0.8f), 4.0f), coin);
        }
        for (const glm::vec2 g : c->gifts) {
            canvas.box(to_pixel(g), {0.0f, 1.0f}, glm::vec2(std::max(pixels(1.2f), 8.0f) + 2.0f), ink);
            canvas.box(to_pixel(g), {0.0f, 1.0f}, glm::vec2(std::max(pixels(1.2f), 8.0f)), gift);
        }
        for (const busway::PlacedData& car : c->traffic) {
            // The least size is taken for each side separately, so a tiny car is still longer than
            // it is wide and shows which way it faces.
            const glm::vec2 size = glm::max(glm::vec2(pixels(busway::parked_car_footprint.x), pixels(busway::parked_car_footprint.y)),
                                            glm::vec2(5.0f, 10.0f));
            canvas.box(to_pixel(car.position), along_of(car.heading), size + 2.0f, white);
            canvas.box(to_pixel(car.position), along_of(car.heading), size, parked_car);
        }
        for (const glm::vec2 m : c->mines) {
            const float r = std::max(pixels(1.5f), 6.0f);
            canvas.disc(to_pixel(m), r + 1.5f, ink);
            canvas.disc(to_pixel(m), r, mine);
            canvas.disc(to_pixel(m), r * 0.35f, ink);
        }
        // The stop is part of every carrier level; the drop and the finish are drawn only when
        // given, matching the conditions for their lines in the key.
        zone(c->stop.position, c->stop.heading, c->stop.size, stop_zone, "STOP");
        if (c->drop) zone(c->drop->position, c->drop->heading, c->drop->size, drop_zone, "DROP");
        if (c->finish) zone(c->finish->position, c->finish->heading, c->finish->size, finish_line, "FINISH");
    }

    const glm::vec2 start = to_pixel(level_.start);
    const glm::vec2 way = along_of(level_.heading);
    const glm::vec2 side{-way.y, way.x};
    canvas.disc(start, 9.0f, ink);
    canvas.disc(start, 7.5f, white);
    // An arrowhead pointing along the start heading. Its three corners all lie about 6 pixels from
    // the centre, so it stays inside the white disc of 7.5.
    canvas.polygon({start + way * 6.0f, start - way * 4.0f + side * 4.5f, start - way * 4.0f - side * 4.5f}, ink);
    label(canvas, start + glm::vec2(12.0f, -8.0f), "START", 14);
}

void LevelMap::draw_scale(MapCanvas& canvas) const {
    // The longest round length that takes at most a quarter of the map's width.
    float metres = 10.0f;
    // The lengths rise, so the last one that fits wins, and 10 m remains if none does. On a map
    // 1000 pixels wide at 2.5 pixels a metre the limit is 250 pixels, which picks 100 m.
    for (const float m : {20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f}) {
        if (pixels(m) <= static_cast<float>(map_.x) / 4.0f) metres = m;
    }
    // Measured from the bottom of the map, not of the picture, which can be taller when the key is
    // long.
    const glm::vec2 left{16.0f, static_cast<float>(map_.y) - 20.0f};
    const glm::vec2 right = left + glm::vec2(pixels(metres), 0.0f);
    canvas.line({left, right}, 5.0f, ink);
    canvas.line({left, right}, 2.5f, white);
    label(canvas, right + glm::vec2(10.0f, -10.0f), std::to_string(static_cast<int>(metres)) + " m", 14);
}

void LevelMap::draw_key(MapCanvas& canvas, const std::string& title) const {
    const float left = static_cast<float>(map_.x);
    canvas.box({left + key_width / 2.0f, static_cast<float>(picture_.y) / 2.0f}, {0.0f, 1.0f},
               {key_width, static_cast<float>(picture_.y)}, key_panel);
    canvas.line({{left, 0.0f}, {left, static_cast<float>(picture_.y)}}, 1.0f, building_edge);
    const glm::vec2 corner{left + key_pad, key_pad};
    canvas.text(corner, title, 16, ink);
    const std::string about = what_it_holds(level_);
    // From here on, top is the upper edge of the next row. The steps taken must not add up to more
    // than the height the constructor reserved.
    float top = corner.y + key_title;
    if (!about.empty()) {
        canvas.text({corner.x, top}, about, key_text, {0.25f, 0.25f, 0.3f, 1.0f});
        // The row is used only when there is something to say; otherwise the entries move up and
        // the reserved row stays blank at the bottom.
        top += key_row;
    }
    top += key_row / 2;
    for (const KeyEntry& entry : key_entries(scene_, level_)) {
        // The swatch's centre. The widest swatch, the stripe, reaches 9 pixels to each side and so
        // ends 17 pixels into the column, clear of the text that starts at 26.
        const glm::vec2 at{corner.x + 8.0f, top + 8.0f};
        switch (entry.swatch) {
            case Swatch::square:
                canvas.box(at, {0.0f, 1.0f}, glm::vec2(14.0f), ink);
                canvas.box(at, {0.0f, 1.0f}, glm::vec2(12.0f), entry.colour);
                break;
            case Swatch::dot:
                canvas.disc(at, 6.5f, ink);
                canvas.disc(at, 5.5f, entry.colour);
                break;
            case Swatch::stripe:
                canvas.line({at - glm::vec2(9, 0), at + glm::vec2(9, 0)}, 5.0f, entry.colour);
                break;
            case Swatch::light:
                canvas.disc(at, 6.0f, ink);
                canvas.disc(at, 3.0f, entry.colour);
                break;
            case Swatch::mine:
                canvas.disc(at, 7.0f, ink);
                canvas.disc(at, 5.5f, entry.colour);
                canvas.disc(at, 2.0f, ink);
                break;
            case Swatch::car:
                canvas.box(at, {0.0f, 1.0f}, {8.0f, 15.0f}, white);
                canvas.box(at, {0.0f, 1.0f}, {6.0f, 13.0f}, entry.colour);
                break;
        }
        canvas.text({corner.x + 26.0f, top - 1.0f}, entry.text, key_text, ink);
        top += key_row;
    }
}

}  // namespace bw
