/*
 * Follows the penalty for running a red light from the moment a bus enters a tagged trigger volume
 * until it is released. The fixture builds a resting bus with Signal_Control and binds the
 * controls, the warden and the fine; tests then place a volume, move the bus into it and sample
 * those objects as time passes. Vibrations seen in the trace count the violations. Further tests
 * let other routines, a decided level or a second penalty overlap the first, to see who may
 * release the bus.
 */
#include "TrafficScene.h"

#include "play/GameManager_ZR.h"
#include "traffic/Signal_Control.h"

namespace busway::test {
namespace {

/// Stands in for the bus's own scripts: runs a routine of a given name for a while.
class Holder : public bw::Script<Holder> {
public:
    static constexpr const char* script_name = "Holder";
    static void describe(bw::ScriptBuilder<Holder>& s) {
        // Both names run the same body, because the penalty tests need just a running routine of
        // that name on the bus.
        s.routine("bus_door_open", &Holder::hold).routine("blast_wait", &Holder::hold);
    }
    // Started 1 s into a penalty, this runs until 11 s, well past the check at 5.1 s.
    bw::Routine hold() { co_await bw::wait_for(10.0); }
};

/// A bus at rest before two violation volumes, with its penalty script bound to the controls, the
/// warden and the fine.
class PenaltyScene : public TrafficScene {
protected:
    PenaltyScene() {
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "vibrate") ++vibrations;
        });
        // Each object starts opposite to its state during the penalty, so every change the script
        // makes can be seen.
        controls.set_active(true);
        warden.set_active(false);
        fine.set_enabled(false);
        bus.set_tag("Player");
        bus.set_position({0, 1.5f, 0});
        bus.add<bw::RigidBody>().set_mass(8000.0f);
        bus.add<bw::Collider>().set_box({2.5f, 3.0f, 11.0f});
        penalty = &bus.add<Signal_Control>();
        bind_field(*penalty, "control_panel", controls);
        bind_field(*penalty, "warden_wistle", warden);
        bind_field(*penalty, "challan_txt", fine.object());
        frames(5);
    }
    // The box is 4 m deep: at z = 30 it spans 28 to 32, while the bus at 0 reaches 5.5, so nothing
    // overlaps until the bus is moved.
    bw::Object& volume(const std::string& tag, float z) {
        bw::Object& v = engine.create("Volume" + std::to_string(++volumes_));
        v.set_tag(tag);
        v.set_position({0, 1.5f, z});
        v.add_with<bw::Collider>([](bw::Collider& c) {
            c.set_box({5.0f, 3.0f, 4.0f});
            c.set_trigger(true);
        });
        return v;
    }
    /// Moves the bus, at rest, so that it overlaps whatever stands at `z`.
    void move_bus_to(float z) { bus.set_position({0, 1.5f, z}); }
    bool frozen() { return bus.get<bw::RigidBody>()->kinematic(); }

    // These initialisers run after the base class has built the engine and before the constructor
    // body, which relies on the objects existing.
    bw::Object& controls = engine.create("ControlPanel");
    bw::Object& warden = engine.create("WardenWhistle");
    bw::Label& fine = engine.create("Fine").add<bw::Label>();
    bw::Object& bus = engine.create("Bus");
    Signal_Control* penalty = nullptr;
    int vibrations = 0;

private:
    int volumes_ = 0;
};

struct Moment {
    double at;  // s after the bus enters the volume
    bool controls, whistle, frozen, fine;
};

