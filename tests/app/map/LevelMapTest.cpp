/*
 * Draws level maps from the scene data in the assets folder and reads single pixels back. LevelMap
 * fits a level into a picture of the wanted size and draws it on a MapCanvas; its to_pixel then
 * tells the tests where a place in the world ended up. The canvas's own shapes and blending are
 * checked separately at the end, on a small blank picture.
 */
#include "app/map/LevelMap.h"
#include "app/map/MapCanvas.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/SceneData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

const fs::path scenes_dir = fs::path(BUSWAY_SOURCE_DIR) / "assets" / "scenes";
// The canvas is given a font file, so these tests expect DejaVu Sans to be installed at this path.
constexpr const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The first carrier level with a drop zone, a stop off its start, and its number.
int level_with_drop(const busway::SceneData& city) {
    for (int level = 1; level <= busway::SceneData::level_count; ++level) {
        const auto& carrier = city.levels[static_cast<std::size_t>(level - 1)].carrier;
        if (carrier && carrier->drop) return level;
    }
    return 0;
}

TEST(LevelMap, TheLevelsPlacesShowInTheirOwnColours) {
    const busway::SceneData city = busway::load_scene_data(scenes_dir / "GamePlay_ZR.json");
    const int level = level_with_drop(city);
    ASSERT_GT(level, 0);
    const busway::CarrierLevelData& carrier = *city.levels[static_cast<std::size_t>(level - 1)].carrier;
    const LevelMap map(city, level, 800);
    // The size asked for is the longer side of the map alone; the key's width is added on top of
    // it.
    EXPECT_EQ(std::max(map.map_size().x, map.map_size().y), 800);
    EXPECT_EQ(map.picture_size().x, map.map_size().x + static_cast<int>(LevelMap::key_width));
    MapCanvas canvas(map.picture_size(), font);
    map.draw(canvas, "GamePlay_ZR level " + std::to_string(level));
    // Samples the pixel that a world position falls in, dropping the fraction of its coordinates
    // and the alpha.
    const auto colour_at = [&](glm::vec2 world) { return glm::vec3(canvas.at(glm::ivec2(map.to_pixel(world)))); };
    const glm::vec3 stop = colour_at(carrier.stop.position);
    // Strong red and green with little blue make yellow; the drop zone below has strong red and
    // blue, which makes magenta.
    EXPECT_GT(stop.r, 0.8f);
    EXPECT_GT(stop.g, 0.6f);
    EXPECT_LT(stop.b, 0.3f);
    const glm::vec3 drop = colour_at(carrier.drop->position);
    EXPECT_GT(drop.r, 0.6f);
    EXPECT_LT(drop.g, 0.4f);
    EXPECT_GT(drop.b, 0.7f);
    // The route is drawn blue where nothing of the level stands on it.
    const busway::CarrierRoute route(carrier.route);
    // Whatever may be drawn over the route is gathered here, so that the samples below can keep
    // clear of it.
    std::vector<glm::vec2> placed{carrier.stop.position, carrier.drop->position, city.levels[level - 1].start};
    for (const auto* list : {&carrier.coins, &carrier.gifts, &carrier.refuel, &carrier.mines}) {
        placed.insert(placed.end(), list->begin(), list->end());
    }
    for (const busway::PlacedData& car : carrier.traffic) placed.push_back(car.position);
    int blue = 0;
    for (float along = 0.0f; along < route.length(); along += 5.0f) {
        const glm::vec2 at = route.point_at(along);
        // Samples within 12 world units of a place are skipped, since its marker may hide the
        // route there.
        if (std::ranges::any_of(placed, [&](glm::vec2 p) { return glm::distance(p, at) < 12.0f; })) continue;
        const glm::vec3 colour = colour_at(at);
        blue += colour.b > 0.8f && colour.r < 0.3f ? 1 : 0;
    }
    EXPECT_GT(blue, 5);
}

TEST(LevelMap, AWorldWithoutARouteShowsAllItsGround) {
    const busway::SceneData free = busway::load_scene_data(scenes_dir / "FreeMode_ZR.json");
    const LevelMap map(free, 1, 600);
    // The ground is centred on the world's origin. Its lowest corner lands at the bottom left,
    // because pixel rows count downwards while the world's second axis points up.
    const glm::vec2 corner = map.to_pixel(-free.ground_size / 2.0f);
    EXPECT_NEAR(corner.x, 0.0f, 1.0f);
    EXPECT_NEAR(corner.y, static_cast<float>(map.map_size().y), 1.0f);
    const glm::vec2 other = map.to_pixel(free.ground_size / 2.0f);
    EXPECT_NEAR(other.x, static_cast<float>(map.map_size().x), 1.0f);
    EXPECT_NEAR(other.y, 0.0f, 1.0f);
}

TEST(MapCanvas, ShapesBlendOverWhatIsThereWithSoftEdges) {
    MapCanvas canvas({40, 20}, font);
    canvas.fill({0.0f, 0.0f, 0.0f, 1.0f});
    // The box is centred on (10, 10) and 10 is its full extent, so it spans 5 to 15 and leaves
    // pixel (1, 1) black. At half opacity, red over black gives 0.5.
    canvas.box({10.0f, 10.0f}, {0.0f, 1.0f}, {10.0f, 10.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
    canvas.disc({30.0f, 10.0f}, 5.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_NEAR(canvas.at({10, 10}).r, 0.5f, 0.01f);
    EXPECT_EQ(canvas.at({10, 10}).g, 0.0f);
    EXPECT_EQ(canvas.at({1, 1}).r, 0.0f);
    EXPECT_EQ(canvas.at({30, 10}).g, 1.0f);
    EXPECT_EQ(canvas.at({39, 10}).g, 0.0f);
    // A pixel the disc's edge crosses is partly covered.
    EXPECT_GT(canvas.at({34, 10}).g + canvas.at({35, 10}).g, 0.2f);
    // The disc's edge lies at x = 35, so this pixel must not be fully green.
    EXPECT_LT(canvas.at({35, 10}).g, 0.9f);
    EXPECT_GT(canvas.text({0.0f, 0.0f}, "Hi", 14, {1.0f, 1.0f, 1.0f, 1.0f}), 5.0f);
}

}  // namespace
}  // namespace bw
