#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <array>
#include <vector>

namespace busway {

/// The bus garage of the menu's bus panel: one bus at a time on the display spot, five stat bars that
/// slide to its values, and either its price with a buy button or, once owned, a select button that
/// stores it as the player's bus. Buses are bought with the cash balance; bus 0 is always owned.
class carsel_ZR : public bw::Script<carsel_ZR> {
public:
    static constexpr const char* script_name = "carsel_ZR";
    static void describe(bw::ScriptBuilder<carsel_ZR>& s);

    /// The live garage; set whenever its object becomes active.
    static inline bw::Ref<carsel_ZR> inst;

    /// How long a change to a neighbouring bus takes, in seconds of game time.
    static constexpr double change_seconds = 0.4;
    /// How fast the stat bars slide, in units of their range per second.
    static constexpr float bar_speed = 55.0f;
    /// How long the not-enough-cash message shows, in seconds.
    static constexpr double low_cash_seconds = 4.0;

    // Bound in the scene.
    std::vector<bw::ObjectRef> CarModle;  ///< the buses on offer, index = bus number
    bw::ObjectRef buybtn;
    bw::ObjectRef Selectbtn;
    bw::ObjectRef lowcashtext;
    bw::ObjectRef cashprice;     ///< the group showing the price label
    bw::ObjectRef bus_position;  ///< the display spot a bus coming into view is moved to
    bw::Ref<bw::Label> CashRequired;
    bw::Ref<bw::Label> cash;
    bw::Ref<bw::Slider> s1, s2, s3, s4, s5;

    // Run-time state.
    int ModleNum = 0;  ///< the bus on display, always within 0 .. count - 1
    bool s1bool = false, s2bool = false, s3bool = false, s4bool = false, s5bool = false;
    int s1random = 0, s2random = 0, s3random = 0, s4random = 0, s5random = 0;

    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

    void NextModleBtn();
    void PreviousModleBtn();
    void buyCars();
    void ModleSelctionBtn();
    void CarCheck();
    void slidersfun();
    void textoff();

    bw::Routine NextCar();
    bw::Routine PreviousCar();

private:
    struct Bar {
        bw::Ref<bw::Slider> carsel_ZR::*slider;
        bool carsel_ZR::*sliding;
        int carsel_ZR::*target;
    };
    static const std::array<Bar, 5> bars;

    int count() const { return static_cast<int>(CarModle.size()); }
    /// Hides the bus on display, shows bus `index` on the display spot and recomputes the display.
    void show_bus(int index);
    void set_bus_shown(int index, bool shown);
    void slide(const Bar& bar);
    bool owned(int index) const;

    bool changing_ = false;  ///< a change to a neighbouring bus waits out its 0.4 s
};

}  // namespace busway
