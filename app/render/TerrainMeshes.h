#pragma once

#include "app/render/DrawList.h"
#include "app/render/GpuMesh.h"
#include "app/render/MeshData.h"
#include "app/render/RenderStats.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace bw {

class TerrainSurface;

/// The triangles of a terrain patch in its object's space, coloured by height and slope, split as its
/// height-field collider is, through every `step`-th point of its grid each way (and its last ones).
/// A patch drawn coarser than its neighbour would show slits along their edge: each edge hangs a
/// skirt down, seen from both sides, that fills them.
MeshData terrain_mesh(const TerrainSurface& surface, int step = 1);

/// The terrain patches' meshes on the GPU, each made the first frame its patch is seen at a level of
/// detail and kept while the patch is drawn; a patch whose data changed is made again. Far patches
/// are drawn through fewer of their points. Reads the scene only.
class TerrainMeshes {
public:
    /// Draws each patch once with the bound scene program, seen from `eye` (world m); `detail` scales
    /// the distances within which patches are drawn finer (0: every patch through every fourth point, for a map).
    void draw(const std::vector<SurfaceDraw>& surfaces, glm::vec3 eye, float detail, RenderStats& stats);
    /// Lets go of the meshes of patches no frame drew since the last call: a scene that went.
    void forget_unused();

private:
    struct Entry {
        const TerrainSurface* surface = nullptr;
        std::vector<float> heights;  ///< as the mesh was made, to tell a changed patch
        int columns = 0;
        float spacing = 0.0f;
        glm::vec3 colour{0.0f};
        float highest = 0.0f;
        std::array<std::unique_ptr<GpuMesh>, 4> meshes;  ///< every point, every 2nd, 4th, 8th
        bool used = false;
    };
    Entry& entry_for(const TerrainSurface& surface);

    std::vector<Entry> entries_;
};

}  // namespace bw
