/*
 * Composes models into lists of parts and examines the lists, with nothing drawn. The fixture
 * builds an object with a Visual, hands it to the ModelLibrary together with the time, door, light
 * or fire state a test chooses, and keeps the library's answer on whether it knew the name.
 * Animation is tested by composing the same model under two states and comparing the parts.
 */
#include "app/render/ModelLibrary.h"

#include "platform/core/Engine.h"
#include "platform/render/Visual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace bw {
namespace {

class Models : public ::testing::Test {
protected:
    // Only the state in overrides is used; its object and visual are ignored, and a new object
    // with the given model and size takes their place.
    std::vector<Part> compose(const std::string& model, glm::vec3 size, const ModelInput& overrides) {
        Object& object = engine_.create(model);
        Visual& visual = object.add<Visual>();
        visual.model = model;
        visual.size = size;
        visual.colour = {0.9f, 0.6f, 0.1f, 1.0f};
        ModelInput input{object, visual};
        // The fields are copied one by one, so a state field that is not listed here would keep
        // its default whatever the test sets.
        input.time = overrides.time;
        input.door_open = overrides.door_open;
        input.walking = overrides.walking;
        input.light = overrides.light;
        input.fire = overrides.fire;
        input.fire_age = overrides.fire_age;
        std::vector<Part> parts;
        // The sink writes into parts, which is complete only after compose. The identity matrix
        // keeps the positions relative to the object itself.
        PartSink sink(parts, glm::mat4(1.0f), 0.3f);
        known_ = library_.compose(input, sink);
        return parts;
    }

    Engine engine_;
    ModelLibrary library_;
    // Overwritten by each call of compose, so it speaks for the latest one only.
    bool known_ = false;
    // ModelInput needs an object and a visual to refer to, and these fill the places. They must be
    // declared after engine_, since members are built in order and the engine creates them.
    Object& scratch_ = engine_.create("scratch");
    Visual& scratch_visual_ = scratch_.add<Visual>();
};

// Compares exactly, without tolerance, so equal states must give identical numbers. Only placement
// and colour count, not mesh or material.
bool same_parts(const std::vector<Part>& a, const std::vector<Part>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].model != b[i].model || a[i].colour != b[i].colour) return false;
    }
    return true;
}

TEST_F(Models, EveryNamedModelIsComposedAndStaysNearItsBox) {
    const char* names[] = {"bus",    "traffic_car", "wheel",    "door",      "bus_door", "door_light", "roof_rack",
                           "passenger", "ground",   "road",     "building",  "tree",     "fence",      "traffic_light",
                           "tunnel", "stop_zone",   "drop_zone", "arrow",    "refuel",   "mine",       "coin",
                           "gift",   "finish",      "cone",     "barrier",  "hills",      "cloud",      "turntable",
                           "fire",   "blast",       "smoke"};
    const glm::vec3 size{3.0f, 3.0f, 10.0f};
    for (const char* name : names) {
        const std::vector<Part> parts = compose(name, size, {scratch_, scratch_visual_});
        EXPECT_TRUE(known_) << name;
        ASSERT_FALSE(parts.empty()) << name;
        for (const Part& part : parts) {
            // The fourth column of a matrix is its translation, so this is where the part sits.
            const glm::vec3 centre(part.model[3]);
            // Half the box's diagonal is about 5.4, which with the margin allows 9.4 from the
            // object's origin.
            EXPECT_LT(glm::length(centre), glm::length(size) * 0.5f + 4.0f) << name;
            EXPECT_TRUE(std::isfinite(part.model[0][0]) && std::isfinite(centre.x)) << name;
        }
    }
}

TEST_F(Models, AnUnknownNameDrawsItsPrimitiveInItsColour) {
    const std::vector<Part> parts = compose("hovercraft", {2, 1, 4}, {scratch_, scratch_visual_});
    EXPECT_FALSE(known_);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].mesh, MeshId::box);
    EXPECT_EQ(parts[0].colour, glm::vec4(0.9f, 0.6f, 0.1f, 1.0f));
    // The third column's length is the scale along z, which must equal the 4 of the size asked
    // for.
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(parts[0].model[2])), 4.0f);
}

