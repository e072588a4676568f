/*
 * Decides how big the lots of each district kind are and what stands on them. fill_lot picks one
 * function per kind, which draws sizes and colours from the shared random source and appends
 * objects to the output. Positions are worked out in the lot's own frame, and LotFrame turns them
 * into world positions and headings. The margins taken off inside these functions count on lots
 * about as large as lot_shape gives, so the two have to be changed together.
 */
#include "scenes/world/LotFill.h"

#include "scenes/roads/RoadNetwork.h"
#include "scenes/world/Roadside.h"

#include <array>

namespace busway {

namespace {

using Palette = std::array<glm::vec3, 5>;

constexpr Palette tower_colours{{{0.72f, 0.74f, 0.78f}, {0.55f, 0.60f, 0.68f}, {0.80f, 0.76f, 0.68f},
                                 {0.45f, 0.50f, 0.56f}, {0.66f, 0.70f, 0.74f}}};
constexpr Palette shop_colours{{{0.92f, 0.78f, 0.55f}, {0.85f, 0.55f, 0.45f}, {0.70f, 0.82f, 0.75f},
                                {0.95f, 0.90f, 0.80f}, {0.75f, 0.65f, 0.85f}}};
constexpr Palette house_colours{{{0.93f, 0.89f, 0.80f}, {0.86f, 0.72f, 0.58f}, {0.78f, 0.80f, 0.70f},
                                 {0.96f, 0.94f, 0.90f}, {0.80f, 0.62f, 0.52f}}};
constexpr Palette cottage_colours{{{0.96f, 0.93f, 0.84f}, {0.90f, 0.86f, 0.72f}, {0.84f, 0.78f, 0.66f},
                                   {0.95f, 0.95f, 0.93f}, {0.88f, 0.80f, 0.70f}}};
constexpr Palette shed_colours{{{0.62f, 0.64f, 0.66f}, {0.52f, 0.58f, 0.62f}, {0.70f, 0.68f, 0.60f},
                                {0.58f, 0.52f, 0.46f}, {0.66f, 0.70f, 0.72f}}};
constexpr Palette barn_colours{{{0.62f, 0.20f, 0.16f}, {0.55f, 0.40f, 0.28f}, {0.70f, 0.30f, 0.20f},
                                {0.45f, 0.35f, 0.30f}, {0.60f, 0.25f, 0.18f}}};
constexpr Palette crop_colours{{{0.80f, 0.70f, 0.30f}, {0.45f, 0.62f, 0.25f}, {0.55f, 0.42f, 0.25f},
                                {0.62f, 0.72f, 0.30f}, {0.88f, 0.80f, 0.45f}}};
constexpr glm::vec3 hedge_colour{0.18f, 0.38f, 0.16f};
constexpr glm::vec3 tree_colour{0.20f, 0.45f, 0.18f};
constexpr glm::vec3 fence_colour{0.55f, 0.42f, 0.30f};
constexpr glm::vec3 canopy_colour{0.85f, 0.86f, 0.88f};

// The bounds handed to whole are the first and last index, 0 and 4 for five colours.
glm::vec3 pick(const Palette& palette, WorldRandom& random) {
    return palette[static_cast<std::size_t>(random.whole(0, static_cast<int>(palette.size()) - 1))];
}

/// Places things in a lot's own frame: x along the road from the lot's middle, y back from its
/// front edge; everything faces the road.
class LotFrame {
public:
    // Keeps a reference to the lot, so the frame must not outlive it. The heading looks against
    // `out`, back toward the road.
    explicit LotFrame(const Lot& lot) : lot_(lot), facing_(heading_of(-lot.out)) {}

    float frontage() const { return 2 * lot_.rect.half.x; }
    float depth() const { return 2 * lot_.rect.half.y; }

