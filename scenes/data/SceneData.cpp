#include "scenes/data/SceneData.h"

#include "scenes/data/DataReader.h"

namespace bw {

namespace {

PropData read_prop(const DataReader& entry) {
    PropData prop;
    prop.kind = entry.field("kind").text();
    if (prop.kind != "cone" && prop.kind != "barrier") entry.field("kind").fail("\"cone\" or \"barrier\"");
    prop.position = entry.field("position").vec2();
    if (entry.has("heading")) prop.heading = static_cast<float>(entry.field("heading").number_in(-360.0, 360.0));
    return prop;
}

LevelData read_level(const DataReader& entry, int number) {
    LevelData level;
    level.start = entry.field("start").vec2();
    level.heading = static_cast<float>(entry.field("heading").number_in(-360.0, 360.0));
    if (entry.has("props")) entry.each("props", [&](const DataReader& prop) { level.props.push_back(read_prop(prop)); });
    if (entry.has("carrier") && number <= SceneData::level_count) {
        level.carrier = read_carrier(entry.field("carrier"), number, level.start);
    }
    return level;
}

}  // namespace

SceneData load_scene_data(const std::filesystem::path& file) {
    const nlohmann::json json = DataReader::parse_file(file);
    const DataReader top(file, json);
    SceneData scene;
    const DataReader ground = top.field("ground");
    scene.ground_size = ground.field("size").vec2();
    if (scene.ground_size.x < 100.0f || scene.ground_size.y < 100.0f) ground.field("size").fail("at least [100, 100]");
    scene.ground_colour = ground.field("colour").colour();
    top.each("roads", [&](const DataReader& entry) {
        RoadData road{entry.field("from").vec2(), entry.field("to").vec2(),
                      static_cast<float>(entry.field("width").number_in(3.0, 40.0))};
        if (road.from == road.to) entry.field("to").fail("an end apart from \"from\"");
        scene.roads.push_back(road);
    });
    top.each("buildings", [&](const DataReader& entry) {
        const glm::vec3 size = entry.field("size").vec3();
        if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) entry.field("size").fail("sizes above 0");
        scene.buildings.push_back({entry.field("position").vec2(), size, entry.field("colour").colour()});
    });
    top.each("trees", [&](const DataReader& entry) { scene.trees.push_back(entry.vec2()); });
    const std::size_t levels = top.each("levels", [&](const DataReader& entry) {
        scene.levels.push_back(read_level(entry, static_cast<int>(scene.levels.size()) + 1));
    });
    if (levels != SceneData::level_count) {
        throw DataError(file.string() + ": levels: expected " + std::to_string(SceneData::level_count) +
                        " levels, found " + std::to_string(levels));
    }
    return scene;
}

void require_carrier_levels(const std::filesystem::path& file, const SceneData& scene) {
    for (std::size_t i = 0; i < scene.levels.size(); ++i) {
        if (!scene.levels[i].carrier) {
            throw DataError(file.string() + ": levels[" + std::to_string(i) + "].carrier: missing");
        }
    }
}

}  // namespace bw
