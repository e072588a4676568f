/*
 * Reads the garage's buses from JSON into plain BusData records, in file order, since a bus's
 * index is its stored number. Each value is range-checked as it is read, so the first bad one
 * throws and no partly filled garage is returned.
 */
#include "scenes/data/BusData.h"

#include "scenes/data/DataReader.h"

namespace busway {

std::vector<BusData> load_buses(const std::filesystem::path& file) {
    // Kept in a named local because the readers below hold references into it rather than copies.
    const nlohmann::json json = DataReader::parse_file(file);
    std::vector<BusData> buses;
    DataReader(file, json).each("buses", most_buses, [&](const DataReader& entry) {
        BusData bus;
        bus.name = entry.field("name").text();
        if (bus.name.size() > longest_bus_name) {
            entry.field("name").fail("a name of at most " + std::to_string(longest_bus_name) + " bytes");
        }
        bus.colour = entry.field("colour").colour();
        bus.length = static_cast<float>(entry.field("length").number_in(6.0, 18.0));
        bus.width = static_cast<float>(entry.field("width").number_in(2.0, 3.0));
        bus.height = static_cast<float>(entry.field("height").number_in(2.5, 4.5));
        bus.windows = entry.field("windows").whole_in(1, 10);
        bus.mass = static_cast<float>(entry.field("mass").number_in(3000.0, 20000.0));
        bus.engine_force = static_cast<float>(entry.field("engine_force").number_in(1000.0, 100000.0));
        bus.top_speed_kmh = static_cast<float>(entry.field("top_speed_kmh").number_in(40.0, 140.0));
        buses.push_back(std::move(bus));
    });
    // An empty list passes `each`, which limits only the upper count, so it is refused here.
    if (buses.empty()) throw DataError(file.string() + ": buses: expected at least one bus, found none");
    return buses;
}

}  // namespace busway
