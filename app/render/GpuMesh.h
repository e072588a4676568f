#pragma once

#include "app/render/DrawList.h"
#include "app/render/GlName.h"
#include "app/render/MeshData.h"
#include "app/render/RenderStats.h"

#include <vector>

namespace bw {

/// A mesh on the GPU with a stream of per-copy data, drawn in one instanced call per list.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& mesh);

    /// Draws one copy per instance with the bound program; nothing for an empty list.
    void draw(const std::vector<Instance>& instances, RenderStats& stats);

private:
    GlVertexArray vertex_array_;
    GlBuffer vertices_;
    GlBuffer indices_;
    GlBuffer instances_;
    GLsizei index_count_ = 0;
    std::size_t instance_capacity_ = 0;
};

}  // namespace bw
