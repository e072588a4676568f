/*
 * Turns the state of the shown bus into label text every frame, while the limit sign is decided
 * once, at the start, from the stored level number. With no controller to read, the labels show a
 * standing bus in first gear, "0" and "1".
 */
#include "play/Dashboard.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"
#include "play/vocabulary/ProgressKeys.h"

#include <cmath>

namespace busway {

namespace {
// GameManager_ZR.cpp keeps its own constant for the level that fines; both must name the same
// level, or sign and fine part ways.
constexpr int speed_limit_level = 7;
}  // namespace

void Dashboard::describe(bw::ScriptBuilder<Dashboard>& s) {
    s.field("speed", &Dashboard::speed).field("gear", &Dashboard::gear).field("limit", &Dashboard::limit);
}

void Dashboard::start() {
    set_shown(&Dashboard::limit, engine().store().get_int(keys::level_num) == speed_limit_level);
}

void Dashboard::update() {
    const bw::VehicleController* vehicle = driven();
    // A label writes a trace line on every change, so each is only set when its words change.
    const std::string kmh = speed_text(vehicle != nullptr ? vehicle->speed_kmh() : 0.0f);
    if (bw::Label* label = linked(&Dashboard::speed); label != nullptr && label->text() != kmh) label->set_text(kmh);
    const std::string shift = gear_text(vehicle != nullptr ? vehicle->gear() : 1);
    if (bw::Label* label = linked(&Dashboard::gear); label != nullptr && label->text() != shift) label->set_text(shift);
}

std::string Dashboard::gear_text(int gear) { return gear < 0 ? "R" : std::to_string(gear); }

std::string Dashboard::speed_text(float kmh) {
    // lround has no usable result for NaN or infinity, so those read "0", as do negative speeds.
    // From 0.5 up halves round away from zero: 42.5 becomes "43".
    if (!std::isfinite(kmh) || kmh < 0.5f) return "0";
    return std::to_string(static_cast<long>(std::lround(kmh)));
}

const bw::VehicleController* Dashboard::driven() const {
    const GameManager_ZR* gm = GameManager_ZR::instance.get();
    if (gm == nullptr) return nullptr;
    // The first bus active in the hierarchy ends the search, so array order decides if several are
    // shown.
    for (const bw::ObjectRef& bus : gm->Player_Bus) {
        const bw::Object* shown = bus.get();
        if (shown != nullptr && shown->active_in_hierarchy()) return shown->get<bw::VehicleController>();
    }
    return nullptr;
}

}  // namespace busway
