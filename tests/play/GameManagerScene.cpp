/*
 * Builds a small gameplay scene in which GameManager_ZR can run, and records what the trace says
 * about it. The constructor installs the listener, creates the objects, adds the controller with
 * its fields bound and only then adds the buttons. build_objects fills the maps and lists that
 * bind_all reads, so that order has to stay. Afterwards a test writes the store, runs frames, and
 * reads the records, the objects' active flags and the stored balance.
 */
#include "play/GameManagerScene.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/ScriptType.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "play/vocabulary/ProgressKeys.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace busway::test {

namespace {

// Single fields of plain objects, and whether the scene shows them before the first frame.
const std::vector<std::pair<std::string, bool>> panel_fields{
    {"bus_health_img", false},   {"pausepanel", false},   {"failpanel", false},       {"completepanel", false},
    {"cross_w", false},          {"door_btn", true},      {"fuel_info", false},       {"settingpanel", false},
    {"rcc_canves", true},        {"coin_sound", false},   {"speed_limit_img", false}, {"controlpanel", true},
    {"instructionpanel", false}, {"buy_feul_now", false}, {"low_cash_panel", false},
};

}  // namespace

// The listener goes in first so that lines traced during the building are kept as well. bind_all
// runs inside add_with, while gm_ is still null, so it works on the reference it is given.
// add_buttons must come last because its click targets refer to gm_.
GameManagerScene::GameManagerScene(const SceneLayout& layout) {
    listen();
    build_objects(layout);
    bw::Object& holder = engine.create("GameManager");
    holder.add<bw::SoundSource>().set_enabled(false);
    gm_ = &holder.add_with<GameManager_ZR>([this](GameManager_ZR& gm) { bind_all(gm); });
    add_buttons();
}

// The engine outlives the records below and still traces while it tears the scene down.
GameManagerScene::~GameManagerScene() { engine.trace().set_listener({}); }

// Sorts trace lines into the four records by their "ev" field and drops the other kinds. The
// lambda holds this, so the listener must not outlive the scene object.
void GameManagerScene::listen() {
    engine.trace().set_listener([this](const bw::Trace::Fields& line) {
        const std::string ev = line["ev"];
        if (ev == "log") logs.push_back(line["text"]);
        if (ev == "analytics") analytics.emplace_back(line["name"], line["value"]);
        if (ev == "call") calls.push_back(line["method"]);
        if (ev == "pref") pref_writes.push_back(line["key"]);
    });
}

bw::Object* GameManagerScene::make(std::string name, bw::Object* parent, bool active) {
    bw::Object& object = engine.create(std::move(name), parent);
    object.set_active(active);
    return &object;
}

// A name in layout.unbound never reaches fields_, so bind_all leaves that member unbound and
// field() throws for it. The horns go to horns_ instead, so field("horn_sound") throws even when
// they are built.
void GameManagerScene::build_objects(const SceneLayout& layout) {
    const auto wanted = [&](std::string_view name) { return !layout.unbound.contains(name); };
    bw::Object* canvas = make("Canvas", nullptr, true);
    for (const auto& [name, active] : panel_fields) {
        if (wanted(name)) fields_[name] = make(name, canvas, active);
    }
    if (wanted("balance")) (fields_["balance"] = make("balance", canvas, true))->add<bw::Label>();
    if (wanted("earned_reward")) (fields_["earned_reward"] = make("earned_reward", canvas, false))->add<bw::Label>();
    for (const char* name : {"fuel_img", "bus_health"}) {
        if (wanted(name)) (fields_[name] = make(name, canvas, true))->add<bw::Image>();
    }
    if (wanted("feul_slider")) (fields_["feul_slider"] = make("feul_slider", canvas, true))->add<bw::Slider>();
    // The cash slider starts full because a refuel lowers it from 1 while the fuel slider rises
    // from 0.
    if (wanted("cash_slider")) {
        (fields_["cash_slider"] = make("cash_slider", canvas, true))->add<bw::Slider>().set_value(1.0f);
    }
    // The images are children in the order they are shown, so countdown_image can answer with a
    // child index: 0 for "3" up to 3 for "GO".
    if (wanted("race_count")) {
        bw::Object* count = fields_["race_count"] = make("race_count", canvas, false);
        for (const char* step : {"3", "2", "1", "GO"}) make(step, count, false);
    }
    if (wanted("wincam")) {
        fields_["wincam"] = make("wincam", nullptr, false);
        make("view", fields_["wincam"], false);
    }
    if (wanted("reverse_sound")) {
        (fields_["reverse_sound"] = make("reverse_sound", nullptr, true))->add<bw::SoundSource>().set_enabled(false);
    }
    if (wanted("horn_sound")) {
        bw::Object* horns = make("Horns", nullptr, true);
        for (int i = 1; i <= 3; ++i) {
            horns_.push_back(make("horn" + std::to_string(i), horns, true));
            horns_.back()->add<bw::SoundSource>().set_enabled(false);
        }
    }

    bw::Object* fleet = make("Buses", nullptr, true);
    fleet->set_position({100.0f, 0.0f, -40.0f});
    fleet->set_local_euler({0.0f, 30.0f, 0.0f});
    for (std::size_t i = 0; i < layout.buses; ++i) {
        bw::Object* bus = make("Bus" + std::to_string(i), fleet, false);
        bus->set_local_position({5.0f * static_cast<float>(i), 0.0f, 0.0f});
        for (const char* part : {"door_open", "door", "part"}) make(part, bus, true);
        buses.push_back(bus);
    }
    bw::Object* roots = make("Levels", nullptr, true);
    for (std::size_t i = 0; i < layout.levels; ++i) {
        levels.push_back(make("Level_" + std::to_string(i + 1), roots, false));
    }
    bw::Object* starts = make("StartMarkers", nullptr, true);
    starts->set_position({-20.0f, 1.0f, 10.0f});
    starts->set_local_euler({0.0f, -45.0f, 0.0f});
    for (std::size_t i = 0; i < layout.markers; ++i) {
        const auto n = static_cast<float>(i);
        bw::Object* marker = make("Start_" + std::to_string(i + 1), starts, true);
        // Position and turn both depend on the index, so two markers cannot be mistaken for each
        // other: i = 2 gives the local position (20, 0.5, -1) and a local turn of 39 degrees.
        marker->set_local_position({10.0f * n, 0.5f, 3.0f * n - 7.0f});
        marker->set_local_euler({0.0f, 17.0f * n + 5.0f, 0.0f});
        markers.push_back(marker);
    }
}

