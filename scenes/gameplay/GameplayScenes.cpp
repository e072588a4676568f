#include "scenes/gameplay/GameplayScenes.h"

#include "ads/onenablefailsuccess.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/path/Path.h"
#include "platform/render/Camera.h"
#include "platform/render/MapMarker.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRecovery.h"
#include "play/GameManager_ZR.h"
#include "play/MapCam.h"
#include "scenes/carrier/CarrierBot.h"
#include "scenes/data/BusData.h"
#include "scenes/data/SceneData.h"
#include "scenes/gameplay/AmbientTraffic.h"
#include "scenes/race/RaceBot.h"
#include "scenes/prefabs/AdLayerBuilder.h"
#include "scenes/prefabs/BusBuilder.h"
#include "scenes/prefabs/BusRoadRules.h"
#include "scenes/prefabs/CarrierLevelBuilder.h"
#include "scenes/prefabs/FinishRunBuilder.h"
#include "scenes/prefabs/GameplayHud.h"
#include "scenes/prefabs/PlayerBusBuilder.h"
#include "scenes/prefabs/SkyBuilder.h"
#include "scenes/prefabs/StreetLampBuilder.h"
#include "scenes/prefabs/TownBuilder.h"
#include "scenes/prefabs/TrafficBuilder.h"
#include "scenes/prefabs/UiKit.h"

#include <algorithm>
#include <memory>