TEST_F(Models, TheDoorOpensWithItsFlagAndLegsMoveWhileWalking) {
    // The last two values are the time and how far the door is open. The time is the same on both
    // sides, so a difference can only come from the door.
    EXPECT_FALSE(same_parts(compose("bus", {2.5f, 3.1f, 11.0f}, {scratch_, scratch_visual_, 0.0, 0.0f}),
                            compose("bus", {2.5f, 3.1f, 11.0f}, {scratch_, scratch_visual_, 0.0, 1.0f})));
    EXPECT_FALSE(same_parts(compose("bus_door", {0.05f, 2.4f, 1.1f}, {scratch_, scratch_visual_, 0.0, 0.0f}),
                            compose("bus_door", {0.05f, 2.4f, 1.1f}, {scratch_, scratch_visual_, 0.0, 1.0f})));
    ModelInput walking{scratch_, scratch_visual_, 0.1};
    walking.walking = true;
    // The copy keeps the walking flag and differs in time alone; the standing pair further down
    // uses the same two times without the flag.
    ModelInput later = walking;
    later.time = 0.3;
    EXPECT_FALSE(same_parts(compose("passenger", {0.5f, 1.8f, 0.3f}, walking), compose("passenger", {0.5f, 1.8f, 0.3f}, later)));
    ModelInput standing{scratch_, scratch_visual_, 0.1};
    ModelInput standing_later{scratch_, scratch_visual_, 0.3};
    EXPECT_TRUE(same_parts(compose("passenger", {0.5f, 1.8f, 0.3f}, standing),
                           compose("passenger", {0.5f, 1.8f, 0.3f}, standing_later)));
}

TEST_F(Models, ATrafficLightLightsTheLampOfItsPhase) {
    // Collects the colours of the glowing parts, which are the lamps that are lit. Without a phase
    // there must be none.
    const auto glowing = [&](std::optional<LightPhase> phase) {
        ModelInput input{scratch_, scratch_visual_};
        input.light = phase;
        std::vector<glm::vec4> lit;
        for (const Part& part : compose("traffic_light", {0.5f, 4.0f, 0.5f}, input)) {
            if (part.material == Material::glow) lit.push_back(part.colour);
        }
        return lit;
    };
    // The count is asserted first because the next line reads element 0.
    ASSERT_EQ(glowing(LightPhase::red).size(), 1u);
    // Comparing channels asks only for a reddish lamp and leaves its exact shade free.
    EXPECT_GT(glowing(LightPhase::red)[0].r, glowing(LightPhase::red)[0].g);
    ASSERT_EQ(glowing(LightPhase::green).size(), 1u);
    EXPECT_GT(glowing(LightPhase::green)[0].g, glowing(LightPhase::green)[0].r);
    EXPECT_TRUE(glowing(std::nullopt).empty());
}

TEST_F(Models, AFireSmouldersBeforeItBurnsAndGrowsFromWhenItWasLit) {
    // An empty stage stands for a fire that nobody runs, which is expected to look like a
    // smouldering one.
    const auto compose_fire = [&](std::optional<FireState::Stage> stage, double age) {
        ModelInput input{scratch_, scratch_visual_};
        input.fire = stage;
        input.fire_age = age;
        return compose("fire", {2.4f, 3.2f, 2.4f}, input);
    };
    // Flames are the parts that glow; smoke is drawn in another material and is not counted.
    const auto flames = [](const std::vector<Part>& parts) {
        return std::count_if(parts.begin(), parts.end(), [](const Part& p) { return p.material == Material::glow; });
    };
    const auto tallest_flame = [](const std::vector<Part>& parts) {
        float tallest = 0.0f;
        for (const Part& part : parts) {
            // The second column's length is the part's scale along its own y axis, which is the
            // flame's height.
            if (part.material == Material::glow) tallest = std::max(tallest, glm::length(glm::vec3(part.model[1])));
        }
        return tallest;
    };
    const std::vector<Part> smouldering = compose_fire(FireState::Stage::smouldering, 2.0);
    EXPECT_TRUE(known_);
    EXPECT_EQ(flames(smouldering), 0) << "smoke only";
    // Rules out that no flames were counted merely because nothing was composed.
    EXPECT_FALSE(smouldering.empty());
    EXPECT_EQ(flames(compose_fire(std::nullopt, 0.0)), 0) << "a fire nobody runs smoulders";
    const std::vector<Part> lit = compose_fire(FireState::Stage::burning, 0.0);
    const std::vector<Part> blazing = compose_fire(FireState::Stage::burning, 3.0);
    EXPECT_GT(flames(lit), 0);
    // Both fires are in the same stage, so the growth comes from the age alone, 0 against 3.
    EXPECT_GT(tallest_flame(blazing), tallest_flame(lit) * 1.5f) << "the flames grow once lit";
    // Holds for each part of the burning fire, whether it glows or not.
    for (const Part& part : blazing) EXPECT_FALSE(part.casts_shadow);
    // Held at one age (a paused game), the fire is drawn the same every frame.
    EXPECT_TRUE(same_parts(compose_fire(FireState::Stage::burning, 1.25), compose_fire(FireState::Stage::burning, 1.25)));
}

}  // namespace
}  // namespace bw
