#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace bw {

class Path;
class VehicleController;

/// A straight stretch of road that a vehicle may be put back on, driven from `from` to `to`.
struct RecoveryLane {
    glm::vec3 from{0.0f};  ///< on the road's surface, world m
    glm::vec3 to{0.0f};    ///< on the road's surface, world m
};

/// Where a recovered vehicle is put: on a lane's surface, facing along it.
struct RecoverySpot {
    glm::vec3 point{0.0f};          ///< on the road's surface, world m
    glm::vec3 direction{0, 0, 1};  ///< the lane's way, flat and of unit length
};

/// Gets a vehicle out of trouble. The vehicle is in trouble while its body is free (not held) and it
/// lies on its side or roof, or its engine pushes while it stands still; after `trouble_seconds` of
/// trouble without a break the reset button shows, and stays until the vehicle is upright and
/// moving again. Pressing it puts the vehicle upright at rest on the nearest lane point behind it
/// (see `spot`). A vehicle that has fallen below `lowest_y` is put back at once, with no button.
class VehicleRecovery : public Script<VehicleRecovery> {
public:
    static constexpr const char* script_name = "VehicleRecovery";
    static void describe(ScriptBuilder<VehicleRecovery>& s);

    /// The vehicles watched: the first one active in the hierarchy is the one recovered.
    std::vector<Ref<VehicleController>> vehicles;
    /// The reset button's object, shown and hidden here; may be unbound.
    ObjectRef button;
    /// The roads, as lanes one way each (a two-way road gives two).
    std::vector<RecoveryLane> lanes;
    /// Routes whose waypoints (in order) are lanes too, used instead of `lanes` while a route's
    /// object is active in the hierarchy: the first such route wins.
    std::vector<Ref<Path>> routes;
    float ride_height = 1.25f;        ///< m above the road of a vehicle's origin standing on its wheels
    double trouble_seconds = 3.0;     ///< s of game time in trouble before the button shows
    float lowest_y = -5.0f;           ///< m; below this the vehicle is put back at once
    float tipped_up = 0.5f;           ///< cosine of the tilt from upright beyond which a vehicle is tipped over
    float standstill_kmh = 2.0f;      ///< slower than this the vehicle stands still
    /// m the spot lies behind the vehicle's origin at least, along its heading, so that a vehicle
    /// stuck nose first against something is put back clear of it.
    float setback = 6.0f;
    /// m a lane that turns 60 degrees or more from the vehicle's heading counts as farther than it is,
    /// so that a vehicle goes back onto its own side of its road rather than the other way round.
    float wrong_way_penalty = 10.0f;

    /// The vehicle being watched, or nullptr.
    VehicleController* watched() const;
    /// Where the watched vehicle would be put now: the lane point nearest to it (flat, with
    /// `wrong_way_penalty`) that lies `setback` or more behind it along its heading, or when no lane
    /// has such a point, the nearest lane point of all. None without a vehicle or a lane.
    std::optional<RecoverySpot> spot() const;
    /// Whether `spot` would find one, without its search in most worlds: the button asks every step
    /// while the vehicle is in trouble.
    bool has_spot() const;

    /// The reset button's handler: puts the watched vehicle back (see `spot`).
    void OnResetButton();

    void fixed_update() override;

private:
    /// The lanes that count now: the active route's, or the roads.
    std::vector<RecoveryLane> current_lanes() const;
    void recover(VehicleController& vehicle);
    void show_button(bool shown);

    double trouble_time_ = 0.0;  ///< s of game time in trouble without a break
};

}  // namespace bw
