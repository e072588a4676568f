/*
 * Checks the order in which an engine calls its scripts as objects wake, start, update, switch on
 * and off and are destroyed, and how handles and lookups hold up meanwhile. The recording scripts
 * write lines such as "a:start" into a vector owned by the test, which then compares the whole
 * list. They receive that vector in the setup function of add_with(), because waking can follow at
 * once and already writes to it. The later tests resolve handles to destroyed objects and compare
 * tag lookups with a plain walk of the tree.
 */
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace bw::test {
namespace {

// Leaves out the lines of one call so that an expected list stays short. The colon is part of the
// match: removing "update" takes away "a:update" but keeps "a:late_update".
std::vector<std::string> without(const std::vector<std::string>& log, const std::string& call) {
    std::vector<std::string> kept;
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return !line.ends_with(":" + call); });
    return kept;
}

// Creates one recording object from inside its first update, while the engine is still going
// through the scripts. The flag keeps later frames from adding more.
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
        // The object is active at this point, so the new recorder wakes inside this call, before
        // the object may be switched off below.
        object().add_with<Recorder>([this](Recorder& r) { r.log = log; });
        if (switch_off) object().set_active(false);
    }
};

/// Looks for a tag when its object is switched off, while the switch is still being told below it.
struct TagWatcher : Script<TagWatcher> {
    static constexpr const char* script_name = "TagWatcher";
    static void describe(ScriptBuilder<TagWatcher>&) {}
    // Tells two outcomes apart: no value means the lookup never ran, a null pointer means it ran
    // and found nothing.
    std::optional<Object*> seen;
    void on_disable() override { seen = engine().find_with_tag("Stop"); }
};

/// What a walk of the whole tree finds: it stops at inactive objects and goes parents first,
/// siblings in order.
std::vector<Object*> walk_for(const Engine& engine, std::string_view tag) {
    std::vector<Object*> found;
    const std::function<void(Object&)> visit = [&](Object& o) {
        // Nothing below an inactive object is active in the hierarchy, so the whole branch can be
        // left out here.
        if (!o.active_in_hierarchy()) return;
        if (o.tag() == tag) found.push_back(&o);
        for (std::size_t i = 0; i < o.child_count(); ++i) visit(o.child(i));
    };
    for (const auto& root : engine.roots()) visit(*root);
    return found;
}

struct Killer : Script<Killer> {
    static constexpr const char* script_name = "Killer";
    static void describe(ScriptBuilder<Killer>& s) { s.field("victim", &Killer::victim); }
    ObjectRef victim;
    void update() override {
        // The handle is tested first because it turns empty once the victim is gone, and later
        // frames then have nothing left to destroy.
        if (victim) engine().destroy(*victim);
    }
};

/// Has a start and an update of its own; its fixed and late updates are the empty ones of every script.
struct UpdateOnly : Script<UpdateOnly> {
    static constexpr const char* script_name = "UpdateOnly";
    static void describe(ScriptBuilder<UpdateOnly>&) {}
    std::vector<std::string>* log = nullptr;
    void start() override { log->push_back(object().name() + ":start"); }
    void update() override { log->push_back(object().name() + ":update"); }
};

/// Has a late update alone.
struct LateOnly : Script<LateOnly> {
    static constexpr const char* script_name = "LateOnly";
    static void describe(ScriptBuilder<LateOnly>&) {}
    std::vector<std::string>* log = nullptr;
    void late_update() override { log->push_back(object().name() + ":late_update"); }
};

TEST(Lifecycle, FirstFramesRunInTheMainLoopOrder) {
    std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
    Engine engine;
    // The object is active, so awake and on_enable run while the component is being added, before
    // the first frame.
    engine.create("a").add_with<Recorder>([&](Recorder& r) { r.log = &log; });
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:on_enable"}));

    // Each frame holds exactly one physics step; the first comes before start, so it skips the
    // behaviour, whose fixed_update waits for its start like its update does.
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:on_enable", "a:start", "a:update", "a:late_update",
                                             "a:fixed_update", "a:update", "a:late_update"}));
}

