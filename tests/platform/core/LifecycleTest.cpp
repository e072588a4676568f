#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bw::test {
namespace {

std::vector<std::string> without(const std::vector<std::string>& log, const std::string& call) {
    std::vector<std::string> kept;
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return !line.ends_with(":" + call); });
    return kept;
}

struct Spawner : Script<Spawner> {
    static constexpr const char* script_name = "Spawner";
    static void describe(ScriptBuilder<Spawner>&) {}
    std::vector<std::string>* log = nullptr;
    bool spawned = false;
    void update() override {
        if (spawned) return;
        spawned = true;
        engine().create("late").add_with<Recorder>([this](Recorder& r) { r.log = log; });
    }
};

/// On enable, adds a recording component to its own object and can switch the object off again.
struct Grower : Script<Grower> {
    static constexpr const char* script_name = "Grower";
    static void describe(ScriptBuilder<Grower>&) {}
    std::vector<std::string>* log = nullptr;
    bool switch_off = false;
    void on_enable() override {
        object().add_with<Recorder>([this](Recorder& r) { r.log = log; });
        if (switch_off) object().set_active(false);
    }
};

struct Killer : Script<Killer> {
    static constexpr const char* script_name = "Killer";
    static void describe(ScriptBuilder<Killer>& s) { s.field("victim", &Killer::victim); }
    ObjectRef victim;
    void update() override {
        if (victim) engine().destroy(*victim);
    }
};

TEST(Lifecycle, FirstFramesRunInTheMainLoopOrder) {
    std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
    Engine engine;
    engine.create("a").add_with<Recorder>([&](Recorder& r) { r.log = &log; });
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:on_enable"}));

    // Each frame holds exactly one physics step; the first comes before start, so it skips the
    // behaviour, whose fixed_update waits for its start like its update does.
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:on_enable", "a:start", "a:update", "a:late_update",
                                             "a:fixed_update", "a:update", "a:late_update"}));
}

TEST(Lifecycle, StartRunsOnceAndWaitsForActivation) {
    std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
    Engine engine;
    Object& a = engine.create("a");
    a.set_active(false);
    a.add_with<Recorder>([&](Recorder& r) { r.log = &log; });
    engine.frame(0.01);
    EXPECT_TRUE(log.empty()) << "an inactive object is not woken";

    a.set_active(true);
    engine.frame(0.01);
    a.set_active(false);
    a.set_active(true);
    engine.frame(0.01);
    EXPECT_EQ(without(log, "late_update"), (std::vector<std::string>{"a:awake", "a:on_enable", "a:start", "a:update",
                                                                   "a:on_disable", "a:on_enable", "a:update"}));
}

TEST(Lifecycle, DisabledBehaviourSkipsUpdatesButParentDecidesActivity) {
    std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
    Engine engine;
    Object& parent = engine.create("p");
    Object& child = engine.create("c", &parent);
    Recorder& r = child.add_with<Recorder>([&](Recorder& rec) { rec.log = &log; });
    engine.frame(0.01);
    log.clear();

    r.set_enabled(false);
    engine.frame(0.01);
    r.set_enabled(true);
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    engine.frame(0.01);
    parent.set_active(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:on_disable", "c:on_enable", "c:on_disable", "c:on_enable"}));
}

TEST(Lifecycle, ObjectsCreatedDuringUpdateActFromTheNextFrame) {
    std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
    Engine engine;

    engine.create("spawner").add_with<Spawner>([&](Spawner& s) { s.log = &log; });

    engine.frame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"late:awake", "late:on_enable"}));
    engine.frame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"late:awake", "late:on_enable", "late:start", "late:update",
                                             "late:late_update"}));
}

