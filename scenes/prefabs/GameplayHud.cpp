#include "play/Vocabulary.h"
#include "scenes/prefabs/GameplayHud.h"

#include "platform/audio/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/OnScreenControls.h"
#include "scenes/prefabs/UiKit.h"

namespace bw {

namespace {

constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 box{0.08f, 0.10f, 0.16f, 0.92f};
constexpr glm::vec4 notice{0.80f, 0.20f, 0.10f, 0.92f};
constexpr glm::vec4 clear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 warning{0.95f, 0.55f, 0.10f, 0.95f};

Place at(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) { return Place{anchor, offset, size, {0.5f, 0.5f}}; }

class HudBuilder {
public:
    HudBuilder(Engine& engine, Behaviour& controller) : engine_(engine), ui_(engine), gm_(controller) {}

    GameplayHudParts build(const std::string& briefing) {
        Object& canvas = ui_.canvas("Canvas");
        gauges(canvas);
        controls(canvas);
        notices(canvas);
        bus_notices(canvas);
        instructions(canvas, briefing);
        countdown(canvas);
        pause_and_settings(canvas);
        results(canvas);
        refuel(canvas);
        driving_canvas();
        win_camera();
        sounds();
        parts_.controlpanel = controlpanel_;
        return parts_;
    }

private:
    void bind(std::string_view field, Object& object) { bind_field(gm_, field, object); }

    void gauges(Object& canvas) {
        Object& top = ui_.panel(canvas, "TopBar", at({0.5f, 1.0f}, {0, -30}, {1280, 60}), clear);
        bind("balance", ui_.label(top, "Balance", at({0, 0.5f}, {110, 0}, {200, 40}), "0").object());
        Object& fuel = ui_.panel(top, "FuelGauge", at({0, 0.5f}, {330, 0}, {200, 24}), box);
        Image& fuel_fill = ui_.image(fuel, "Fill", fill_parent(), busway::gauge_green);
        fuel_fill.set_fill_method(FillMethod::horizontal);
        bind("fuel_img", fuel_fill.object());
        parts_.minimap = &ui_.panel(canvas, "Minimap", at({0, 0.5f}, {110, 70}, {180, 180}), box);
        Object& health = ui_.panel(top, "HealthGauge", at({0, 0.5f}, {550, 0}, {200, 24}), box, false);
        Image& health_fill = ui_.image(health, "Fill", fill_parent(), busway::gauge_green);
        health_fill.set_fill_method(FillMethod::horizontal);
        bind("bus_health_img", health);
        bind("bus_health", health_fill.object());
        ui_.button(top, "PauseButton", at({1, 0.5f}, {-50, 0}, {70, 50}), "II", gm_, "OnPauseButton", ButtonRole::pause);
    }

    void controls(Object& canvas) {
        // Hidden until the level opens: the controller shows it after the instructions or the countdown.
        Object& panel = ui_.panel(canvas, "ControlPanel", fill_parent(), clear, false);
        controlpanel_ = &panel;
        bind("controlpanel", panel);
        OnScreenControls& touch = panel.add<OnScreenControls>();
        const glm::vec2 pad{120, 120};
        ui_.hold_button(panel, "Left", at({0, 0}, {90, 90}, pad), "<", touch, "OnLeftDown", "OnLeftUp");
        ui_.hold_button(panel, "Right", at({0, 0}, {230, 90}, pad), ">", touch, "OnRightDown", "OnRightUp");
        ui_.hold_button(panel, "Gas", at({1, 0}, {-90, 110}, {110, 160}), "GAS", touch, "OnGasDown", "OnGasUp");
        ui_.hold_button(panel, "Brake", at({1, 0}, {-220, 90}, pad), "BRAKE", touch, "OnBrakeDown", "OnBrakeUp");
        ui_.hold_button(panel, "Handbrake", at({1, 0}, {-350, 80}, {100, 100}), "P", touch, "OnHandbrakeDown",
                        "OnHandbrakeUp");
        for (int horn = 1; horn <= 3; ++horn) {
            const std::string n = std::to_string(horn);
            ui_.hold_button(panel, "Horn" + n, at({1, 0.5f}, {-60, 140.0f - 80.0f * horn}, {80, 60}), "HORN " + n, gm_,
                            "OnHornPointerDown" + n, "OnHornPointerUp" + n, horn == 1 ? ButtonRole::horn : ButtonRole::none);
        }
        bind("door_btn", ui_.button(panel, "DoorButton", at({1, 0.5f}, {-60, 160}, {90, 70}), "DOOR", gm_,
                                    "OnBusDoorButton", ButtonRole::door)
                             .object());
    }