TEST(Lifecycle, EachScriptKeepsItsOwnCallsWhileScriptsThatLeaveSomeEmptyComeAndGo) {
    std::vector<std::string> log;
    Engine engine;
    const auto updating = [&](const std::string& name) -> Object& {
        Object& object = engine.create(name);
        object.add_with<UpdateOnly>([&](UpdateOnly& u) { u.log = &log; });
        return object;
    };
    const auto late = [&](Object& object) { object.add_with<LateOnly>([&](LateOnly& l) { l.log = &log; }); };
    // Three mixes of calls: a only updates, b only has a late update, and c has both through two
    // scripts.
    Object& a = updating("a");
    late(engine.create("b"));
    late(updating("c"));
    engine.frame(0.02);
    engine.frame(0.02);
    log.clear();

    // A script made while every other has started still starts; the place of one that goes is taken by
    // those behind it, which keep their own calls.
    updating("d");
    engine.destroy(a);
    // This object comes and goes between two frames, so neither its start nor its update appears
    // in the list.
    engine.destroy(updating("e"));
    engine.frame(0.02);
    // The start of d comes before the updates, although c has been running longer. The updates
    // then follow creation order, c before d, and the late updates come after them.
    EXPECT_EQ(log, (std::vector<std::string>{"d:start", "c:update", "d:update", "b:late_update", "c:late_update"}));
    log.clear();
    engine.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"c:update", "d:update", "b:late_update", "c:late_update"}));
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
    // Switching off and on between two frames repeats on_disable and on_enable, but awake and
    // start have had their one turn.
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

    // Neither of the two frames that follow finds the behaviour able to act: in the first it is
    // disabled, in the second its parent is off. The list therefore holds four switches and no
    // update.
    r.set_enabled(false);
    engine.frame(0.01);
    r.set_enabled(true);
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    // The child keeps its own flag while the parent is off, so switching the parent on again
    // brings it back without touching the child.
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
    // The new object wakes as it is created, but it gets neither a start nor a late update in this
    // frame, even though late updates come after the update that made it.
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
    // The child's recorder is added before its parent's, so the list shows two orders: starts and
    // updates follow the order of adding, while destruction goes from the parent down.
    engine.create("child", &victim).add_with<Recorder>([&](Recorder& r) { r.log = &log; });
    victim.add_with<Recorder>([&](Recorder& r) { r.log = &log; });
    killer.add_with<Killer>([&](Killer& k) { k.victim = victim; });
    // The handle is made beforehand because the plain reference is of no use once the frame has
    // destroyed the object.
    const ObjectRef victim_ref(victim);
    engine.frame(0.01);

    // The victim's own update in the same walk still ran: destruction is at the end of the walk.
    EXPECT_EQ(without(log, "late_update"),
              (std::vector<std::string>{"child:awake", "child:on_enable", "victim:awake", "victim:on_enable",
                                        "child:start", "victim:start", "child:update", "victim:update",
                                        "victim:on_disable", "victim:on_destroy", "child:on_disable",
                                        "child:on_destroy"}));
    EXPECT_FALSE(victim_ref);
    // The child went with its parent, which leaves the killer as the one root.
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST(Lifecycle, BehavioursThatChangeTheirObjectWhileWakingLeaveItConsistent) {
    for (const bool switch_off : {false, true}) {
        SCOPED_TRACE(switch_off ? "switches itself off" : "adds a component");
        std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
        Engine engine;
        Object& a = engine.create("a");
        // Switched off first so that the components wait and then wake together in one walk over
        // the object's list, which the grower extends partway through.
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
    // An index alone could not tell the old object from the new one, so a handle has to check more
    // than the slot before it resolves.
    EXPECT_EQ(second.id().index, first_ref.id().index) << "the slot is reused";
    EXPECT_EQ(first_ref.get(), nullptr);
    EXPECT_EQ(ObjectRef(second).get(), &second);
    // Going through a stale handle ends the process instead of yielding a null object. The
    // statement runs in a child process, so the test itself continues.
    EXPECT_DEATH((void)first_ref->name(), "destroyed or missing");
}

TEST(Handles, StaticInstanceIsClearedWhenItsObjectIsDestroyed) {
    Engine engine;
    Object& holder = engine.create("holder");
    Recorder::instance = holder.add<Recorder>();
    ASSERT_TRUE(Recorder::instance);
    engine.destroy(holder);
    // A stale handle would also read as false, so empty() is what shows that the static was reset.
    // It outlives the engine and would otherwise carry an old handle onward.
    EXPECT_TRUE(Recorder::instance.empty()) << "cleared, not merely stale";
}

TEST(Objects, FindByTagAndNameSeeOnlyActiveObjectsInTreeOrder) {
    Engine engine;
    Object& root = engine.create("root");
    Object& hidden = engine.create("hidden", &root);
    hidden.set_tag("Bus_Stop");
    // This object carries the same tag and comes earlier in the tree, so finding the next one
    // proves that inactive objects are skipped.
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
    // Unlike the lookups, child() counts inactive children too.
    EXPECT_EQ(&root.child(0), &hidden);
    EXPECT_EQ(deep.path(), "root/shown/deep");
}

TEST(Objects, FindByTagKeepsTreeOrderThroughRetagsActivityAndDestruction) {
    Engine engine;
    Object& a = engine.create("a");
    Object& b = engine.create("b");
    Object& a1 = engine.create("a1", &a);
    Object& b1 = engine.create("b1", &b);
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    // The steps build on one another in the same tree, so their order matters. Switching a1 off
    // also hides "late" below it, and destroying a1 takes "late" along.
    const Step steps[] = {
        {"a later root's child tagged first", [&] { b1.set_tag("Stop"); }},
        {"an earlier root's child tagged after", [&] { a1.set_tag("Stop"); }},
        {"a parent tagged after its child", [&] { a.set_tag("Stop"); }},
        {"a child created after the later root's", [&] { engine.create("late", &a1).set_tag("Stop"); }},
        {"retagged away", [&] { a1.set_tag("Coin"); }},
        {"retagged back", [&] { a1.set_tag("Stop"); }},
        {"renamed", [&] { a1.set_name("b1"); }},
        {"a parent switched off", [&] { a1.set_active(false); }},
        {"switched on again", [&] { a1.set_active(true); }},
        {"given the default tag", [&] { b1.set_tag(untagged); }},
        {"a tagged subtree destroyed", [&] { engine.destroy(a1); }},
        {"the last tagged destroyed", [&] { engine.destroy(a); }},
    };
    for (const Step& step : steps) {
        step.apply();
        for (const char* tag : {"Stop", "Coin", "Untagged"}) {
            const std::vector<Object*> walked = walk_for(engine, tag);
            // The lookup must match a fresh walk after each step, whatever order the tags were
            // given in. A parent tagged after its child still has to come before it.
            EXPECT_EQ(engine.find_all_with_tag(tag), walked) << step.what << ", " << tag;
            EXPECT_EQ(engine.find_with_tag(tag), walked.empty() ? nullptr : walked.front()) << step.what << ", " << tag;
        }
        if (std::string_view(step.what) == "a child created after the later root's") {
            const std::vector<Object*> listed = engine.find_all_with_tag("Stop");
            // In tree order the four are a, a1, late and b1. Creation order would have put b1
            // ahead of late.
            ASSERT_EQ(listed.size(), 4u);
            EXPECT_EQ(listed[2]->name(), "late") << "before the later root's child, created earlier";
        }
    }
}

TEST(Objects, FindByTagDuringASwitchOffSeesNothingBelowIt) {
    Engine engine;
    Object& yard = engine.create("yard");
    TagWatcher& watcher = yard.add<TagWatcher>();
    // This object is never switched off itself. It drops out because its parent does, and the
    // watcher's on_disable asks while that switch is still under way.
    engine.create("stop", &yard).set_tag("Stop");
    yard.set_active(false);
    // Makes sure on_disable ran at all, since the next line reads the optional and needs it to
    // hold a value.
    ASSERT_TRUE(watcher.seen.has_value());
    EXPECT_EQ(*watcher.seen, nullptr);
}

}  // namespace
}  // namespace bw::test
