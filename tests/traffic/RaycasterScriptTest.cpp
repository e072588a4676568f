/*
 * Checks how a RaycasterScript turns the tag its ray meets into the active flags of a panel and
 * three lamps. The table test puts panel and lamps into a known state, stands an optional tagged
 * collider ahead of the probe, runs two frames and compares the flags. A second test puts a nearer
 * trigger on the ray-ignoring layer and expects the ray to reach the light behind it.
 */
#include "TrafficScene.h"

#include "traffic/RaycasterScript.h"

namespace busway::test {
namespace {

// Holds the objects' own active flags, not whether they can be seen: a lamp may be true here while
// its panel is hidden.
struct Lamps {
    bool panel, red, yellow, green;
    friend bool operator==(const Lamps&, const Lamps&) = default;
};

void PrintTo(const Lamps& l, std::ostream* out) {
    *out << "panel " << l.panel << " red " << l.red << " yellow " << l.yellow << " green " << l.green;
}

struct Seen {
    const char* name;
    const char* tag;    // of the collider's object ahead; nullptr for open road
    bool under_untagged_post;
    Lamps before, after;
};

void PrintTo(const Seen& row, std::ostream* out) { *out << row.name; }

class IndicatorTest : public TrafficScene, public ::testing::WithParamInterface<Seen> {};

TEST_P(IndicatorTest, TheLampsFollowTheTagAhead) {
    const Seen& row = GetParam();
    bw::Object& panel = engine.create("LightPanel");
    bw::Object& red = engine.create("Red", &panel);
    bw::Object& yellow = engine.create("Yellow", &panel);
    bw::Object& green = engine.create("Green", &panel);
    panel.set_active(row.before.panel);
    red.set_active(row.before.red);
    yellow.set_active(row.before.yellow);
    green.set_active(row.before.green);

    bw::Object& probe = engine.create("Probe");
    probe.set_position({0, 4.8f, 0});
    // The ray of 40 m reaches the post, whose box is 0.4 deep and centred at z = 30, so its near
    // face is at 29.8.
    RaycasterScript& indicator = probe.add_with<RaycasterScript>([](RaycasterScript& r) { r.raycastlength = 40.0f; });
    bind_field(indicator, "lightpanel", panel);
    bind_field(indicator, "red", red);
    bind_field(indicator, "yellow", yellow);
    bind_field(indicator, "green", green);
    if (row.tag != nullptr) {
        bw::Object& post = engine.create("Post");
        post.set_position({0, 4.8f, 30});
        // In the nested case the tag and the collider sit on the child while the post stays
        // untagged, so the row fails if the tag is read from the parent.
        bw::Object& shown = row.under_untagged_post ? engine.create("Phase", &post) : post;
        shown.set_tag(row.tag);
        shown.add_with<bw::Collider>([](bw::Collider& c) {
            c.set_box({6.0f, 0.8f, 0.4f});
            c.set_trigger(true);
        });
    }
    frames(2);
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((Lamps{panel.active_self(), red.active_self(), yellow.active_self(), green.active_self()}), row.after);
}

constexpr Lamps dark_hidden{false, false, false, false};
constexpr Lamps red_shown{true, true, false, false};
constexpr Lamps green_shown{true, false, false, true};

// A phase tag shows the panel with its one lamp, and an untagged object hides everything. Traffic
// puts the lamps out but leaves the panel as it was, while open road hides the panel and leaves
// the lamps alone.
INSTANTIATE_TEST_SUITE_P(
    Table, IndicatorTest,
    ::testing::Values(Seen{"Red", "red", false, dark_hidden, red_shown},
                      Seen{"Yellow", "yellow", false, green_shown, {true, false, true, false}},
                      Seen{"Green", "green", false, red_shown, green_shown},
                      Seen{"PhaseUnderAnUntaggedPost", "red", true, dark_hidden, red_shown},
                      Seen{"Untagged", "Untagged", false, red_shown, dark_hidden},
                      Seen{"TrafficKeepsThePanelShown", "Traffic", false, red_shown, {true, false, false, false}},
                      Seen{"TrafficKeepsThePanelHidden", "Traffic", false, {false, true, false, false}, dark_hidden},
                      Seen{"OpenRoadKeepsTheLamps", nullptr, false, green_shown, {false, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficScene, TheIndicatorLooksThroughTriggersOnTheRayIgnoringLayer) {
    bw::Object& panel = engine.create("LightPanel");
    bw::Object& zone = engine.create("Zone");
    zone.set_tag("Bus_Stop");
    // The zone spans z = 8 to 12, in front of the light at 30, and both are triggers. The layer is
    // what must let the ray through; without it the zone would be hit first.
    zone.set_layer(bw::ignore_raycast_layer);
    zone.set_position({0, 4.8f, 10});
    zone.add_with<bw::Collider>([](bw::Collider& c) {
        c.set_box({10.0f, 10.0f, 4.0f});
        c.set_trigger(true);
    });
    bw::Object& light = engine.create("Light");
    light.set_tag("red");
    light.set_position({0, 4.8f, 30});
    light.add_with<bw::Collider>([](bw::Collider& c) { c.set_trigger(true); });
    bw::Object& lamp = engine.create("Red", &panel);
    lamp.set_active(false);
    bw::Object& probe = engine.create("Probe");
    probe.set_position({0, 4.8f, 0});
    RaycasterScript& indicator = probe.add_with<RaycasterScript>([](RaycasterScript& r) { r.raycastlength = 40.0f; });
    // Yellow and green stay unbound here, and the red lamp must still light.
    bind_field(indicator, "lightpanel", panel);
    bind_field(indicator, "red", lamp);
    frames(2);
    EXPECT_TRUE(lamp.active_self());
    EXPECT_EQ(indicator.hit.object.get(), &light);
}

}  // namespace
}  // namespace busway::test
