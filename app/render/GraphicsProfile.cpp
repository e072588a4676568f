#include "app/render/GraphicsProfile.h"

namespace bw {

GraphicsProfile GraphicsProfile::for_quality(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::low: return {1024, 55.0f, 0.6f, 260.0f, 300};
        case GraphicsQuality::medium: return {2048, 85.0f, 0.8f, 450.0f, 700};
        case GraphicsQuality::high: return {4096, 130.0f, 1.0f, 800.0f, 1100};
    }
    return {};
}

}  // namespace bw
