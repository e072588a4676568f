#pragma once

#include <cstddef>

namespace bw {

/// What one frame cost the GPU in calls and triangles, counted where the draws are issued.
struct RenderStats {
    std::size_t draw_calls = 0;
    std::size_t triangles = 0;
    std::size_t instances = 0;

    void count(std::size_t triangles_per_copy, std::size_t copies) {
        ++draw_calls;
        triangles += triangles_per_copy * copies;
        instances += copies;
    }
};

}  // namespace bw
