/*
 * Checks the geometric rules that drawing relies on, using plain numbers and no graphics device.
 * The mesh tests look at the winding and size of the built meshes; the others send known points
 * and spheres through camera matrices to see what is kept and which way round it appears.
 */
#include "app/render/Frustum.h"
#include "app/render/ModelLibrary.h"
#include "app/render/ViewPoint.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace bw {
namespace {

// The cross product of two edges points to the side from which the corners run anticlockwise. It
// is not scaled to length 1: its length is twice the triangle's area.
glm::vec3 face_normal(const MeshData& mesh, std::size_t first) {
    const glm::vec3 a = mesh.vertices[mesh.indices[first]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[first + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[first + 2]].position;
    return glm::cross(b - a, c - a);
}

// Back faces are culled: a triangle wound against its normals would vanish or light from behind.
TEST(Meshes, EveryTriangleIsWoundTheWayItsNormalsPoint) {
    const auto meshes = ModelLibrary::build_meshes();
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const MeshData& mesh = meshes[m];
        ASSERT_FALSE(mesh.indices.empty()) << "mesh " << m;
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Bounds are asserted first, because the loop below uses the indices to reach into
        // vertices.
        for (const std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size()) << "mesh " << m;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 winding = face_normal(mesh, i);
            // A triangle without area has no direction to compare.
            if (glm::length(winding) < 1e-7f) continue;
            // Only the sign of the dot product counts, so the sum of the three normals serves as
            // well as their average.
            const glm::vec3 stored = mesh.vertices[mesh.indices[i]].normal + mesh.vertices[mesh.indices[i + 1]].normal +
                                     mesh.vertices[mesh.indices[i + 2]].normal;
            EXPECT_GT(glm::dot(winding, stored), 0.0f) << "mesh " << m << " triangle " << i / 3;
        }
    }
}

TEST(Meshes, UnitPrimitivesFitTheUnitBox) {
    const auto meshes = ModelLibrary::build_meshes();
    for (const MeshId id : {MeshId::box, MeshId::cylinder, MeshId::sphere, MeshId::cone}) {
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 lo(1e9f);
        glm::vec3 hi(-1e9f);
        for (const Vertex& v : meshes[static_cast<std::size_t>(id)].vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // Centred on the origin with sides of 1, a primitive scaled by a size fills exactly
            // that size.
            EXPECT_NEAR(lo[axis], -0.5f, 1e-4f) << static_cast<int>(id);
            EXPECT_NEAR(hi[axis], 0.5f, 1e-4f) << static_cast<int>(id);
        }
    }
}

TEST(Frustum, KeepsWhatTheCameraCanSee) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const Frustum frustum(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.5f, 100.0f) * view);
    EXPECT_TRUE(frustum.sees_sphere({0, 0, 10}, 1.0f));
    EXPECT_FALSE(frustum.sees_sphere({0, 0, -10}, 1.0f));
    EXPECT_FALSE(frustum.sees_sphere({0, 0, 150}, 1.0f));
    // The centre is past the far plane at 100, but a radius of 2 reaches back to 99.
    EXPECT_TRUE(frustum.sees_sphere({0, 0, 101}, 2.0f));
    // At 10 ahead the view is about 10.3 wide to each side: 10 * tan(30 degrees) * 16/9. The
    // centre at 60 lies some 35 from the side plane, out of reach for a radius of 1 but not for
    // 60.
    EXPECT_FALSE(frustum.sees_sphere({60, 0, 10}, 1.0f));
    EXPECT_TRUE(frustum.sees_sphere({60, 0, 10}, 60.0f));
}

// The scene's +X is to the right of a camera looking along +Z, as the engine's objects have it.
TEST(ViewPoint, ShowsTheSceneUnmirrored) {
    ViewPoint view;
    view.position = {0, 0, -10};
    const glm::mat4 to_clip = view.projection(1.0f) * view.view();
    const glm::vec4 right = to_clip * glm::vec4(3, 0, 0, 1);
    const glm::vec4 up = to_clip * glm::vec4(0, 3, 0, 1);
    const glm::vec4 near_point = to_clip * glm::vec4(0, 0, -5, 1);
    const glm::vec4 far_point = to_clip * glm::vec4(0, 0, 5, 1);
    // Dividing by w turns clip coordinates into screen ones, where positive x is right and
    // positive y is up.
    EXPECT_GT(right.x / right.w, 0.0f);
    EXPECT_GT(up.y / up.w, 0.0f);
    EXPECT_LT(near_point.z / near_point.w, far_point.z / far_point.w);
    // Setting this height switches the same view to a projection without perspective. It leaves w
    // at 1, so the x below needs no division.
    view.orthographic_half_height = 20.0f;
    const glm::vec4 flat = view.projection(1.0f) * view.view() * glm::vec4(3, 0, 0, 1);
    EXPECT_GT(flat.x, 0.0f);
}

}  // namespace
}  // namespace bw
