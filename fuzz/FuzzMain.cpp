#include "fuzz/targets/FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Built once per target: BUSWAY_FUZZ_TARGET names the target's function in bw::fuzz.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::fuzz::BUSWAY_FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
