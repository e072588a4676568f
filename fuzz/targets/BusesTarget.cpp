/*
 * Loads the input as a bus list from a scratch file and checks the accepted buses. A DataError is
 * a proper refusal if its message passes; other exceptions leave the target.
 */
#include "fuzz/targets/Finding.h"
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/Messages.h"
#include "fuzz/targets/ScratchFolder.h"
#include "scenes/data/BusData.h"
#include "scenes/data/DataReader.h"

#include <cmath>

namespace bw::fuzz {

void buses(std::string_view input) {
    const ScratchFolder& folder = ScratchFolder::get();
    folder.clear();
    const std::filesystem::path file = folder.write("buses.json", input);
    try {
        for (const busway::BusData& bus : busway::load_buses(file)) {
            // Infinity would pass a test against zero alone, hence isfinite for the mass.
            require(std::isfinite(bus.mass) && bus.mass > 0.0f && bus.engine_force > 0.0f && bus.length > 0.0f,
                    "a bus that cannot drive");
        }
    } catch (const busway::DataError& error) {
        require_plain_message(error.what(), file.string() + ": ");
    }
}

}  // namespace bw::fuzz
