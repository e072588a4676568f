/*
 * Builds small height grids, turns them into meshes at several detail steps and compares the
 * result with the grid. The checks depend on the mesh's layout: the top's vertices come first, row
 * by row, and its triangles lead the index list, with the skirts after them.
 */
#include "app/render/TerrainMeshes.h"
#include "platform/render/TerrainSurface.h"

#include <gtest/gtest.h>

#include <set>

namespace bw {
namespace {

// Appends heights row by row, so the surface must come in empty. They run from -1 to 3, and
// neighbours along a row or column always differ, which shows up a vertex taken from the next
// point.
void ridge(TerrainSurface& surface, int columns, int rows) {
    surface.columns = columns;
    surface.rows = rows;
    surface.spacing = 2.0f;
    surface.highest = 6.0f;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) surface.heights.push_back(static_cast<float>((c * 7 + r * 3) % 5) - 1.0f);
    }
}

// The drawn ground is where the bus's wheels find it: the same points, the same split of each square.
TEST(TerrainMesh, LiesOnItsGridSplitAsTheColliderIsAtEveryDetail) {
    struct Case {
        int columns, rows, step;
        std::vector<int> column_points;  ///< the grid columns the mesh goes through
    };
    // Where the step does not divide the grid, the last column is added: 10 columns every 4 give
    // 0, 4, 8 and then 9. Rows work alike: 6 rows every 2 give 0, 2, 4, 5.
    for (const Case& c : {Case{9, 5, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, Case{9, 5, 4, {0, 4, 8}},
                          Case{10, 5, 4, {0, 4, 8, 9}}, Case{10, 6, 2, {0, 2, 4, 6, 8, 9}}}) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << " every " << c.step);
        TerrainSurface surface;
        ridge(surface, c.columns, c.rows);
        const MeshData mesh = terrain_mesh(surface, c.step);
        std::set<float> xs;
        const std::size_t across = c.column_points.size();
        std::size_t down = 0;
        for (int r = 0; r < c.rows; r += c.step) ++down;
        if ((c.rows - 1) % c.step != 0) ++down;
        for (std::size_t i = 0; i < across * down; ++i) {
            const Vertex& v = mesh.vertices[i];
            const int column = static_cast<int>(std::lround(v.position.x / surface.spacing));
            const int row = static_cast<int>(std::lround(v.position.z / surface.spacing));
            EXPECT_EQ(v.position.y, surface.heights[static_cast<std::size_t>(row * c.columns + column)]);
            xs.insert(v.position.x);
        }
        std::set<float> expected;
        for (const int column : c.column_points) expected.insert(static_cast<float>(column) * surface.spacing);
        EXPECT_EQ(xs, expected);
        // The top's first square: split from its (+X, -Z) corner to its (-X, +Z) one, facing up.
        const auto at = [&](std::size_t k) { return mesh.vertices[mesh.indices[k]].position; };
        EXPECT_EQ(at(0), mesh.vertices[0].position);
        EXPECT_EQ(at(1), mesh.vertices[across].position);
        EXPECT_EQ(at(2), mesh.vertices[1].position);
        EXPECT_EQ(at(3), mesh.vertices[1].position);
        EXPECT_EQ(at(4), mesh.vertices[across].position);
        EXPECT_EQ(at(5), mesh.vertices[across + 1].position);
        // Six indices per square: 3 points across and 2 down make 2 squares, so 12 indices.
        for (std::size_t k = 0; k < (across - 1) * (down - 1) * 6; k += 3) {
            EXPECT_GT(glm::cross(at(k + 1) - at(k), at(k + 2) - at(k)).y, 0.0f) << "triangle " << k / 3;
        }
        // Below the top, the skirts hang from every edge.
        float lowest = 0.0f;
        // The top goes no lower than -1, so a vertex below -2 must belong to a skirt.
        for (const Vertex& v : mesh.vertices) lowest = std::min(lowest, v.position.y);
        EXPECT_LT(lowest, -2.0f);
    }
    const TerrainSurface empty;
    EXPECT_TRUE(terrain_mesh(empty, 1).indices.empty()) << "an empty patch draws nothing";
}

}  // namespace
}  // namespace bw