    void notices(Object& canvas) {
        Object& fuel = ui_.panel(canvas, "FuelInfo", at({0.5f, 1}, {0, -110}, {420, 70}), notice, false);
        ui_.label(fuel, "Text", at({0.5f, 0.5f}, {-60, 0}, {280, 50}), "Low fuel!");
        ui_.button(fuel, "RefuelButton", at({1, 0.5f}, {-70, 0}, {120, 50}), "REFUEL", gm_, "buy_feul");
        bind("fuel_info", fuel);
        Object& fine = ui_.panel(canvas, "SpeedLimit", at({0.5f, 1}, {0, -190}, {420, 70}), notice, false);
        ui_.label(fine, "Text", fill_parent(), "Speed limit 60! Fine -$200");
        bind("speed_limit_img", fine);
    }

    /// What the player's bus shows: pickup messages, parking, refuelling and the level-16 story.
    void bus_notices(Object& canvas) {
        Label& message = ui_.label(canvas, "Message", at({0.5f, 0.5f}, {0, 200}, {520, 90}), "", busway::gauge_green);
        message.object().set_active(false);
        parts_.message = &message.object();
        Image& park = ui_.image(canvas, "ParkIndicator", at({0, 1}, {120, -110}, {160, 20}), busway::gauge_green);
        park.set_fill_method(FillMethod::horizontal);
        parts_.park_img = &park.object();
        Object& refill = ui_.panel(canvas, "RefillNotice", at({0.5f, 1}, {0, -270}, {420, 70}), box, false);
        ui_.label(refill, "Text", fill_parent(), "Fuel tank refilled");
        parts_.refill = &refill;
        Object& suspect = ui_.panel(canvas, "SuspectImage", at({0.5f, 0.5f}, {0, 120}, {520, 120}), notice, false);
        ui_.label(suspect, "Text", fill_parent(), "A suspect is on board!");
        bind("suspect_img", suspect);
        parts_.fadepanel = &ui_.panel(canvas, "FadePanel", fill_parent(), {0, 0, 0, 1}, false);
    }

    void instructions(Object& canvas, const std::string& briefing) {
        Object& panel = ui_.panel(canvas, "InstructionPanel", at({0.5f, 0.5f}, {0, 0}, {640, 360}), box, false);
        ui_.label(panel, "Title", at({0.5f, 1}, {0, -40}, {600, 50}), "Instructions");
        ui_.label(panel, "Briefing", at({0.5f, 0.5f}, {0, 10}, {580, 180}), briefing);
        ui_.button(panel, "OkButton", at({0.5f, 0}, {0, 50}, {180, 60}), "OK", gm_, "OkButton");
        bind("instructionpanel", panel);
    }

    void countdown(Object& canvas) {
        Object& count = ui_.panel(canvas, "RaceCount", at({0.5f, 0.5f}, {0, 60}, {240, 240}), clear, false);
        const char* steps[] = {"3", "2", "1", "GO!"};
        for (const char* step : steps) {
            Object& image = ui_.panel(count, std::string("Count_") + step, fill_parent(), box, false);
            ui_.label(image, "Text", fill_parent(), step);
        }
        bind("race_count", count);
    }

    void pause_and_settings(Object& canvas) {
        Object& pause = ui_.panel(canvas, "PausePanel", fill_parent(), dim, false);
        ui_.label(pause, "Title", at({0.5f, 0.5f}, {0, 170}, {400, 60}), "Paused");
        ui_.button(pause, "Resume", at({0.5f, 0.5f}, {0, 80}, {260, 60}), "RESUME", gm_, "OnResumeButton", ButtonRole::back);
        ui_.button(pause, "Restart", at({0.5f, 0.5f}, {0, 0}, {260, 60}), "RESTART", gm_, "OnRestartButton");
        ui_.button(pause, "Settings", at({0.5f, 0.5f}, {0, -80}, {260, 60}), "SETTINGS", gm_, "OnSettingButton");
        ui_.button(pause, "Home", at({0.5f, 0.5f}, {0, -160}, {260, 60}), "HOME", gm_, "OnHomeButton");
        bind("pausepanel", pause);

        Object& settings = ui_.panel(canvas, "SettingPanel", at({0.5f, 0.5f}, {0, 0}, {560, 320}), box, false);
        ui_.label(settings, "Title", at({0.5f, 1}, {0, -40}, {500, 50}), "Settings");
        ui_.button(settings, "Cancel", at({0.5f, 0}, {0, 50}, {200, 60}), "BACK", gm_, "OnSettingCancel", ButtonRole::back);
        bind("settingpanel", settings);
    }

