/*
 * Checks generated worlds built from the shipped scene files. Some tests first swap in a synthetic
 * world through with_world, so that every district kind meets each road network; the last one
 * generates from the files as they are. Placement is tested against a KeepOut map built here from
 * the roads, junctions and level places, not taken from the generator's result.
 */
#include "scenes/data/SceneData.h"
#include "scenes/roads/RoadPieces.h"
#include "scenes/world/KeepOut.h"
#include "scenes/world/WorldGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

namespace busway {
namespace {

const std::filesystem::path scenes = std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes";
const char* const worlds[] = {"GamePlay_ZR", "GreenLand_ZR", "RacingMode_ZR", "FreeMode_ZR", "OpenWorld_ZR"};

/// A shipped world with every kind of district over it, a tunnel and grandstands.
SceneData with_world(const char* name, std::uint32_t seed) {
    SceneData scene = load_scene_data(scenes / (std::string(name) + ".json"));
    const glm::vec2 half = scene.ground_size / 2.0f;
    WorldData world;
    world.seed = seed;
    world.grandstands = true;
    constexpr int kinds = static_cast<int>(std::size(district_kind_names));
    // Cuts the ground into equal strips along x, one per kind, each running the full depth in z.
    // With 4 kinds on ground 1000 m wide, strip 1 runs from -250 to 0. The cast needs the enum's
    // values to count up from 0 in step with district_kind_names.
    for (int i = 0; i < kinds; ++i) {
        const float x0 = -half.x + scene.ground_size.x * static_cast<float>(i) / kinds;
        world.districts.push_back({static_cast<DistrictKind>(i), {x0, -half.y}, {x0 + scene.ground_size.x / kinds, half.y}});
    }
    // Takes only the first road without bends and stores its index; a network where every road
    // bends gets no tunnel.
    for (std::size_t r = 0; r < scene.network.roads.size() && world.tunnels.empty(); ++r) {
        if (scene.network.roads[r].bends.empty()) world.tunnels.push_back({r});
    }
    scene.world = world;
    return scene;
}

// Order counts, and floats are compared exactly: a repeated run with one seed must give identical
// values, not merely close ones.
bool same(const std::vector<WorldObject>& a, const std::vector<WorldObject>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].model != b[i].model || a[i].centre != b[i].centre || a[i].size != b[i].size ||
            a[i].heading != b[i].heading || a[i].colour != b[i].colour) {
            return false;
        }
    }
    return true;
}

TEST(WorldGenerator, TheSameSeedLaysTheSameWorldAndAnotherSeedAnother) {
    SceneData scene = with_world("GamePlay_ZR", 15);
    const std::vector<WorldObject> first = generate_world(scene);
    // Rules out two empty or tiny worlds passing as equal below.
    EXPECT_GT(first.size(), 100u);
    EXPECT_TRUE(same(first, generate_world(scene)));
    scene.world->seed += 1;
    EXPECT_FALSE(same(first, generate_world(scene)));
}

// What a bus drives on or stops in, for the objects that stand beside the roads.
KeepOut driven(const SceneData& scene) {
    KeepOut keep(scene.ground_size);
    for (const RoadData& road : scene.roads) keep.add_segment(road.from, road.to, road.width / 2);
    for (std::size_t j = 0; j < scene.network.junctions.size(); ++j) {
        keep.add_disc(scene.network.junctions[j].position, junction_reach(scene.network, j));
    }
    for (const LevelData& level : scene.levels) {
        keep.add_disc(level.start, 3.0f);
        // Must come before the carrier check, or levels without a carrier would lose the disc
        // around their finish.
        if (level.finish_run) keep.add_disc(level.finish_run->finish, 6.0f);
        if (!level.carrier) continue;
        keep.add_disc(level.carrier->stop.position, 5.0f);
        if (level.carrier->drop) keep.add_disc(level.carrier->drop->position, 5.0f);
    }
    return keep;
}

TEST(WorldGenerator, NothingGeneratedStandsOnARoadAJunctionOrALevelsPlacesOnTheShippedNetworks) {
    for (const char* name : worlds) {
        const SceneData scene = with_world(name, 15);
        const KeepOut keep = driven(scene);
        const std::vector<WorldObject> objects = generate_world(scene);
        EXPECT_GT(objects.size(), 100u) << name;
        for (const WorldObject& o : objects) {
            // A tunnel is built over its road; the rest stands beside them.
            if (o.model == "tunnel") continue;
            const float h = glm::radians(o.heading);
            // The second member is the object's own x axis turned by its heading, on the ground as
            // x and z. At 90 degrees it is (0, -1), so size.x is measured along z. Sizes are
            // halved because the rectangle extends both ways from its centre.
            const GroundRect footprint{{o.centre.x, o.centre.z}, {std::cos(h), -std::sin(h)}, {o.size.x / 2, o.size.z / 2}};
            EXPECT_TRUE(keep.clear(footprint)) << name << ": a " << o.model << " at " << o.centre.x << ", " << o.centre.z;
        }
    }
}

std::size_t count_of(const std::vector<WorldObject>& objects, const std::string& model) {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [&](const WorldObject& o) { return o.model == model; }));
}

TEST(WorldGenerator, TheShippedWorldsHaveTheirOwnDistrictsTunnelsAndGrandstands) {
    // Unlike with_world, this keeps the districts and seed from the scene file, so editing that
    // data can move the counts below.
    const auto generated = [](const char* name) { return generate_world(load_scene_data(scenes / (std::string(name) + ".json"))); };
    const std::vector<WorldObject> city = generated("GamePlay_ZR");
    EXPECT_GT(count_of(city, "building"), 50u);
    EXPECT_GT(count_of(city, "shop"), 20u);
    EXPECT_GT(count_of(city, "house"), 50u);
    EXPECT_GE(count_of(city, "bus_station"), 1u);
    const std::vector<WorldObject> country = generated("GreenLand_ZR");
    EXPECT_GT(count_of(country, "field"), 20u);
    EXPECT_GT(count_of(country, "barn"), 5u);
    EXPECT_EQ(count_of(country, "building"), 0u);
    const std::vector<WorldObject> racing = generated("RacingMode_ZR");
    EXPECT_GT(count_of(racing, "guard_rail"), 100u);
    EXPECT_GE(count_of(racing, "grandstand"), 5u);
    const std::vector<WorldObject> open = generated("OpenWorld_ZR");
    EXPECT_GE(count_of(open, "tunnel"), 4u);
    EXPECT_GT(count_of(open, "warehouse"), 10u);
    EXPECT_GT(count_of(open, "field"), 10u);
}

}  // namespace
}  // namespace busway