namespace busway {

namespace {

struct GameplaySceneEntry {
    const char* name;
    int build_index;
    bool carrier = false;  ///< its levels are passenger routes, driven by the carrier autopilot
};

// Build indices follow the menu's order of modes; the menu is 0.
constexpr GameplaySceneEntry gameplay_scenes[] = {
    {"GamePlay_ZR", 1, true},
    {"GreenLand_ZR", 2},
    {"RacingMode_ZR", 3},
    {"FreeMode_ZR", 4},
    {"OpenWorld_ZR", 5},
};

/// Metres above the ground that the clouds drift.
constexpr float cloud_height = 40.0f;

/// The player's bus tells the level controller that it moves, speeds and reverses.
bw::VehicleReports reports_for(GameManager_ZR& controller) {
    const bw::Ref<GameManager_ZR> gm(controller);
    bw::VehicleReports reports;
    reports.frame_moving = [gm](bool moving) {
        if (GameManager_ZR* g = gm.get()) g->isfuel = moving;
    };
    reports.step_moving = reports.frame_moving;
    // The flag follows the bus's speed step by step, so a fine is charged only on a bus that is
    // speeding when the cool-down ends, not on one that has since slowed or stopped.
    reports.overspeed = [gm](bool speeding) {
        if (GameManager_ZR* g = gm.get()) g->overspeed = speeding;
    };
    reports.overspeed_kmh = speed_limit_kmh;
    reports.step_reverse = [gm](bool reversing) {
        GameManager_ZR* g = gm.get();
        if (g == nullptr) return;
        if (bw::SoundSource* beeper = g->reverse_sound.get()) beeper->set_enabled(reversing);
    };
    return reports;
}

/// The win camera takes the screen while the controller shows it, looking at the bus from ahead.
bw::ChaseCamera& add_win_view(GameManager_ZR& gm) {
    bw::Object& view = gm.wincam->child(0);
    view.add<bw::Camera>().priority = 10;
    bw::ChaseCamera& orbit = view.add<bw::ChaseCamera>();
    orbit.distance = -14.0f;
    orbit.height = 4.0f;
    return orbit;
}

/// A camera looking straight down over the level's start, drawn into the HUD's minimap; it follows
/// the player's bus once one is shown.
void add_minimap(bw::Engine& engine, bw::Object& display, glm::vec3 over) {
    bw::Object& object = engine.create("MinimapCamera");
    object.set_position(over + glm::vec3(0, 80, 0));
    object.set_local_euler({90, 0, 0});
    bw::Camera& camera = object.add<bw::Camera>();
    camera.minimap = true;
    camera.display = display;
    object.add<MapCam>();
}

/// The level's route under its root, where a bus in trouble is put back while the level plays.
bw::Path& route_path(bw::Engine& engine, bw::Object& level, const std::vector<glm::vec2>& route) {
    bw::Path& path = engine.create("Route", &level).add<bw::Path>();
    for (const glm::vec2& point : route) path.waypoints.emplace_back(point.x, 0.0f, point.y);
    return path;
}

void build_gameplay(bw::Engine& engine, const GameplaySceneEntry& scene, const SceneData& data,
                    const TrafficPlan& traffic, const std::vector<BusData>& buses, const UiLayout& hud_layout) {
    ensure_ad_layer(engine);
    GameManager_ZR& gm = engine.create("GameManager").add<GameManager_ZR>();
    const GameplayHudParts hud = build_gameplay_hud(engine, hud_layout, gm, data.briefings);
    add_ad_hook<onenablefailsuccess>(*gm.failpanel, true);
    add_ad_hook<onenablefailsuccess>(*gm.completepanel, true);
    add_ad_hook<onenablefailsuccess>(*gm.pausepanel, false);
    bw::VehicleRecovery& recovery = engine.create("VehicleRecovery").add<bw::VehicleRecovery>();
    recovery.lanes = road_lanes(data);
    recovery.ride_height = bus_ride_height;
    add_reset_button(engine, hud, recovery);

    const TownParts town = build_town(engine, data);
    add_clouds(engine, data.ground_size, cloud_height);
    add_sky(engine, data, town.levels);
    add_street_lamps(engine, data.network);
    add_traffic(engine, traffic.routes, traffic.sites);
    for (bw::Object* level : town.levels) bind_field(gm, "Levels", *level);
    for (bw::Object* marker : town.markers) {
        marker->set_local_position(marker->local_position() + glm::vec3(0, bus_ride_height, 0));
        bind_field(gm, "Player_Bus_Pos", *marker);
    }

    PlayerLinks links;
    links.hud = &hud;
    if (scene.carrier) {
        for (std::size_t i = 0; i < town.levels.size(); ++i) {
            const CarrierLevelData& level = *data.levels[i].carrier;
            if (bw::Object* drop = build_carrier_level(engine, *town.levels[i], level, hud)) {
                links.drop_zones.emplace_back(static_cast<int>(i) + 1, drop);
            }
            recovery.routes.emplace_back(route_path(engine, *town.levels[i], level.route));
        }
    }

    for (std::size_t i = 0; i < town.levels.size() && i < data.levels.size(); ++i) {
        if (const auto& run = data.levels[i].finish_run) build_finish_run(engine, *town.levels[i], *run, buses.front(), gm, hud);
    }

    bw::Object& camera = engine.create("BusCamera");
    links.rcc_cam = &camera;
    camera.add<bw::Camera>();
    bw::ChaseCamera& chase = camera.add<bw::ChaseCamera>();
    // Far and high enough to see a whole 13 m bus and the road ahead of it.
    chase.distance = 16.0f;
    chase.height = 6.0f;
    bw::ChaseCamera& win_view = add_win_view(gm);
    add_minimap(engine, *hud.minimap, town.markers.front()->position());

    // Where a bus stands when no level places it (free drive and open world start without a level):
    // on the first level's start.
    bw::Object& garage = engine.create("Player_Bus");
    garage.set_position(town.markers.front()->position());
    garage.set_rotation(town.markers.front()->rotation());
    for (std::size_t i = 0; i < buses.size(); ++i) {
        bw::VehicleController& vehicle = build_bus(engine, garage, buses[i], static_cast<int>(i));
        vehicle.controls = *hud.controlpanel;
        vehicle.touch = hud.controlpanel->get<bw::OnScreenControls>();
        vehicle.set_reports(reports_for(gm));
        fit_player(engine, vehicle, buses[i], links);
        vehicle.object().add<bw::MapMarker>().kind = bw::MapMarker::Kind::player;
        fit_road_rules(engine, vehicle, buses[i], hud);
        bind_field(gm, "Player_Bus", vehicle.object());
        chase.targets.emplace_back(vehicle.object());
        recovery.vehicles.emplace_back(vehicle);
        win_view.targets.emplace_back(vehicle.object());
    }
}

/// Each level's way to its finish, for the autopilot; none for a level without a finish run.
std::vector<std::optional<FinishWay>> finish_ways(const SceneData& data) {
    std::vector<std::optional<FinishWay>> ways;
    for (const LevelData& level : data.levels) {
        const auto& run = level.finish_run;
        if (run) ways.push_back(FinishWay{run->route, RacePace(run->route, run->limits_kmh, RaceBot::cruise_kmh)});
        else ways.emplace_back();
    }
    return ways;
}

}  // namespace

void register_gameplay_scenes(bw::SceneCatalog& catalog, const std::filesystem::path& assets) {
    auto buses = std::make_shared<const std::vector<BusData>>(load_buses(assets / "buses.json"));
    auto hud = std::make_shared<const UiLayout>(load_gameplay_hud(assets / "ui" / "GameplayHud.json"));
    for (const GameplaySceneEntry& scene : gameplay_scenes) {
        const std::filesystem::path file = assets / "scenes" / (std::string(scene.name) + ".json");
        auto data = std::make_shared<const SceneData>(load_scene_data(file));
        auto traffic = std::make_shared<const TrafficPlan>(plan_traffic(*data, places_kept_clear(*data)));
        std::function<std::unique_ptr<bw::Bot>(bw::Engine&)> make_bot;
        if (scene.carrier) {
            require_carrier_levels(file, *data);
            make_bot = [plans = carrier_plans(*data)](bw::Engine&) { return std::make_unique<CarrierBot>(plans); };
        } else if (std::any_of(data->levels.begin(), data->levels.end(), [](const LevelData& l) { return l.finish_run.has_value(); })) {
            make_bot = [ways = finish_ways(*data)](bw::Engine&) { return std::make_unique<RaceBot>(ways); };
        }
        catalog.add(
            {scene.name, scene.build_index,
             [scene, data, traffic, buses, hud](bw::Engine& engine) {
                 build_gameplay(engine, scene, *data, *traffic, *buses, *hud);
             },
             std::move(make_bot)});
    }
}

}  // namespace busway