TEST(Lifecycle, DestructionDuringUpdateWaitsForTheEndOfTheWalk) {
    std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
    Engine engine;

    Object& killer = engine.create("killer");
    Object& victim = engine.create("victim");
    engine.create("child", &victim).add_with<Recorder>([&](Recorder& r) { r.log = &log; });
    victim.add_with<Recorder>([&](Recorder& r) { r.log = &log; });
    killer.add_with<Killer>([&](Killer& k) { k.victim = victim; });
    const ObjectRef victim_ref(victim);
    engine.frame(0.01);

    // The victim's own update in the same walk still ran: destruction is at the end of the walk.
    EXPECT_EQ(without(log, "late_update"),
              (std::vector<std::string>{"child:awake", "child:on_enable", "victim:awake", "victim:on_enable",
                                        "child:start", "victim:start", "child:update", "victim:update",
                                        "victim:on_disable", "victim:on_destroy", "child:on_disable",
                                        "child:on_destroy"}));
    EXPECT_FALSE(victim_ref);
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST(Lifecycle, BehavioursThatChangeTheirObjectWhileWakingLeaveItConsistent) {
    for (const bool switch_off : {false, true}) {
        SCOPED_TRACE(switch_off ? "switches itself off" : "adds a component");
        std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
        Engine engine;
        Object& a = engine.create("a");
        a.set_active(false);
        a.add_with<Grower>([&](Grower& g) {
            g.log = &log;
            g.switch_off = switch_off;
        });
        a.add_with<Recorder>([&](Recorder& r) { r.log = &log; });
        a.set_active(true);  // the grower wakes first and grows the list being walked
        EXPECT_EQ(a.active_in_hierarchy(), !switch_off);
        // The grown recorder wakes as it is added; the first one only if the object is still on.
        const std::vector<std::string> expected =
            switch_off ? std::vector<std::string>{"a:awake", "a:on_enable", "a:on_disable"}
                       : std::vector<std::string>{"a:awake", "a:on_enable", "a:awake", "a:on_enable"};
        EXPECT_EQ(log, expected);
    }
}

TEST(Handles, StaleHandlesResolveToNothingEvenWhenTheSlotIsReused) {
    Engine engine;
    Object& first = engine.create("first");
    const ObjectRef first_ref(first);
    Recorder& component = first.add<Recorder>();
    const Ref<Recorder> component_ref(component);
    engine.destroy(first);
    EXPECT_FALSE(first_ref);
    EXPECT_FALSE(component_ref);

    Object& second = engine.create("second");
    EXPECT_EQ(second.id().index, first_ref.id().index) << "the slot is reused";
    EXPECT_EQ(first_ref.get(), nullptr);
    EXPECT_EQ(ObjectRef(second).get(), &second);
    EXPECT_DEATH((void)first_ref->name(), "destroyed or missing");
}

TEST(Handles, StaticInstanceIsClearedWhenItsObjectIsDestroyed) {
    Engine engine;
    Object& holder = engine.create("holder");
    Recorder::instance = holder.add<Recorder>();
    ASSERT_TRUE(Recorder::instance);
    engine.destroy(holder);
    EXPECT_TRUE(Recorder::instance.empty()) << "cleared, not merely stale";
}

TEST(Objects, FindByTagAndNameSeeOnlyActiveObjectsInTreeOrder) {
    Engine engine;
    Object& root = engine.create("root");
    Object& hidden = engine.create("hidden", &root);
    hidden.set_tag("Bus_Stop");
    hidden.set_active(false);
    Object& shown = engine.create("shown", &root);
    shown.set_tag("Bus_Stop");
    Object& deep = engine.create("deep", &shown);
    deep.set_tag("Bus_Stop");

    EXPECT_EQ(engine.find_with_tag("Bus_Stop"), &shown);
    EXPECT_EQ(engine.find_all_with_tag("Bus_Stop"), (std::vector<Object*>{&shown, &deep}));
    EXPECT_EQ(engine.find("hidden"), nullptr);
    EXPECT_EQ(engine.find("deep"), &deep);
    EXPECT_EQ(root.find_path("shown/deep"), &deep);
    EXPECT_EQ(&root.child(0), &hidden);
    EXPECT_EQ(deep.path(), "root/shown/deep");
}

}  // namespace
}  // namespace bw::test
