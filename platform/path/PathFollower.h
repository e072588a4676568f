#pragma once

#include "platform/core/Behaviour.h"
#include "platform/path/Path.h"

#include <glm/glm.hpp>

#include <vector>

namespace bw {

/// Walks its object along a path's waypoints at a steady speed, facing the way it goes. It takes the
/// path's waypoints where they stand when it first becomes active and enabled after `set_path`, walks
/// from where the object is to the first waypoint and on to the last, and stops there. Starts disabled
/// in scenes that enable it when the walk should begin. The figure's WalkState says whether it walks:
/// the follower gives the figure one on the first step of its first walk, sets it while it moves the
/// figure and clears it once the figure arrives or the follower is switched off.
class PathFollower : public Script<PathFollower> {
public:
    static constexpr const char* script_name = "PathFollower";
    static void describe(ScriptBuilder<PathFollower>& s);

    float speed = 1.4f;  ///< m/s, a walking pace

    /// The path to walk; the walk starts at the next activation (now, if already active and enabled).
    void set_path(Path& path);
    const Ref<Path>& path() const { return path_; }
    /// True from the start of a walk until its last waypoint is reached.
    bool walking() const { return walking_; }
    /// True once the last waypoint has been reached.
    bool arrived() const { return arrived_; }

    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void begin();
    /// Writes `walking` into the figure's WalkState, adding one if `walking` and it has none.
    void show_walking(bool walking);

    Ref<Path> path_;
    std::vector<glm::vec3> route_;
    std::size_t next_ = 0;
    bool pending_ = false;
    bool walking_ = false;
    bool arrived_ = false;
};

}  // namespace bw
