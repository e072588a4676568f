/*
 * Turns a quality setting into figures given in the struct's field order; a value outside the enum
 * gets the struct's defaults.
 */
#include "app/render/GraphicsProfile.h"

namespace bw {

GraphicsProfile GraphicsProfile::for_quality(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::low: return {1024, 55.0f, 0.6f, 260.0f, 300, 0.008f, 1.5f};
        case GraphicsQuality::medium: return {1536, 85.0f, 0.8f, 450.0f, 700, 0.004f, 1.0f};
        case GraphicsQuality::high: return {4096, 130.0f, 1.0f, 800.0f, 1100, 0.002f, 0.5f};
    }
    return {};
}

}  // namespace bw
