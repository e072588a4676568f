#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace busway {

/// One bus of the garage, as a designer describes it: looks and handling.
struct BusData {
    std::string name;
    glm::vec3 colour{1.0f};
    float length = 11.0f;  ///< metres
    float width = 2.5f;
    float height = 3.1f;
    int windows = 5;              ///< per side
    float mass = 8000.0f;         ///< kg
    float engine_force = 18000.0f;  ///< N at the driven wheels in first gear
    float top_speed_kmh = 100.0f;
};

/// The most buses the garage file may hold (it ships 6).
inline constexpr std::size_t most_buses = 32;
/// The longest bus name, in bytes: it is shown on the garage's button.
inline constexpr std::size_t longest_bus_name = 40;

/// The garage's buses in their order (index = the stored bus number). Throws DataError naming the
/// file, the entry and the field.
std::vector<BusData> load_buses(const std::filesystem::path& file);

}  // namespace busway