TEST_F(PenaltyScene, RunningARedTakesFiveSecondsFromWhistleToRelease) {
    bw::Object& stop = volume("Stop", 30.0f);
    move_bus_to(30.0f);
    frames(1);
    const double entered = now();
    EXPECT_EQ(vibrations, 1);
    EXPECT_FALSE(stop.active_self()) << "a volume fires once";
    // Samples lie 0.1 s either side of each change: controls give way to the whistle at 0.5 s,
    // freeze and fine come at 1.5, whistle and fine go at 4, and the release comes at 5.
    const Moment timeline[] = {{0.4, true, false, false, false}, {0.6, false, true, false, false},
                               {1.4, false, true, false, false}, {1.6, false, true, true, true},
                               {3.9, false, true, true, true},   {4.1, false, false, true, false},
                               {4.9, false, false, true, false}, {5.1, true, false, false, false}};
    for (const Moment& m : timeline) {
        // The wait is worked out from the entry time, so frame rounding does not add up over the
        // samples.
        run_for(entered + m.at - now());
        EXPECT_EQ(controls.active_self(), m.controls) << m.at << " s";
        EXPECT_EQ(warden.active_self(), m.whistle) << m.at << " s";
        EXPECT_EQ(frozen(), m.frozen) << m.at << " s";
        EXPECT_EQ(fine.enabled(), m.fine) << m.at << " s";
    }
    EXPECT_TRUE(fine.text().empty()) << "the script never writes the fine's words";
}

TEST_F(PenaltyScene, OnlyStopAndSignalVolumesAreViolations) {
    for (const auto& [tag, fined] : {std::pair{"Stop", true}, {"signal", true}, {"Bus_Stop", false}, {"red", false}}) {
        const int before = vibrations;
        bw::Object& v = volume(tag, 100.0f);
        move_bus_to(100.0f);
        frames(1);
        EXPECT_EQ(vibrations - before, fined ? 1 : 0) << tag;
        EXPECT_EQ(v.active_self(), !fined) << tag;
        // Six seconds outlast a five-second penalty, so it cannot run into the next tag. The
        // volume is then destroyed because one that did not fire is still active and would overlap
        // the next at the same place.
        run_for(6.0);
        engine.destroy(v);
        move_bus_to(0.0f);
        frames(1);
    }
}

struct Hold {
    const char* name;
    std::function<void(bw::Object& bus)> start;  // at 1 s into the penalty
    bool released_at_end;  // at 5.1 s
};

void PrintTo(const Hold& row, std::ostream* out) { *out << row.name; }

class PenaltyReleaseTest : public PenaltyScene, public ::testing::WithParamInterface<Hold> {};

TEST_P(PenaltyReleaseTest, ThePenaltyLetsGoOnlyOfWhatItAloneHolds) {
    volume("Stop", 30.0f);
    move_bus_to(30.0f);
    frames(1);
    const double entered = now();
    run_for(1.0);
    // At 1 s the bus is not yet frozen, so the other holder is in place before the penalty freezes
    // it.
    GetParam().start(bus);
    run_for(entered + 5.1 - now());
    EXPECT_EQ(!frozen(), GetParam().released_at_end);
    EXPECT_EQ(controls.active_self(), GetParam().released_at_end);
}

// A door or blast routine still running, or a level already failed, must keep the bus frozen and
// its controls hidden after the penalty's own five seconds.
INSTANTIATE_TEST_SUITE_P(
    Holds, PenaltyReleaseTest,
    ::testing::Values(
        Hold{"NothingElse", [](bw::Object&) {}, true},
        Hold{"Boarding", [](bw::Object& bus) { bus.add<Holder>().start_routine("bus_door_open"); }, false},
        Hold{"MineBlast", [](bw::Object& bus) { bus.add<Holder>().start_routine("blast_wait"); }, false},
        Hold{"DecidedLevel",
             [](bw::Object& bus) { bus.engine().create("GameManager").add<GameManager_ZR>().OnLevelFail(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenaltyScene, TheLastOfTwoPenaltiesToEndReleasesTheBus) {
    volume("Stop", 30.0f);
    volume("Stop", 60.0f);
    move_bus_to(30.0f);
    frames(1);
    const double first = now();
    run_for(2.0);
    move_bus_to(60.0f);
    frames(1);
    const double second = now();
    EXPECT_EQ(vibrations, 2);
    // The second penalty began about 2 s after the first, so at 5.1 s it still has about 2 s to
    // go.
    run_for(first + 5.1 - now());
    EXPECT_TRUE(frozen()) << "the first penalty ends while the second still runs";
    EXPECT_FALSE(controls.active_self());
    run_for(second + 5.1 - now());
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(controls.active_self());
}

}  // namespace
}  // namespace busway::test
