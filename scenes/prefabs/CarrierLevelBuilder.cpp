/*
 * Turns a carrier level's data into scene objects under the level root. The builder class keeps
 * the engine, the root and a running number, and has one method for each kind of content; shared
 * helpers place an object, give it a look and make it a trigger. The objects are told apart by
 * their tags, and some also carry a script whose fields are bound here. The display must exist
 * first, since a level with a fire binds its warning to it.
 */
#include "scenes/prefabs/CarrierLevelBuilder.h"

#include "bus/Bus_Fire.h"
#include "bus/FireWarning.h"
#include "bus/PickGift.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FireState.h"
#include "platform/render/Visual.h"
#include "play/vocabulary/Vocabulary.h"
#include "play/WinPoint.h"
#include "scenes/prefabs/UiKit.h"
#include "scenes/prefabs/ZoneBuilder.h"

#include <glm/gtc/quaternion.hpp>

namespace busway {

namespace {

// The footprint is a ground rectangle, so its second component becomes the length along z.
constexpr glm::vec3 traffic_car_size{parked_car_footprint.x, 1.5f, parked_car_footprint.y};
constexpr float volume_height = 5.0f;

class LevelBuilder {
public:
    LevelBuilder(bw::Engine& engine, bw::Object& root) : engine_(engine), root_(root) {}

    // Ground positions are two-dimensional, so position.y becomes z. The heading is in degrees
    // about the up axis: 0 faces +z and 90 faces +x. One counter numbers all kinds, so a finish,
    // two refuel points and a mine become Finish1, Refuel2, Refuel3 and Mine4.
    bw::Object& place(const std::string& name, glm::vec2 position, float heading, float height = 0.0f) {
        bw::Object& object = engine_.create(name + std::to_string(++count_), &root_);
        object.set_local_position({position.x, height, position.y});
        object.set_local_rotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
        return object;
    }

    static bw::Visual& look(bw::Object& object, const std::string& model, glm::vec3 size, glm::vec4 colour) {
        bw::Visual& visual = object.add<bw::Visual>();
        visual.model = model;
        visual.size = size;
        visual.colour = colour;
        return visual;
    }

    /// A volume the bus drives into; the light and road probes look through it.
    static void trigger_box(bw::Object& object, glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f)) {
        bw::Collider& collider = object.add<bw::Collider>();
        collider.set_box(size, centre);
        collider.set_trigger(true);
        object.set_layer(bw::ignore_raycast_layer);
    }

    void refuel(glm::vec2 at) { build_refuel_point(engine_, root_, at, "Refuel" + std::to_string(++count_)); }

    void mine(glm::vec2 at) {
        bw::Object& mine = place("Mine", at, 0.0f, 0.15f);
        mine.set_tag(tags::mine);
        bw::Collider& trigger = mine.add<bw::Collider>();
        trigger.set_sphere(mine_reach);
        trigger.set_trigger(true);
        mine.set_layer(bw::ignore_raycast_layer);
        look(mine, "mine", {0.8f, 0.3f, 0.8f}, {0.25f, 0.27f, 0.22f, 1.0f}).primitive = bw::Visual::Primitive::sphere;
        // Children 0 and 1: the blast, shown when the mine goes off.
        const std::pair<const char*, glm::vec4> effects[] = {{"blast", {1.0f, 0.5f, 0.1f, 0.8f}},
                                                             {"smoke", {0.2f, 0.2f, 0.2f, 0.7f}}};
        for (const auto& [model, colour] : effects) {
            // Nothing else may be parented to the mine before this loop, or the two effects lose
            // their child indices.
            bw::Object& effect = engine_.create(model, &mine);
            look(effect, model, glm::vec3(4.0f), colour).primitive = bw::Visual::Primitive::sphere;
            effect.set_active(false);
        }
    }

    void traffic(const PlacedData& car) {
        // Raised by half its height, 0.75, because the box is centred on the object. Being
        // kinematic, the car is not pushed away when the bus hits it.
        bw::Object& object = place("ParkedCar", car.position, car.heading, traffic_car_size.y / 2);
        object.set_tag(tags::traffic);
        object.add<bw::RigidBody>().set_kinematic(true);
        object.add<bw::Collider>().set_box(traffic_car_size);
        look(object, "traffic_car", traffic_car_size, {0.7f, 0.1f, 0.15f, 1.0f});
    }

    /// The sound a pickup plays while its message shows.
    bw::Object& pickup_sound(bw::Object& pickup) {
        bw::Object& sound = engine_.create("PickupSound", &pickup);
        bw::SoundSource& source = sound.add<bw::SoundSource>();
        source.set_clip("pickup");
        // Disabled at first, so that the clip does not start when the level is built.
        source.set_enabled(false);
        return sound;
    }

