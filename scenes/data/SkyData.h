#pragma once

#include "platform/render/SkyState.h"
#include "scenes/data/DataReader.h"

namespace busway {

/// The sky of one level: its time of day and whether it rains. A level without a "sky" entry is
/// played at noon, dry.
struct SkyData {
    bw::TimeOfDay time = bw::TimeOfDay::noon;  ///< "time"
    bool rain = false;                         ///< "rain"
};

/// Reads a level's "sky" entry: {"time": "morning" | "noon" | "dusk" | "night", "rain": true | false},
/// "rain" left out being dry. Throws DataError naming the file, the level and the field.
SkyData read_sky(const DataReader& entry);

}  // namespace busway
