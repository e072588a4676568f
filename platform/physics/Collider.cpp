/*
 * Keeps one Bullet shape and collision object in step with a scene object. The set_ methods check
 * their input, build a shape and pass it to reshape(), which swaps it in and calls refresh().
 * Changes of activity, enabling, trigger state and attachment lead to refresh() as well; it takes
 * the collider out of the world and decides afresh whether it joins as a static object, is left to
 * the rigid body above it, or stays out. push_pose() then follows the object's movement. Refused
 * input is logged and leaves the earlier shape in place.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Refusal.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace bw {

namespace {
std::unique_ptr<btCollisionShape> make_box(glm::vec3 size) {
    const glm::vec3 half = size * 0.5f;
    auto box = std::make_unique<btBoxShape>(to_bt(half));
    // Bullet's margin sits inside the box; a thin box (a flat trigger) needs a thinner one.
    box->setMargin(std::min({box->getMargin(), half.x, half.y, half.z}));
    return box;
}

std::unique_ptr<btTriangleMesh> make_mesh(const std::vector<glm::vec3>& triangles) {
    auto mesh = std::make_unique<btTriangleMesh>();
    // Comparing i + 2 avoids subtracting from an unsigned size, which would wrap on an empty list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        mesh->addTriangle(to_bt(triangles[i]), to_bt(triangles[i + 1]), to_bt(triangles[i + 2]));
    }
    return mesh;
}
}  // namespace

// Starts as a box so that the collision object has a shape before any set_ call. Bullet keeps the
// address of owner_, so the collider must stay where it was built.
Collider::Collider() : shape_(make_box(size_)), object_(std::make_unique<btCollisionObject>()) {
    owner_.collider = this;
    object_->setUserPointer(&owner_);
    object_->setCollisionShape(shape_.get());
}

Collider::~Collider() = default;

void Collider::set_box(glm::vec3 size, glm::vec3 centre) {
    if (!accept(size, centre)) return;
    kind_ = ColliderShape::box;
    size_ = size;
    centre_ = centre;
    reshape(make_box(size), nullptr);
}

void Collider::set_sphere(float radius, glm::vec3 centre) {
    if (!accept(glm::vec3(radius), centre)) return;
    kind_ = ColliderShape::sphere;
    radius_ = radius;
    centre_ = centre;
    reshape(std::make_unique<btSphereShape>(radius), nullptr);
}

void Collider::set_capsule(float radius, float height, glm::vec3 centre) {
    if (!accept(glm::vec3(radius, height, radius), centre)) return;
    kind_ = ColliderShape::capsule;
    radius_ = radius;
    height_ = height;
    centre_ = centre;
    // The height given includes both round ends, while Bullet wants the straight part between
    // them: height 2 with radius 0.4 gives 1.2. A height below the diameter gives 0, which is a
    // sphere.
    reshape(std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f)), nullptr);
}

void Collider::set_mesh(const std::vector<glm::vec3>& triangles) {
    const bool finite = std::all_of(triangles.begin(), triangles.end(), [](glm::vec3 v) { return is_finite(v); });
    if (triangles.empty() || triangles.size() % 3 != 0 || !finite) {
        log_refusal(object(), "a mesh that is not a finite list of whole triangles");
        return;
    }
    kind_ = ColliderShape::mesh;
    auto mesh = make_mesh(triangles);
    // The shape reads its triangles from the mesh without copying them, so both go to reshape()
    // and are kept together.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    reshape(std::move(shape), std::move(mesh));
}

void Collider::set_height_field(const std::vector<float>& heights, int columns, int rows, float spacing) {
    const bool sized = columns >= 2 && rows >= 2 &&
                       heights.size() == static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    const bool finite = std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
    if (!sized || !finite || !std::isfinite(spacing) || spacing <= 0.0f) {
        log_refusal(object(), "a height field without a finite height for each point of a grid of 2 x 2 or more "
                              "points, a finite spacing above 0 apart");
        return;
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // Bullet's field is centred on its bounds: heights from the object's Y need the middle added back.
    const float middle = (*low + *high) / 2.0f;
    // Bullet reads the heights through a pointer, so the collider needs a copy that outlives the
    // caller's vector.
    std::vector<float> grid = heights;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, grid.data(), *low, *high, 1, false);
    shape->setLocalScaling(btVector3(spacing, 1.0f, spacing));
    // Wheel rays cross the field every step: the accelerator keeps each to the squares it passes.
    shape->buildAccelerator();
    kind_ = ColliderShape::height_field;
    // Points on an edge number one more than the gaps between them: 5 columns spaced 2 apart span
    // 8.
    size_ = {spacing * static_cast<float>(columns - 1), *high - *low, spacing * static_cast<float>(rows - 1)};
    centre_ = {0.0f, middle, 0.0f};
    reshape(std::move(shape), nullptr, std::move(grid));
}

void Collider::set_trigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    // A collider that turns into a trigger (or back) starts its overlaps afresh.
    if (attached_) engine().physics().forget_contacts(*this);
    refresh();
}

bool Collider::belongs_to(std::string_view tag) const {
    if (object().compare_tag(tag)) return true;
    const RigidBody* body = attached_body();
    return body != nullptr && body->object().compare_tag(tag);
}

// Climbs from the collider's own object, so the nearest body wins. A body already being detached
// is passed over, and the search goes on above it.
RigidBody* Collider::attached_body() const {
    for (const Object* at = &object(); at != nullptr; at = at->parent()) {
        RigidBody* body = at->get<RigidBody>();
        if (body != nullptr && !body->detached_) return body;
    }
    return nullptr;
}

bool Collider::takes_part() const { return attached_ && !detached_ && enabled() && object().active_in_hierarchy(); }

void Collider::on_attached() {
    attached_ = true;
    refresh();
}

void Collider::on_hierarchy_active(bool) { refresh(); }

void Collider::on_enabled_changed() { refresh(); }

void Collider::on_detached() {
    // attached_ stays set, so refresh() still runs and takes the collider out of the world.
    detached_ = true;
    refresh();
}

void Collider::refresh() {
    // Before attachment the set_ methods only store the shape; on_attached() brings it into the
    // world.
    if (attached_) refresh(engine().physics());
}

void Collider::refresh(PhysicsWorld& world) {
    // Leaving first lets every case below start from a collider that is out of the world, whatever
    // it was before.
    if (world_ != nullptr) world_->remove_collider(*this);
    object_->setCollisionShape(shape_.get());
    RigidBody* body = attached_body();
    owner_.body = body;
    if (!takes_part()) {
        world.forget_contacts(*this);
    } else if (trigger_ || body == nullptr) {
        join(world);
    } else if (kind_ == ColliderShape::mesh || kind_ == ColliderShape::height_field) {
        engine().log("physics: the " + std::string(kind_ == ColliderShape::mesh ? "mesh" : "height field") +
                     " collider of " + object().path() + " is under a rigid body and takes no part");
    }
    // A trigger matters to the body only while the body still holds it as a part, as when a solid
    // collider has just become a trigger.
    if (body != nullptr && (!trigger_ || body->has_part(*this))) body->refresh(world);
}

void Collider::join(PhysicsWorld& world) {
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds overlaps with such an object but does not push anything apart.
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object_->setCollisionFlags(flags);
    // Asleep for good: Bullet leaves a static object's bounds alone, and the world refreshes them when
    // the object moves.
    object_->forceActivationState(ISLAND_SLEEPING);
    // Placed before it is added, so that the world takes it in where the object stands.
    place_at_object();
    world.add_collider(*this, trigger_ ? collision_group::sensor : collision_group::fixed,
                       trigger_ ? collision_group::sensor_mask : collision_group::fixed_mask);
}

void Collider::reshape(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btTriangleMesh> mesh,
                       std::vector<float> heights) {
    // The old shape stays alive until the world and the body have let go of it.
    if (world_ != nullptr) world_->remove_collider(*this);
    std::unique_ptr<btCollisionShape> old_shape = std::exchange(shape_, std::move(shape));
    std::unique_ptr<btTriangleMesh> old_mesh = std::exchange(mesh_, std::move(mesh));
    // A vector's storage moves with it, so the new shape still reads the grid it was given.
    std::vector<float> old_heights = std::exchange(heights_, std::move(heights));
    // refresh() does nothing before attachment, so without this line the object would keep
    // pointing at the old shape, which is freed on return.
    object_->setCollisionShape(shape_.get());
    refresh();
}

bool Collider::accept(glm::vec3 size, glm::vec3 centre) {
    // Zero is allowed, so a box may be completely flat.
    if (is_finite(size) && is_finite(centre) && size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f) return true;
    log_refusal(object(), "a collider size or centre that is negative or not finite");
    return false;
}

void Collider::push_pose() {
    // Most colliders (buildings, trees, fences) never move: their pose is not worked out again.
    if (object().pose_version() == synced_version_) return;
    // The version can move on while the world pose stays equal to the one last placed; then only
    // the version is noted.
    if (world_pose(object()) != synced_) place_at_object();
    synced_version_ = object().pose_version();
}

void Collider::place_at_object() {
    synced_version_ = object().pose_version();
    const Pose pose = world_pose(object());
    if (!is_finite(pose)) {
        // Logs only the first of a run of bad poses, and the collision object keeps its last good
        // transform. A finite pose clears the flag, so a later run is logged again.
        if (!std::exchange(pose_refused_, true)) log_refusal(object(), "a non-finite position or rotation");
        return;
    }
    pose_refused_ = false;
    object_->setWorldTransform(to_bt(compose(pose, centre_pose())));
    // Kept without the centre offset, because push_pose() compares it with the object's own pose.
    synced_ = pose;
    if (world_ != nullptr) world_->refresh_bounds(*object_);
}

}  // namespace bw
