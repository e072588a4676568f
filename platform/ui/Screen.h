#pragma once

namespace bw {

/// The size of the screen the UI is laid out on, in pixels.
struct Screen {
    int width = 1280;
    int height = 720;
};

}  // namespace bw