    WorldObject place(const char* model, float x, float y, glm::vec3 size, glm::vec3 colour,
                      WorldSolid solid = WorldSolid::box, float turn = 0.0f) const {
        // The rectangle is held by its centre, so y is shifted by half the depth: in a lot 20 m
        // deep, y = 3 lies 7 m on the road's side of the centre. Half the height as the vertical
        // position rests an object centred on its origin on the ground at 0.
        const glm::vec2 at = lot_.rect.centre + lot_.rect.along * x + lot_.out * (y - lot_.rect.half.y);
        return {model, {at.x, size.y / 2, at.y}, size, facing_ + turn, colour, solid};
    }

private:
    const Lot& lot_;
    float facing_;
};

void tree(const LotFrame& f, float x, float y, WorldRandom& random, std::vector<WorldObject>& out) {
    const float height = random.between(5.0f, 8.5f);
    out.push_back(f.place("tree", x, y, {height * 0.5f, height, height * 0.5f}, tree_colour, WorldSolid::trunk));
}

/// A hedge or fence (`height_thick` m high and thick) round the lot, open to the road where
/// `front_gap` metres are left. Drawn only: it stands behind the kerb, where a bus has no business,
/// and every static collider costs each physics step, which a world of thousands of them would feel.
void edge(const LotFrame& f, const char* model, glm::vec2 height_thick, glm::vec3 colour, float inset, float front_gap,
          std::vector<WorldObject>& out) {
    const float height = height_thick.x;
    const float thick = height_thick.y;
    // Length of the front and back runs between the centre lines of the side runs; `inset` is
    // measured to the middle of the hedge or fence, not to its face.
    const float w = f.frontage() - 2 * inset;
    const float d = f.depth() - 2 * inset;
    out.push_back(f.place(model, 0.0f, f.depth() - inset, {w, height, thick}, colour, WorldSolid::none));
    for (const float side : {-1.0f, 1.0f}) {
        out.push_back(f.place(model, side * w / 2, inset + d / 2, {thick, height, d}, colour, WorldSolid::none));
        if (front_gap < w) {
            // The front is two equal pieces, one each side of the gap. With a 24 m frontage, inset
            // 0.6 and a 4 m gap, w is 22.8 and each piece 9.4, centred 6.7 from the middle, so it
            // runs from 2 to 11.4, where the side run stands. A gap of 0 makes the pieces meet; a
            // gap of w or more leaves the front open.
            const float piece = (w - front_gap) / 2;
            out.push_back(f.place(model, side * (front_gap / 2 + piece / 2), inset, {piece, height, thick}, colour, WorldSolid::none));
        }
    }
}

void tower(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out) {
    const LotFrame f(lot);
    // About three towers in ten are tall ones; the two height ranges do not meet, so the tall ones
    // stand out.
    const float height = random.chance(0.3f) ? random.between(55.0f, 90.0f) : random.between(24.0f, 50.0f);
    const glm::vec3 size{f.frontage() - 4.0f, height, f.depth() - 4.0f};
    out.push_back(f.place("building", 0.0f, f.depth() / 2, size, pick(tower_colours, random)));
}

void shop(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out) {
    const LotFrame f(lot);
    const glm::vec3 size{f.frontage() - 0.6f, random.between(6.0f, 11.0f), f.depth() - 3.0f};
    // The shop leaves 3 m free in front and reaches the back edge: in a lot 16 m deep it is 13 m
    // deep, centred at 9.5, and runs from 3 to 16.
    out.push_back(f.place("shop", 0.0f, 3.0f + size.z / 2, size, pick(shop_colours, random)));
}

void house(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out, bool suburb) {
    const LotFrame f(lot);
    // Braces evaluate from left to right, so width, height and depth are drawn in that order. The
    // width is capped to leave 6 m of the frontage, which keeps the sideways room below from
    // turning negative.
    const glm::vec3 size{std::min(f.frontage() - 6.0f, random.between(9.0f, suburb ? 15.0f : 12.0f)),
                         random.between(7.0f, 9.5f), random.between(8.0f, 11.0f)};
    const float front_garden = suburb ? random.between(6.0f, 9.0f) : random.between(4.0f, 6.0f);
    // Shifts the house sideways by up to half of the spare room, keeping 2 m to each side of the
    // lot. With a 24 m frontage and a 12 m house the room is 8 m, so x lies between -4 and 4.
    const float x = (random.between(0.0f, 1.0f) - 0.5f) * (f.frontage() - size.x - 4.0f);
    out.push_back(f.place("house", x, front_garden + size.z / 2, size, pick(house_colours, random)));
    edge(f, "hedge", {1.2f, 0.9f}, hedge_colour, 0.6f, 4.0f, out);
    const int trees = suburb ? 2 : random.whole(0, 1);
    for (int i = 0; i < trees; ++i) {
        // Trees stand at the back, behind the house. In the shallowest residential lot, 24 m, they
        // are at least 19 m from the front, while the house ends at 17 m at most.
        tree(f, (random.between(0.0f, 1.0f) - 0.5f) * (f.frontage() - 6.0f), f.depth() - random.between(3.0f, 5.0f),
             random, out);
    }
}

void cottage(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out) {
    const LotFrame f(lot);
    const glm::vec3 size{std::min(f.frontage() - 3.0f, random.between(7.0f, 10.0f)), random.between(6.0f, 8.0f),
                         random.between(6.0f, 8.0f)};
    out.push_back(f.place("house", 0.0f, 2.0f + size.z / 2, size, pick(cottage_colours, random)));
    // The tree keeps to the middle 60% of the frontage, 3 m in from the back edge; the cottage
    // ends at most 10 m from the front, and the shallowest village lot is 15 m deep.
    if (random.chance(0.6f)) tree(f, (random.between(0.0f, 1.0f) - 0.5f) * f.frontage() * 0.6f, f.depth() - 3.0f, random, out);
}

void farm(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out) {
    const LotFrame f(lot);
    if (random.chance(0.3f)) {
        // A farmyard: the barn toward the road, a silo beside it, a field behind.
        const glm::vec3 barn{random.between(16.0f, 24.0f), random.between(8.0f, 11.0f), random.between(11.0f, 15.0f)};
        // Puts the barn's side wall 4 m in from the lot's edge. With an 80 m frontage and a 20 m
        // barn, x is -26 and the barn runs from -36 to -16; a 5 m silo then stands from -13 to -8,
        // 3 m clear of it.
        const float x = -f.frontage() / 2 + barn.x / 2 + 4.0f;
        out.push_back(f.place("barn", x, 4.0f + barn.z / 2, barn, pick(barn_colours, random)));
        const float silo = random.between(4.0f, 6.0f);
        out.push_back(f.place("silo", x + barn.x / 2 + silo / 2 + 3.0f, 6.0f + silo / 2,
                              {silo, random.between(10.0f, 15.0f), silo}, {0.78f, 0.80f, 0.82f}));
        tree(f, f.frontage() / 2 - 6.0f, 6.0f, random, out);
        return;
    }
    const glm::vec3 crop = pick(crop_colours, random);
    out.push_back(f.place("field", 0.0f, f.depth() / 2, {f.frontage() - 2.0f, 0.4f, f.depth() - 2.0f}, crop,
                          WorldSolid::none));
    // A front gap of 0 closes the fence along the road as well.
    edge(f, "fence", {1.3f, 0.15f}, fence_colour, 0.5f, 0.0f, out);
}

void warehouse(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out) {
    const LotFrame f(lot);
    // Leaves 4 m at each side and at the back and 6 m in front. The chimney below uses the side
    // strip: 2.4 m wide and centred 2.5 m from the edge, it stays 0.3 m off the wall.
    const glm::vec3 size{f.frontage() - 8.0f, random.between(9.0f, 14.0f), f.depth() - 10.0f};
    out.push_back(f.place("warehouse", 0.0f, 6.0f + size.z / 2, size, pick(shed_colours, random)));
    if (random.chance(0.4f)) {
        out.push_back(f.place("chimney", f.frontage() / 2 - 2.5f, f.depth() - 3.0f,
                              {2.4f, random.between(22.0f, 34.0f), 2.4f}, {0.55f, 0.36f, 0.30f}));
    }
    edge(f, "fence", {2.0f, 0.15f}, {0.50f, 0.52f, 0.54f}, 0.4f, 10.0f, out);
}

void station(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out) {
    const LotFrame f(lot);
    // A canopy over the bays that a bus drives under, its hall behind, shelters on the kerb side.
    const glm::vec3 hall{f.frontage() * 0.6f, random.between(7.0f, 10.0f), 10.0f};
    out.push_back(f.place("station_hall", 0.0f, f.depth() - hall.z / 2 - 1.0f, hall, {0.86f, 0.82f, 0.74f}));
    // The canopy ends 1 m short of the hall: in a lot 38 m deep it covers 2 to 26 and the hall 27
    // to 37. It is given no solid, since a box of its full size would block the buses that pass
    // under it.
    out.push_back(f.place("bus_station", 0.0f, (f.depth() - hall.z) / 2, {f.frontage() - 4.0f, 6.5f, f.depth() - hall.z - 4.0f},
                          canopy_colour, WorldSolid::none));
    for (int i = -1; i <= 1; ++i) {
        // Three shelters near the front edge, spread about the middle: at -20, 0 and 20 m for a 70
        // m frontage.
        out.push_back(f.place("shelter", static_cast<float>(i) * f.frontage() / 3.5f, 1.2f,
                              {shelter_footprint.x, 2.6f, shelter_footprint.y}, {0.30f, 0.45f, 0.62f}));
    }
}

}  // namespace

// The least sizes must stay above what the fill functions take off: the smallest industrial lot,
// 48 by 40 m, leaves a warehouse of 40 by 30. A highway has lots of no size, and fill_lot puts
// nothing on them.
LotShape lot_shape(DistrictKind kind) {
    switch (kind) {
        case DistrictKind::centre: return {{28, 40}, {26, 34}, 1.5f};
        case DistrictKind::market: return {{11, 16}, {14, 18}, 0.5f};
        case DistrictKind::residential: return {{20, 26}, {24, 30}, 0.5f};
        case DistrictKind::station: return {{64, 72}, {36, 40}, 1.0f};
        case DistrictKind::farm: return {{60, 110}, {50, 90}, 4.0f};
        case DistrictKind::village: return {{13, 18}, {15, 20}, 1.0f};
        case DistrictKind::suburb: return {{28, 36}, {30, 36}, 2.0f};
        case DistrictKind::industrial: return {{48, 70}, {40, 56}, 4.0f};
        case DistrictKind::highway: return {{0, 0}, {0, 0}, 0.0f};
    }
    return {};
}

// Appends to `out` and leaves what is already there. Each draw moves `random` on, so an extra draw
// in one lot can change the lots filled after it from the same source.
void fill_lot(const Lot& lot, WorldRandom& random, std::vector<WorldObject>& out) {
    switch (lot.kind) {
        case DistrictKind::centre: tower(lot, random, out); break;
        case DistrictKind::market: shop(lot, random, out); break;
        case DistrictKind::residential: house(lot, random, out, false); break;
        case DistrictKind::suburb: house(lot, random, out, true); break;
        case DistrictKind::village: cottage(lot, random, out); break;
        case DistrictKind::farm: farm(lot, random, out); break;
        case DistrictKind::industrial: warehouse(lot, random, out); break;
        case DistrictKind::station: station(lot, random, out); break;
        case DistrictKind::highway: break;
    }
}

}  // namespace busway
