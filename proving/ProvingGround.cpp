/*
 * Builds a small test scene of a blinking lamp post, a crate and two buttons, and pairs it with a
 * bot that holds full throttle. The scene entry carries `build` and a factory that makes a fresh
 * bot per call.
 */
#include "proving/ProvingGround.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "proving/Beacon.h"
#include "proving/Pusher.h"

namespace bw {

namespace {

/// Drives the crate straight ahead, into the zone.
class ProvingBot : public Bot {
public:
    DriveInput drive(Engine&) override { return DriveInput{1.0f, 0.0f, 0.0f, false}; }
};

void add_button(Engine& engine, Object& canvas, const std::string& name, Beacon& target, const std::string& method,
                std::optional<int> arg) {
    Object& object = engine.create(name, &canvas);
    object.add<RectTransform>();
    object.add<Button>().add_on_click(ButtonHandler{Ref<Behaviour>(target), method, arg});
}

void build(Engine& engine) {
    Object& post = engine.create("LampPost");
    Object& lamp = engine.create("Lamp", &post);
    // The lamp is set in the setup callback because `blink` uses it without a check.
    Beacon& beacon = post.add_with<Beacon>([&](Beacon& b) { b.lamp = lamp; });

    Object& crate = engine.create("Crate");
    crate.add<Pusher>();

    Object& canvas = engine.create("Canvas");
    canvas.add<RectTransform>();
    add_button(engine, canvas, "PingButton", beacon, "OnPing", std::nullopt);
    // The name must match one registered in `Beacon::describe`; the 3 becomes `count`, so one
    // press logs three draws.
    add_button(engine, canvas, "DrawButton", beacon, "OnDraw", 3);
}

}  // namespace

SceneEntry proving_ground_scene() {
    return SceneEntry{"Proving_Ground", 100, build, [](Engine&) { return std::make_unique<ProvingBot>(); }};
}

}  // namespace bw