    void results(Object& canvas) {
        Object& fail = ui_.panel(canvas, "FailPanel", fill_parent(), dim, false);
        ui_.label(fail, "Title", at({0.5f, 0.5f}, {0, 120}, {500, 70}), "Level Failed");
        ui_.button(fail, "Restart", at({0.5f, 0.5f}, {-150, -40}, {240, 64}), "RESTART", gm_, "OnRestartButton");
        ui_.button(fail, "Home", at({0.5f, 0.5f}, {150, -40}, {240, 64}), "HOME", gm_, "OnHomeButton");
        bind("failpanel", fail);

        Object& cross = ui_.panel(canvas, "ContinueButton", at({0.5f, 0.5f}, {0, -200}, {260, 70}), clear, false);
        ui_.button(cross, "Continue", fill_parent(), "CONTINUE", gm_, "crossFunction");
        bind("cross_w", cross);

        Object& complete = ui_.panel(canvas, "CompletePanel", at({0.5f, 0.5f}, {0, 0}, {640, 400}), box, false);
        ui_.label(complete, "Title", at({0.5f, 1}, {0, -50}, {600, 60}), "Level Complete!");
        bind("earned_reward", ui_.label(complete, "Reward", at({0.5f, 0.5f}, {0, 30}, {400, 70}), "0").object());
        ui_.button(complete, "Next", at({0.5f, 0}, {-150, 60}, {240, 64}), "NEXT", gm_, "OnNextButton");
        ui_.button(complete, "Home", at({0.5f, 0}, {150, 60}, {240, 64}), "HOME", gm_, "OnHomeButton");
        bind("completepanel", complete);
    }

    void refuel(Object& canvas) {
        Object& panel = ui_.panel(canvas, "BuyFuelPanel", at({0.5f, 0.5f}, {0, 0}, {600, 340}), box, false);
        ui_.label(panel, "Title", at({0.5f, 1}, {0, -40}, {560, 50}), "Refuel with cash");
        bind("feul_slider", ui_.slider(panel, "FuelSlider", at({0.5f, 0.5f}, {0, 40}, {480, 30}), 0.0f).object());
        bind("cash_slider", ui_.slider(panel, "CashSlider", at({0.5f, 0.5f}, {0, -10}, {480, 30}), 1.0f).object());
        ui_.button(panel, "BuyNow", at({0.5f, 0}, {-130, 50}, {220, 60}), "BUY NOW", gm_, "buy_now");
        ui_.button(panel, "Cancel", at({0.5f, 0}, {130, 50}, {220, 60}), "CANCEL", gm_, "buy_feul_cancel", ButtonRole::back);
        Object& low = ui_.panel(panel, "LowCash", at({0.5f, 1}, {0, 30}, {560, 50}), notice, false);
        ui_.label(low, "Text", fill_parent(), "Not enough cash!");
        bind("buy_feul_now", panel);
        bind("low_cash_panel", low);
    }

    void driving_canvas() {
        Object& rcc = ui_.canvas("DrivingCanvas");
        ui_.panel(rcc, "Dashboard", at({0.5f, 0}, {0, 40}, {260, 60}), box);
        bind("rcc_canves", rcc);
    }

    void win_camera() {
        Object& rig = engine_.create("WinCamera");
        Object& camera = engine_.create("Camera", &rig);
        camera.set_local_position({0, 6, -14});
        camera.set_active(false);
        bind("wincam", rig);
    }

    void sounds() {
        Object& own = gm_.object();
        SoundSource& engine_sound = own.add<SoundSource>();
        engine_sound.set_clip("engine_rev");
        engine_sound.set_loop(true);
        engine_sound.set_follows_engine(true);
        engine_sound.set_enabled(false);
        for (int horn = 1; horn <= 3; ++horn) {
            SoundSource& source = sound(own, "Horn" + std::to_string(horn), "horn_" + std::to_string(horn), false);
            bind("horn_sound", source.object());
        }
        bind("reverse_sound", sound(own, "ReverseBeeper", "reverse_beeper", false).object());
        Object& coins = sound(own, "CoinSound", "coin_count", true).object();
        coins.set_active(false);
        bind("coin_sound", coins);
        parts_.gameplay_sound = &sound(own, "GameplayMusic", "gameplay_music", false).object();
    }

    /// A looping source; enabled ones play whenever their object is shown.
    SoundSource& sound(Object& parent, const std::string& name, const std::string& clip, bool enabled) {
        SoundSource& source = engine_.create(name, &parent).add<SoundSource>();
        source.set_clip(clip);
        source.set_loop(true);
        source.set_enabled(enabled);
        return source;
    }

    Engine& engine_;
    UiKit ui_;
    Behaviour& gm_;
    Object* controlpanel_ = nullptr;
    GameplayHudParts parts_;
};

}  // namespace

GameplayHudParts build_gameplay_hud(Engine& engine, Behaviour& controller, const std::string& briefing) {
    return HudBuilder(engine, controller).build(briefing);
}

void add_reset_button(Engine& engine, const GameplayHudParts& hud, Behaviour& recovery) {
    // Above the bus in the chase view, where a driver looking at a stuck bus sees it.
    Button& reset = UiKit(engine).button(*hud.controlpanel, "ResetButton", at({0.5f, 0.5f}, {0, 110}, {240, 80}),
                                         "RESET", recovery, "OnResetButton", ButtonRole::reset);
    reset.object().get<Image>()->set_colour(warning);
    reset.object().set_active(false);
    bind_field(recovery, "button", reset.object());
}

}  // namespace bw
