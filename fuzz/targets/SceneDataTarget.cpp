/*
 * Loads the input as scene data from a scratch file and checks the accepted scene against limits
 * on its sizes, counts and positions. A scene that breaks one raises a Finding, which the
 * DataError handler does not catch. A DataError is a proper refusal, but its message must be plain
 * and start with the file's path.
 */
#include "fuzz/targets/Finding.h"
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/Messages.h"
#include "fuzz/targets/ScratchFolder.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/SceneData.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bw::fuzz {

namespace {

// What the builders take on trust once the reader said yes.
void require_on_ground(glm::vec2 point, glm::vec2 ground, const std::string& what) {
    // The ground is centred on the origin and its edge counts as inside: on 200 by 100, (100, -50)
    // passes and (101, 0) fails. A NaN coordinate fails too, as it compares false.
    const glm::vec2 half = ground / 2.0f;
    require(glm::all(glm::lessThanEqual(glm::abs(point), half)), what + " lies off the ground");
}

void require_on_ground(const std::vector<glm::vec2>& points, glm::vec2 ground, const std::string& what) {
    for (const glm::vec2 point : points) require_on_ground(point, ground, what);
}

void require_sound(const busway::SceneData& scene) {
    const glm::vec2 ground = scene.ground_size;
    // Checked first, since the position checks below measure against this size.
    require(ground.x >= 100.0f && ground.y >= 100.0f && ground.x <= 5000.0f && ground.y <= 5000.0f,
            "a ground out of its range");
    require(scene.levels.size() == busway::SceneData::level_count, "a level count other than the game's");
    for (const busway::RoadData& road : scene.roads) {
        require_on_ground(road.from, ground, "a road");
        require_on_ground(road.to, ground, "a road");
    }
    for (const busway::BuildingData& building : scene.buildings) require_on_ground(building.position, ground, "a building");
    require_on_ground(scene.trees, ground, "a tree");
    for (const busway::LevelData& level : scene.levels) {
        require_on_ground(level.start, ground, "a level's start");
        // A level without a carrier has no route, coins or mines to check.
        if (!level.carrier) continue;
        require(level.carrier->route.size() >= 2, "a carrier route of fewer than two points");
        require_on_ground(level.carrier->route, ground, "a route point");
        require_on_ground(level.carrier->coins, ground, "a coin");
        require_on_ground(level.carrier->mines, ground, "a mine");
    }
}

}  // namespace

void scene_data(std::string_view input) {
    const ScratchFolder& folder = ScratchFolder::get();
    folder.clear();
    const std::filesystem::path file = folder.write("Scene.json", input);
    try {
        const busway::SceneData scene = busway::load_scene_data(file);
        require_sound(scene);
        // Inside the try, so a DataError from this second check is held to the same message rules
        // as one from the loader.
        require_carrier_levels(file, scene);
    } catch (const busway::DataError& error) {
        require_plain_message(error.what(), file.string() + ": ");
    }
}

}  // namespace bw::fuzz