    // The trigger is wider than the drawn coin, 1.6 against 0.9, so a near pass still enters it.
    // It reaches from 0.2 to 2.2 above the road.
    void coin(glm::vec2 at) {
        bw::Object& coin = place("Coin", at, 0.0f, 1.2f);
        coin.set_tag(tags::coin);
        trigger_box(coin, {1.6f, 2.0f, 1.6f});
        look(coin, "coin", {0.9f, 0.9f, 0.1f}, glm::vec4(1.0f)).primitive = bw::Visual::Primitive::cylinder;
        PickGift& pickup = coin.add<PickGift>();
        bind_field(pickup, "cubesound", pickup_sound(coin));
    }

    // Unlike the coin, the gift draws nothing on its own object: Box is child 0, Glow child 1 and
    // the sound child 2, so the shapes can be hidden apart from the trigger and the script.
    void gift(glm::vec2 at) {
        bw::Object& gift = place("Gift", at, 0.0f, 1.0f);
        gift.set_tag(tags::gift);
        trigger_box(gift, {1.8f, 2.0f, 1.8f});
        look(engine_.create("Box", &gift), "gift", glm::vec3(1.0f), {0.8f, 0.15f, 0.5f, 1.0f});
        bw::Object& glow = engine_.create("Glow", &gift);
        glow.set_local_position({0.0f, 0.9f, 0.0f});
        look(glow, "arrow", {0.8f, 1.0f, 0.8f}, {1.0f, 0.85f, 0.3f, 1.0f});
        PickGift& pickup = gift.add<PickGift>();
        bind_field(pickup, "cubesound", pickup_sound(gift));
    }

    // The trigger's centre is 2.5 up, so it stands on the road and reaches 5. The shell is for
    // drawing and has no collider; a tunnel 10 wide is drawn 12 wide, one metre past the trigger
    // on each side.
    void tunnel(const VolumeData& data) {
        bw::Object& tunnel = place("Tunnel", data.position, data.heading);
        tunnel.set_tag(tags::tunnel_cam);
        trigger_box(tunnel, {data.size.x, volume_height, data.size.y}, {0.0f, volume_height / 2, 0.0f});
        bw::Object& shell = engine_.create("Shell", &tunnel);
        shell.set_local_position({0.0f, 3.5f, 0.0f});
        look(shell, "tunnel", {data.size.x + 2.0f, 7.0f, data.size.y}, {0.55f, 0.52f, 0.48f, 1.0f});
    }

    // Stays inactive until the returned object is activated, so the bus cannot finish by driving
    // through it early.
    bw::Object& finish(const VolumeData& data) {
        bw::Object& finish = place("Finish", data.position, data.heading);
        finish.set_tag(tags::finish);
        trigger_box(finish, {data.size.x, volume_height, data.size.y}, {0.0f, volume_height / 2, 0.0f});
        look(finish, "finish", {data.size.x, volume_height, data.size.y}, {0.1f, 0.1f, 0.1f, 1.0f});
        finish.add<WinPoint>();
        finish.set_active(false);
        return finish;
    }

    /// The timer; child 0 the flames, child 1 the smoke before them, both drawn at the bus.
    void fire(const GameplayHudParts& hud) {
        bw::Object& timer = engine_.create("BusFire", &root_);
        // Both effects use the same model, and the FireState stage is what tells the flames from
        // the smoke.
        for (const auto& [name, stage] : {std::pair{"Fire", bw::FireState::Stage::burning},
                                          std::pair{"Smoke", bw::FireState::Stage::smouldering}}) {
            bw::Object& effect = engine_.create(name, &timer);
            look(effect, "fire", {2.4f, 3.2f, 2.4f}, {1.0f, 0.4f, 0.05f, 0.9f});
            effect.add<bw::FireState>().stage = stage;
            effect.set_active(false);
        }
        timer.add<Bus_Fire>();
        FireWarning& warning = timer.add<FireWarning>();
        bind_field(warning, "warning", *hud.fire_warning);
        bind_field(warning, "words", *hud.fire_words);
    }

private:
    bw::Engine& engine_;
    bw::Object& root_;
    int count_ = 0;
};

}  // namespace

bw::Object* build_carrier_level(bw::Engine& engine, bw::Object& root, const CarrierLevelData& level,
                                const GameplayHudParts& hud) {
    LevelBuilder builder(engine, root);
    build_stop_zone(engine, root, level.stop, "BusStop");
    // A null result means that the pick-up opens nothing. If a level has both, the drop zone is
    // still built, but the finish replaces it as the returned object.
    bw::Object* opened = level.drop ? &build_drop_zone(engine, root, *level.drop, "DropZone") : nullptr;
    if (level.finish) opened = &builder.finish(*level.finish);
    for (const glm::vec2& at : level.refuel) builder.refuel(at);
    for (const glm::vec2& at : level.mines) builder.mine(at);
    for (const PlacedData& car : level.traffic) builder.traffic(car);
    for (const glm::vec2& at : level.coins) builder.coin(at);
    for (const glm::vec2& at : level.gifts) builder.gift(at);
    for (const VolumeData& tunnel : level.tunnels) builder.tunnel(tunnel);
    if (level.fire) builder.fire(hud);
    return opened;
}

}  // namespace busway
