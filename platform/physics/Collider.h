#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/physics/CollisionOwner.h"
#include "platform/physics/Pose.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btTriangleMesh;

namespace bw {

class PhysicsWorld;
class RigidBody;

/// The shape a collider has.
enum class ColliderShape { box, sphere, capsule, mesh, height_field };

/// A collision shape on an object. Under a rigid body (on its object or a descendant) it is a part of
/// the nearest such body; with none it is static. A trigger blocks nothing and reports overlaps with the
/// colliders of rigid bodies instead; it is a collision object of its own with no contact response, in a
/// sensor group that no wheel ray sees, following its object. It takes part while enabled and on an active object. Sizes are in
/// metres in the object's space and ignore the object's scale. Starts as a 1 m box.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// The shape last set; a refused setting leaves it as it was.
    ColliderShape shape() const { return kind_; }
    /// A box of full `size` around `centre`. Each size is refused unless finite and not negative.
    void set_box(glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f));
    /// A sphere of `radius` around `centre`.
    void set_sphere(float radius, glm::vec3 centre = glm::vec3(0.0f));
    /// A capsule along the object's Y axis; `height` is end to end, caps included.
    void set_capsule(float radius, float height, glm::vec3 centre = glm::vec3(0.0f));
    /// A triangle list, three vertices a triangle, in the object's space. Static only: a mesh under a rigid
    /// body takes no part. Refused when empty, not a multiple of three, or not finite.
    void set_mesh(const std::vector<glm::vec3>& triangles);
    /// Ground on a regular grid centred on the object in X and Z: `heights` in metres (object Y),
    /// `columns` points a row along +X, rows along +Z, `spacing` metres apart. Each grid square is two
    /// triangles split from its (+X, -Z) corner to its (-X, +Z) one. Static only, as a mesh is.
    /// Refused unless there are two columns and two rows at least, one finite height for each point
    /// and a finite spacing above 0. Its `centre` is the middle of its bounds.
    void set_height_field(const std::vector<float>& heights, int columns, int rows, float spacing);
    /// Metres, as last set: a box's full size, the centre of any shape, a sphere's or capsule's radius,
    /// a capsule's height end to end.
    glm::vec3 size() const { return size_; }
    glm::vec3 centre() const { return centre_; }
    float radius() const { return radius_; }
    float height() const { return height_; }

    bool is_trigger() const { return trigger_; }
    /// Switching either way starts the collider's overlaps and contacts afresh.
    void set_trigger(bool trigger);

    /// The rigid body this collider is a part of, or that a trigger rides on; nullptr when static.
    RigidBody* attached_body() const;
    /// Whether this collider stands for something tagged `tag`: its own object, or the object of the
    /// body it is a part of, since a vehicle's colliders may sit on untagged children.
    bool belongs_to(std::string_view tag) const;
    /// Enabled, on an active object, and not being destroyed.
    bool takes_part() const;

protected:
    void on_attached() override;
    void on_hierarchy_active(bool active) override;
    void on_enabled_changed() override;
    void on_detached() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    /// Brings the collider into `world` (alone, or as a part of its body) to match whether it takes part.
    void refresh(PhysicsWorld& world);
    void refresh();
    void join(PhysicsWorld& world);
    void reshape(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btTriangleMesh> mesh,
                 std::vector<float> heights = {});
    bool accept(glm::vec3 size, glm::vec3 centre);
    Pose centre_pose() const { return {centre_, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}; }
    btCollisionShape& bullet_shape() { return *shape_; }
    btCollisionObject& bullet_object() { return *object_; }
    /// Places a standalone collider where its object now is (called by the world before each step).
    void push_pose();
    void place_at_object();

    ColliderShape kind_ = ColliderShape::box;
    glm::vec3 size_{1.0f};
    glm::vec3 centre_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool trigger_ = false;
    CollisionOwner owner_;
    std::unique_ptr<btTriangleMesh> mesh_;
    std::vector<float> heights_;  ///< a height field's grid, which its Bullet shape reads in place
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  ///< used when static or a trigger
    PhysicsWorld* world_ = nullptr;              ///< the world holding `object_`; that world clears it when it goes
    Pose synced_;
    std::uint64_t synced_version_ = ~std::uint64_t{0};  ///< the object's pose version at `synced_`
    bool attached_ = false;
    bool detached_ = false;
    bool pose_refused_ = false;
};

}  // namespace bw
