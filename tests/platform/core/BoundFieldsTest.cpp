/*
 * Checks how scripts reach the objects and components a scene binds to their fields, and what is
 * logged when there is nothing to reach. The accessors take a pointer to the member, find the name
 * describe() gave it, and then either act on the target or log that it is not bound and carry on.
 * Such a report is made once for an object and field, or once for an array element, so calls
 * repeated in each frame do not flood the log. Rig supplies an engine and collects the log texts,
 * which the tests compare word for word.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bw::test {
namespace {

// Carries no data: the tests need a component type that an object may have or lack.
struct Needle : Component {};

/// A script whose scene names differ from its C++ names, so every message shows where its name came from.
class DashboardScript : public Script<DashboardScript> {
public:
    static constexpr const char* script_name = "Dashboard";
    static void describe(ScriptBuilder<DashboardScript>& s) {
        s.field("warning_lamp", &DashboardScript::lamp)
            .field("speed_needle", &DashboardScript::needle)
            .field("indicator_lights", &DashboardScript::lights)
            .field("gauge_panel", &DashboardScript::panel)
            .instance(&instance);
    }
    // Shared by the dashboards of the whole process, while each test builds its own engine, so it
    // must not keep a dashboard from an earlier test.
    static inline Ref<DashboardScript> instance;

    ObjectRef lamp;
    Ref<Needle> needle;
    std::vector<ObjectRef> lights;
    ObjectRef panel;
    ObjectRef spare;  ///< left out of describe() on purpose

    void awake() override {
        // The first dashboard to wake takes the place and later ones leave it alone. Asking get()
        // means that a handle whose dashboard was destroyed counts as free too.
        if (instance.get() == nullptr) instance = Ref<DashboardScript>(this);
    }
};

/// Another script, reaching the dashboard's fields through the dashboard.
class DriverScript : public Script<DriverScript> {
public:
    static constexpr const char* script_name = "Driver";
    static void describe(ScriptBuilder<DriverScript>&) {}
    static inline Ref<DriverScript> instance;  ///< left out of describe() on purpose

    // Makes two hops, each reported by the script that makes it: the driver logs a missing
    // dashboard instance, the dashboard logs its own missing lamp. The null check ends the path
    // after a failed first hop.
    Object* lamp_of_dashboard() {
        DashboardScript* dashboard = linked(&DashboardScript::instance);
        return dashboard != nullptr ? dashboard->linked(&DashboardScript::lamp) : nullptr;
    }
};

/// An engine whose log lines are kept.
struct Rig {
    // The listener keeps a pointer to this Rig, so a Rig has to stay where it was built while its
    // engine is in use.
    Rig() {
        engine.trace().set_listener([this](const Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"]);
        });
    }
    DashboardScript& dashboard(const std::string& name = "Dashboard") {
        return engine.create(name).add<DashboardScript>();
    }
    // The children are named "Dial0", "Dial1" and so on in creation order, which is also the order
    // child() counts them in.
    Object& panel_with_children(std::size_t children) {
        Object& panel = engine.create("Panel");
        for (std::size_t i = 0; i < children; ++i) engine.create("Dial" + std::to_string(i), &panel);
        return panel;
    }

    Engine engine;
    std::vector<std::string> logs;
};

// Rig is a base and not the fixture itself, so the table test below can also build a new one for
// each of its cases.
class BoundFields : public ::testing::Test, protected Rig {};

TEST_F(BoundFields, BoundTargetsAreReachedAndShownWithoutALogLine) {
    DashboardScript& d = dashboard();
    Object& lamp = engine.create("Lamp");
    Needle& needle = lamp.add<Needle>();
    Object& light = engine.create("Light");
    Object& panel = panel_with_children(2);
    d.lamp = lamp;
    d.needle = needle;
    d.lights = {ObjectRef(light)};
    d.panel = panel;

    EXPECT_EQ(d.linked(&DashboardScript::lamp), &lamp);
    EXPECT_EQ(d.linked(&DashboardScript::needle), &needle);
    EXPECT_EQ(d.linked(&DashboardScript::lights, 0), &light);
    // linked_copy() takes the target from the handle passed in and uses the field for its name in
    // a report. The light comes back although the field is bound to the lamp.
    EXPECT_EQ(d.linked_copy(&DashboardScript::lamp, ObjectRef(light)), &light) << "the copy, not the field";
    EXPECT_EQ(d.linked(&DashboardScript::instance), &d);

    d.set_shown(&DashboardScript::panel, false);
    EXPECT_FALSE(panel.active_self());
    d.set_shown(&DashboardScript::panel, true);
    EXPECT_TRUE(panel.active_self());
    // Switches the one child by its index and leaves the panel and the other child as they were.
    d.set_child_shown(&DashboardScript::panel, 1, false);
    EXPECT_FALSE(panel.child(1).active_self());
    EXPECT_TRUE(panel.child(0).active_self());
    d.set_child_shown(&DashboardScript::panel, 1, true);
    EXPECT_TRUE(panel.child(1).active_self());

    EXPECT_EQ(d.field_name(&DashboardScript::needle), "Dashboard.speed_needle");
    EXPECT_TRUE(logs.empty()) << testing::PrintToString(logs);
}

TEST_F(BoundFields, AMissingBindingIsSkippedAndNamedAsDescribeNamesIt) {
    struct Case {
        const char* what;
        // Prepares the missing binding. Its log lines are cleared before reach runs, so the
        // expected text has to come from the access alone.
        std::function<void(Rig&, DashboardScript&)> arrange;
        std::function<bool(DashboardScript&)> reach;  ///< true when it came back empty-handed
        std::string logged;
    };
    const auto nothing = [](Rig&, DashboardScript&) {};
    // Arrays have two wordings. An empty array is reported as the field itself, while a missing
    // element of a filled one carries its index: one light asked for element 1 gives
    // "Dashboard.indicator_lights[1]".
    const Case cases[] = {
        {"an unbound object field", nothing, [](DashboardScript& d) { return !d.linked(&DashboardScript::lamp); },
         "Dashboard.warning_lamp is not bound; skipped"},
        {"a component field bound to an object without the component",
         [](Rig& t, DashboardScript& d) {
             // Binds by the scene name, the way a field is found without its C++ member. The
             // object has no Needle, so the component field ends up empty and reads as not bound.
             ScriptType::of<DashboardScript>().find_field("speed_needle")->bind(d, t.engine.create("Bare"));
         },
         [](DashboardScript& d) { return !d.linked(&DashboardScript::needle); },
         "Dashboard.speed_needle is not bound; skipped"},
        {"a field whose object was destroyed",
         [](Rig& t, DashboardScript& d) {
             Object& lamp = t.engine.create("Lamp");
             d.lamp = lamp;
             // The field still holds a handle, but one that no longer resolves, and that is
             // reported just like a field never bound.
             t.engine.destroy(lamp);
         },
         [](DashboardScript& d) { return !d.linked(&DashboardScript::lamp); },
         "Dashboard.warning_lamp is not bound; skipped"},
        {"an empty array", nothing, [](DashboardScript& d) { return !d.linked(&DashboardScript::lights, 0); },
         "Dashboard.indicator_lights is not bound; skipped"},
        {"an element past the end of the array",
         [](Rig& t, DashboardScript& d) { d.lights = {ObjectRef(t.engine.create("Light"))}; },
         [](DashboardScript& d) { return !d.linked(&DashboardScript::lights, 1); },
         "Dashboard.indicator_lights[1] is not bound; skipped"},
        {"an empty element of the array",
         [](Rig& t, DashboardScript& d) { d.lights = {ObjectRef(), ObjectRef(t.engine.create("Light"))}; },
         [](DashboardScript& d) { return !d.linked(&DashboardScript::lights, 0); },
         "Dashboard.indicator_lights[0] is not bound; skipped"},
        {"an empty copy of a bound field",
         [](Rig& t, DashboardScript& d) { d.lamp = t.engine.create("Lamp"); },
         [](DashboardScript& d) { return !d.linked_copy(&DashboardScript::lamp, ObjectRef()); },
         "Dashboard.warning_lamp is not bound; skipped"},
        {"showing an unbound field", nothing,
         [](DashboardScript& d) {
             // This case is judged by its log line alone, so the function returns true whatever
             // happened.
             d.set_shown(&DashboardScript::panel, true);
             return true;
         },
         "Dashboard.gauge_panel is not bound; skipped"},
        {"showing a child of an unbound field", nothing,
         [](DashboardScript& d) {
             d.set_child_shown(&DashboardScript::panel, 0, true);
             return true;
         },
         "Dashboard.gauge_panel is not bound; skipped"},
        {"showing a child the object lacks",
         [](Rig& t, DashboardScript& d) { d.panel = t.panel_with_children(2); },
         [](DashboardScript& d) {
             // The panel has children 0 and 1, so 2 is the first index past them. The field itself
             // is bound, hence the different wording.
             d.set_child_shown(&DashboardScript::panel, 2, true);
             return true;
         },
         "Dashboard.gauge_panel has no child 2; skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and dashboard for each case keep the once-only reports of one case from
        // hiding a line the next one expects.
        Rig t;
        DashboardScript& d = t.dashboard();
        c.arrange(t, d);
        t.logs.clear();
        EXPECT_TRUE(c.reach(d));
        EXPECT_EQ(t.logs, std::vector<std::string>{c.logged});
    }
}

TEST_F(BoundFields, AnInstanceGoneIsLoggedOnceByTheScriptThatReachesForIt) {
    DashboardScript& d = dashboard();
    Object& lamp = engine.create("Lamp");
    d.lamp = lamp;
    DriverScript& driver = engine.create("Driver").add<DriverScript>();
    EXPECT_EQ(driver.lamp_of_dashboard(), &lamp);

    // Destroys the dashboard along with its object, so d must not be used after this. The driver
    // still reaches for it through the static handle, which now resolves to nothing.
    engine.destroy(d.object());
    EXPECT_EQ(driver.lamp_of_dashboard(), nullptr);
    EXPECT_EQ(driver.lamp_of_dashboard(), nullptr);
    EXPECT_EQ(logs, std::vector<std::string>{"Dashboard.instance is not bound; skipped"});
}

TEST_F(BoundFields, AMissingBindingIsLoggedOncePerObjectAndField) {
    DashboardScript& first = dashboard("First");
    DashboardScript& second = dashboard("Second");
    DriverScript& driver = engine.create("Driver").add<DriverScript>();
    // The driver reaches whichever dashboard woke first, and the expected list below depends on
    // that being this one.
    ASSERT_EQ(DashboardScript::instance.get(), &first);

    // Twelve failed accesses leave three lines. Both dashboards report their own lamp in the same
    // words, the driver's attempt falls under the first dashboard's lamp, and the empty array adds
    // the third.
    for (int frame = 0; frame < 3; ++frame) {
        first.linked(&DashboardScript::lamp);
        second.set_shown(&DashboardScript::lamp, true);
        // Through the first dashboard, so it is the first dashboard's report.
        driver.lamp_of_dashboard();
        first.linked(&DashboardScript::lights, 0);
    }
    EXPECT_EQ(logs, (std::vector<std::string>{"Dashboard.warning_lamp is not bound; skipped",
                                              "Dashboard.warning_lamp is not bound; skipped",
                                              "Dashboard.indicator_lights is not bound; skipped"}));
}

TEST_F(BoundFields, ElementsOfAnArrayAreReportedEachOnce) {
    DashboardScript& d = dashboard();
    d.lights = {ObjectRef(), ObjectRef()};
    for (int frame = 0; frame < 2; ++frame) {
        // Index 2 lies past the two empty elements and is reported like them. Two rounds over
        // three indexes make six failures but three lines.
        for (std::size_t index = 0; index < 3; ++index) d.linked(&DashboardScript::lights, index);
    }
    EXPECT_EQ(logs, (std::vector<std::string>{"Dashboard.indicator_lights[0] is not bound; skipped",
                                              "Dashboard.indicator_lights[1] is not bound; skipped",
                                              "Dashboard.indicator_lights[2] is not bound; skipped"}));
}

// Reaching something describe() leaves out is a mistake in the script, not in the scene: it must not
// pass as a missing binding. A debug build stops there; a release build logs an error, once.
TEST_F(BoundFields, AFieldDescribeDoesNotDeclareIsAnError) {
    // In this style the death test starts the test program again for its child process instead of
    // carrying on from a plain fork, which suits a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DashboardScript& d = dashboard();
    Object& spare = engine.create("Spare");
    d.spare = spare;
    // In a debug build the block runs in a child process that has to die with the message below.
    // In a release build it runs in place, so its own checks count: three accesses, the last after
    // the handle was reset, leave one error line.
    EXPECT_DEBUG_DEATH(
        {
            EXPECT_EQ(d.linked(&DashboardScript::spare), &spare) << "the target is still handed out";
            d.linked(&DashboardScript::spare);
            d.spare.reset();
            d.set_shown(&DashboardScript::spare, true);
            ASSERT_EQ(logs.size(), 1u) << testing::PrintToString(logs);
            EXPECT_THAT(logs[0], testing::StartsWith("error: Dashboard reaches a field at byte "));
            EXPECT_THAT(logs[0], testing::EndsWith(" that its describe() does not declare"));
        },
        "Dashboard reaches a field at byte [0-9]+ that its describe\\(\\) does not declare");
}

TEST_F(BoundFields, AnInstanceDescribeDoesNotDeclareIsAnError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DashboardScript& d = dashboard();
    // The driver's instance is empty here as well, yet the complaint must be about the missing
    // declaration and not the usual "is not bound", because the dashboard never declared that
    // instance.
    EXPECT_DEBUG_DEATH(
        {
            EXPECT_EQ(d.linked(&DriverScript::instance), nullptr);
            EXPECT_EQ(logs, std::vector<std::string>{
                                "error: Dashboard reaches an instance of Driver that its describe() does not declare"});
        },
        "Dashboard reaches an instance of Driver that its describe\\(\\) does not declare");
}

}  // namespace
}  // namespace bw::test
