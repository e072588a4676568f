/*
 * Mounts a light probe on a bus and wires the road-rule scripts to the gameplay display.
 * fit_road_rules starts from fit_light_probe, which can also be used alone for a bus that has no
 * display to drive. The display has to be built first, because its parts are dereferenced here to
 * bind them.
 */
#include "scenes/prefabs/BusRoadRules.h"

#include "platform/vehicle/VehicleController.h"
#include "scenes/prefabs/BusBuilder.h"
#include "scenes/prefabs/TrafficLightBuilder.h"
#include "scenes/prefabs/UiKit.h"
#include "traffic/RaycasterScript.h"
#include "traffic/Signal_Control.h"

namespace busway {

namespace {
/// The probe stands this far ahead of the bus's face, clear of its collider.
constexpr float probe_ahead = 0.2f;
}  // namespace

bw::Object& fit_light_probe(bw::Engine& engine, bw::VehicleController& vehicle, const BusData& data) {
    bw::Object& probe = engine.create("LightProbe", &vehicle.object());
    // The bus's origin is already bus_ride_height up, so subtracting that puts the probe at
    // light_probe_height above the road. A bus 12 long gets z 6 + 0.2 = 6.2.
    probe.set_local_position({0.0f, light_probe_height - bus_ride_height, data.length / 2 + probe_ahead});
    return probe;
}

void fit_road_rules(bw::Engine& engine, bw::VehicleController& vehicle, const BusData& data,
                    const GameplayHudParts& hud) {
    bw::Object& bus = vehicle.object();
    bw::Object& probe = fit_light_probe(engine, vehicle, data);
    RaycasterScript& indicator =
        probe.add_with<RaycasterScript>([](RaycasterScript& r) { r.raycastlength = light_look_ahead; });
    bind_field(indicator, "lightpanel", *hud.lightpanel);
    bind_field(indicator, "red", *hud.red_lamp);
    bind_field(indicator, "yellow", *hud.yellow_lamp);
    bind_field(indicator, "green", *hud.green_lamp);

    Signal_Control& penalty = bus.add<Signal_Control>();
    bind_field(penalty, "warden_wistle", *hud.warden_whistle);
    bind_field(penalty, "challan_txt", *hud.fine);
    bind_field(penalty, "control_panel", *hud.controlpanel);
}

}  // namespace busway
