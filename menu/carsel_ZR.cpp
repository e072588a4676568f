/*
 * Runs a bus shop: browsing, buying and selecting, with progress kept in the store. ModleNum is
 * the shared state that the price, ownership, stat bars and purchase follow; show_bus changes it
 * and CarCheck then redraws what depends on it. The next and previous buttons go through a short
 * routine guarded by changing_, while update moves the bars toward the targets that slidersfun
 * set. Buying pays and records ownership; selecting is a separate step that stores the bus under
 * keys::mnum, which start reads back.
 */
#include "menu/carsel_ZR.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"

#include <array>
#include <optional>
#include <string_view>

namespace busway {

namespace {

using C = carsel_ZR;

// The stat bars' targets of each bus, bars 1 to 5.
constexpr std::array<std::array<int, 5>, 6> stat_rows{{
    {50, 60, 40, 55, 50},
    {65, 50, 65, 45, 60},
    {60, 70, 60, 70, 55},
    {70, 60, 85, 80, 75},
    {85, 87, 90, 90, 88},
    {75, 65, 70, 60, 72},
}};

struct Price {
    std::string_view label;  ///< as the price label shows it
    int cash;                ///< charged to "Current_Balance"
};
// Buses 1 to 5; bus 0 is the player's from the start.
constexpr std::array<Price, 5> prices{{
    {"50,000", 50000}, {"100,000", 100000}, {"150,000", 150000}, {"200,000", 200000}, {"7000", 7000}}};

// The highest index whose ownership is looked up in the store; owned answers false beyond it.
constexpr int last_owned_key = 10;

// Shifts the bus number by one, since bus 0 has no price: bus 2 reads prices[1], which is 100000.
// Bus 0 and numbers past the table give nothing, which callers must handle.
std::optional<Price> price_of(int index) {
    if (index < 1 || index > static_cast<int>(prices.size())) return std::nullopt;
    return prices[static_cast<std::size_t>(index - 1)];
}

}  // namespace

// Member pointers tie each slider to its flag and target, so update and slidersfun can treat the
// bars in one loop.
const std::array<carsel_ZR::Bar, 5> carsel_ZR::bars{{
    {&C::s1, &C::s1bool, &C::s1random},
    {&C::s2, &C::s2bool, &C::s2random},
    {&C::s3, &C::s3bool, &C::s3random},
    {&C::s4, &C::s4bool, &C::s4random},
    {&C::s5, &C::s5bool, &C::s5random},
}};

void carsel_ZR::describe(bw::ScriptBuilder<carsel_ZR>& s) {
    s.field("CarModle", &C::CarModle)
        .field("buybtn", &C::buybtn)
        .field("Selectbtn", &C::Selectbtn)
        .field("lowcashtext", &C::lowcashtext)
        .field("cashprice", &C::cashprice)
        .field("bus_position", &C::bus_position)
        .field("CashRequired", &C::CashRequired)
        .field("cash", &C::cash)
        .field("s1", &C::s1)
        .field("s2", &C::s2)
        .field("s3", &C::s3)
        .field("s4", &C::s4)
        .field("s5", &C::s5)
        .method("NextModleBtn", &C::NextModleBtn)
        .method("PreviousModleBtn", &C::PreviousModleBtn)
        .method("buyCars", &C::buyCars)
        .method("ModleSelctionBtn", &C::ModleSelctionBtn)
        .method("textoff", &C::textoff)
        .routine("NextCar", &C::NextCar)
        .routine("PreviousCar", &C::PreviousCar)
        .instance(&inst);
}

void carsel_ZR::on_enable() { inst = bw::Ref<carsel_ZR>(this); }

// Its routines stop with the panel; a change they left half done must not block the buttons.
void carsel_ZR::on_disable() { changing_ = false; }

void carsel_ZR::start() {
    const int stored = engine().store().get_int(keys::mnum);
    ModleNum = stored;
    if (stored < 0 || stored >= count()) {
        engine().log("MNum " + std::to_string(stored) + " is not a bus of the garage; showing bus 0");
        ModleNum = 0;
    }
    set_bus_shown(ModleNum, true);
    if (bw::Label* label = linked(&C::cash)) label->set_text(std::to_string(engine().store().get_int(keys::current_balance)));
    slidersfun();
    CarCheck();
}

void carsel_ZR::update() {
    for (const Bar& bar : bars) {
        if (this->*bar.sliding) slide(bar);
    }
}

// Moves one bar by bar_speed times the frame time and clears its flag once the target is reached
// or passed. At 0.02 seconds a frame the step is 1.1, so a bar going from 50 to 65 needs 14
// frames.
void carsel_ZR::slide(const Bar& bar) {
    bw::Slider* slider = linked(bar.slider);
    if (slider == nullptr) return;
    const float target = static_cast<float>(this->*bar.target);
    const float value = slider->value();
    const float step = bar_speed * static_cast<float>(engine().clock().delta_time);
    if (value < target) {
        slider->set_value(value + step);
        if (slider->value() >= target) this->*bar.sliding = false;
    } else if (value == target) {
        this->*bar.sliding = false;
    } else {
        slider->set_value(value - step);
        if (slider->value() <= target) this->*bar.sliding = false;
    }
}

void carsel_ZR::NextModleBtn() {
    if (changing_ || count() == 0) return;
    if (ModleNum < count() - 1) {
        // Set before the wait so that further presses are ignored until NextCar clears it; the
        // jump from the last bus to bus 0 below has no wait.
        changing_ = true;
        start_routine("NextCar");
        return;
    }
    show_bus(0);
}

void carsel_ZR::PreviousModleBtn() {
    if (changing_ || count() == 0) return;
    if (ModleNum > 0) {
        changing_ = true;
        start_routine("PreviousCar");
        return;
    }
    show_bus(count() - 1);
}

bw::Routine carsel_ZR::NextCar() {
    co_await bw::wait_for(change_seconds);
    changing_ = false;
    // Checked again after the wait, because show_bus does not check the index it is given.
    if (ModleNum < count() - 1) show_bus(ModleNum + 1);
}

bw::Routine carsel_ZR::PreviousCar() {
    co_await bw::wait_for(change_seconds);
    changing_ = false;
    if (ModleNum > 0) show_bus(ModleNum - 1);
}

void carsel_ZR::show_bus(int index) {
    // The old bus is hidden first, while ModleNum still names it; after the assignment its number
    // is lost.
    set_bus_shown(ModleNum, false);
    ModleNum = index;
    set_bus_shown(ModleNum, true);
    CarCheck();
}

void carsel_ZR::set_bus_shown(int index, bool shown) {
    bw::Object* bus = linked(&C::CarModle, static_cast<std::size_t>(index));
    if (bus == nullptr) return;
    bus->set_active(shown);
    if (!shown) return;
    if (bw::Object* spot = linked(&C::bus_position)) bus->set_position(spot->position());
}

void carsel_ZR::CarCheck() {
    slidersfun();
    if (owned(ModleNum)) {
        set_shown(&C::buybtn, false);
        set_shown(&C::Selectbtn, true);
        set_shown(&C::cashprice, false);
        if (bw::Label* label = linked(&C::CashRequired)) label->set_text("");
        return;
    }
    set_shown(&C::buybtn, true);
    set_shown(&C::Selectbtn, false);
    set_shown(&C::cashprice, false);
    if (const std::optional<Price> price = price_of(ModleNum)) {
        if (bw::Label* label = linked(&C::CashRequired)) label->set_text(std::string(price->label));
        set_shown(&C::cashprice, true);
    }
}

// Bus 0 needs no key; another bus counts as owned when its stored value is exactly 1, the value
// buyCars writes.
bool carsel_ZR::owned(int index) const {
    if (index == 0) return true;
    return index >= 1 && index <= last_owned_key && engine().store().get_int(keys::car_key(index)) == 1;
}

// A bus without a row keeps the previous targets. Every bar is set sliding, and one already at its
// target stops in its next slide.
void carsel_ZR::slidersfun() {
    if (ModleNum >= 0 && static_cast<std::size_t>(ModleNum) < stat_rows.size()) {
        const std::array<int, 5>& row = stat_rows[static_cast<std::size_t>(ModleNum)];
        for (std::size_t k = 0; k < bars.size(); ++k) this->*bars[k].target = row[k];
    }
    for (const Bar& bar : bars) this->*bar.sliding = true;
}

void carsel_ZR::buyCars() {
    bw::Store& store = engine().store();
    const std::optional<Price> price = price_of(ModleNum);
    const int balance = store.get_int(keys::current_balance);
    if (price && balance >= price->cash) {
        // For bus 2 at 100000, a balance of 120000 leaves 20000. CarCheck comes after both writes
        // because it reads the ownership key to swap the buy button for the select button.
        const int left = balance - price->cash;
        store.set_int(keys::current_balance, left);
        store.set_int(keys::car_key(ModleNum), 1);
        if (bw::Label* label = linked(&C::cash)) label->set_text(" " + std::to_string(left));
        CarCheck();
        return;
    }
    set_shown(&C::lowcashtext, true);
    invoke("textoff", low_cash_seconds);
    CarCheck();
}

void carsel_ZR::ModleSelctionBtn() { engine().store().set_int(keys::mnum, ModleNum); }

void carsel_ZR::textoff() { set_shown(&C::lowcashtext, false); }

}  // namespace busway
