#pragma once

#include "app/render/DrawList.h"
#include "app/render/GpuMesh.h"
#include "app/render/MeshData.h"
#include "app/render/RenderStats.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace bw {

class TerrainSurface;

/// The triangles of a terrain patch in its object's space, coloured by height and slope, split as its
/// height-field collider is.
MeshData terrain_mesh(const TerrainSurface& surface);

/// The terrain patches' meshes on the GPU, each made the first frame its patch is seen and kept while
/// the patch is drawn; a patch whose data changed is made again. Reads the scene only.
class TerrainMeshes {
public:
    /// Draws each patch once with the bound scene program.
    void draw(const std::vector<SurfaceDraw>& surfaces, RenderStats& stats);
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
        std::unique_ptr<GpuMesh> mesh;
        bool used = false;
    };
    Entry& entry_for(const TerrainSurface& surface);

    std::vector<Entry> entries_;
};

}  // namespace bw
