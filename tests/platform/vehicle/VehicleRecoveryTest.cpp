/*
 * Checks that the recovery search and its yes-or-no form agree: for each bus position and set of
 * lanes, spot() must hold a value exactly when has_spot() is true, and both must match the table.
 * One bus and one VehicleRecovery serve all the cases, so each round overwrites the position and
 * the lanes before asking.
 */
#include "VehicleScene.h"

#include "platform/vehicle/VehicleRecovery.h"

#include <limits>

namespace bw::test {
namespace {

using VehicleRecoveryTest = VehicleScene;

TEST_F(VehicleRecoveryTest, TellsWhetherASpotIsThereAsTheSearchWouldFindIt) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        glm::vec3 bus_at;
        std::vector<RecoveryLane> lanes;
        bool found;
    };
    // A lane of no length gives no spot but does not stop a usable one after it, whereas a lane
    // that is not finite spoils the whole list, even behind a good lane. At 3.0e38 the two ends
    // are finite, but their difference, 6.0e38, overflows a float.
    const Case cases[] = {
        {"a lane behind", {0, ride_height, 0}, {{{2, 0, -50}, {2, 0, 50}}}, true},
        {"only a lane ahead", {0, ride_height, 0}, {{{2, 0, 40}, {2, 0, 90}}}, true},
        {"no lane", {0, ride_height, 0}, {}, false},
        {"lanes of no length", {0, ride_height, 0}, {{{2, 0, 5}, {2, 0, 5}}, {{9, 0, 1}, {9, 0, 1}}}, false},
        {"a lane of no length, then one", {0, ride_height, 0}, {{{2, 0, 5}, {2, 0, 5}}, {{2, 0, -9}, {2, 0, 9}}}, true},
        {"a lane far beyond the world", {0, ride_height, 0}, {{{2.0e7f, 0, -50}, {2.0e7f, 0, 50}}}, true},
        {"a lane beyond any float's reach", {0, ride_height, 0}, {{{3.0e38f, 0, -3.0e38f}, {-3.0e38f, 0, 3.0e38f}}}, false},
        {"a good lane, then one not finite", {0, ride_height, 0}, {{{2, 0, -50}, {2, 0, 50}}, {{nan, 0, 0}, {1, 0, 1}}}, false},
        {"the bus far beyond the world", {3.0e6f, ride_height, 0}, {{{2, 0, -50}, {2, 0, 50}}}, true},
    };
    VehicleController& vehicle = bus();
    VehicleRecovery& recovery = engine.create("Recovery").add<VehicleRecovery>();
    recovery.vehicles.emplace_back(vehicle);
    for (const Case& c : cases) {
        vehicle.object().set_position(c.bus_at);
        recovery.lanes = c.lanes;
        EXPECT_EQ(recovery.spot().has_value(), c.found) << c.what;
        EXPECT_EQ(recovery.has_spot(), c.found) << c.what;
    }
}

}  // namespace
}  // namespace bw::test
