#pragma once

#include <cstdint>

namespace bw {

/// SDL's video, events and game controller subsystems for as long as the object lives.
class SdlSystem {
public:
    /// Throws std::runtime_error with SDL's reason when there is no display to open.
    SdlSystem();
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;
};

}  // namespace bw