// Looks each member up by its declared name. An undeclared name or a refused object is reported as
// a failure without ending the loop, so one run lists every bad binding. Binding one name
// repeatedly appends: three horns give a horn_sound of size 3, in the order of horns_.
void GameManagerScene::bind_all(GameManager_ZR& gm) const {
    const bw::ScriptType& type = bw::ScriptType::of<GameManager_ZR>();
    const auto bind = [&](std::string_view name, bw::Object& object) {
        const bw::ScriptType::Field* declared = type.find_field(name);
        if (declared == nullptr) ADD_FAILURE() << "GameManager_ZR declares no field " << name;
        else if (!declared->bind(gm, object)) ADD_FAILURE() << name << " refused " << object.path();
    };
    for (const auto& [name, object] : fields_) bind(name, *object);
    for (bw::Object* horn : horns_) bind("horn_sound", *horn);
    for (bw::Object* bus : buses) bind("Player_Bus", *bus);
    for (bw::Object* root : levels) bind("Levels", *root);
    for (bw::Object* marker : markers) bind("Player_Bus_Pos", *marker);
}

void GameManagerScene::add_buttons() {
    const std::pair<const char*, const char*> buttons[] = {{"cross_w", "crossFunction"},
                                                           {"door_btn", "OnBusDoorButton"}};
    for (const auto& [name, method] : buttons) {
        // Skips a field the layout left out; without this check, operator[] below would insert a
        // null pointer under that name and then dereference it.
        if (!fields_.contains(name)) continue;
        fields_[name]->add<bw::Button>().add_on_click({bw::Ref<bw::Behaviour>(gm_), method, std::nullopt});
    }
}

// Throws instead of returning null, so a mistyped name or a field left out ends the test with that
// name in the message.
bw::Object& GameManagerScene::field(std::string_view name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) throw std::out_of_range("no object for field " + std::string(name));
    return *found->second;
}

// Looks only at the children's own flags, so it can return an index even while race_count itself
// is hidden; tests check that panel separately.
int GameManagerScene::countdown_image() const {
    const bw::Object& count = field("race_count");
    for (std::size_t i = 0; i < count.child_count(); ++i) {
        if (count.child(i).active_self()) return static_cast<int>(i);
    }
    return -1;
}

// Reads the stored balance, not the figure on the balance label.
int GameManagerScene::balance() { return engine.store().get_int(keys::current_balance); }

void GameManagerScene::set(std::string_view key, int value) { engine.store().set_int(key, value); }

// Both writes come before the frame in which the controller reads them. Anything else that should
// affect the opening, such as the volume, has to be stored before this call too.
void GameManagerScene::start_level(int mode, int level) {
    set(keys::current_mode, mode);
    set(keys::level_num, level);
    frames(1);
}

// The step is fixed, so times turn into whole frame counts: run_for(2.5) is 150 frames.
void GameManagerScene::frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame(1.0 / 60.0);
}

}  // namespace busway::test
