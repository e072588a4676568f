#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <limits>
#include <string_view>

/// The words the game's scripts and scene builders share: object tags, game modes, level counts,
/// the speed limit, the gauge colours and the one sum every stored number goes through.
namespace busway {

/// Object tags with a meaning in the game.
namespace tags {
inline constexpr std::string_view player = "Player";             ///< the player's bus
inline constexpr std::string_view green = "green";               ///< an opponent bus; a light's green phase
inline constexpr std::string_view red = "red";                   ///< a light's red phase
inline constexpr std::string_view yellow = "yellow";             ///< a light's yellow phase
inline constexpr std::string_view traffic = "Traffic";           ///< an ambient traffic vehicle
inline constexpr std::string_view bus_stop = "Bus_Stop";         ///< a stop zone
inline constexpr std::string_view drop = "Drop";                 ///< a drop zone
inline constexpr std::string_view passenger = "passenger";       ///< a passenger figure
inline constexpr std::string_view signal = "signal";             ///< a refuel point
inline constexpr std::string_view stop = "Stop";                 ///< a red-light violation volume
inline constexpr std::string_view mine = "mine";
inline constexpr std::string_view tunnel_cam = "tunnel_cam";     ///< a tunnel zone
inline constexpr std::string_view coin = "coincollect";          ///< a coin pickup
inline constexpr std::string_view gift = "Gift";                 ///< a gift pickup
inline constexpr std::string_view finish = "Finish";             ///< a finish volume
inline constexpr std::string_view untagged = "Untagged";         ///< the tag of an object given none
}  // namespace tags

/// Values of "Current_Mode".
namespace modes {
inline constexpr int free_drive = 0;
inline constexpr int carrier = 1;
inline constexpr int green_land = 2;
inline constexpr int racing = 3;
inline constexpr int open_world = 4;
}  // namespace modes

/// Levels of each mode with numbered levels; "Level_Num" runs 1..levels_per_mode.
inline constexpr int levels_per_mode = 20;

/// The speed above which the player's bus is over the limit, km/h.
inline constexpr float speed_limit_kmh = 60.0f;

/// Colours of the fuel and health gauges.
inline constexpr glm::vec4 gauge_green{0.20f, 0.80f, 0.30f, 1.0f};
inline constexpr glm::vec4 gauge_red{0.90f, 0.15f, 0.10f, 1.0f};

/// `value + amount`, held at the 32-bit limits instead of wrapping. Every sum over a stored integer
/// (cash, unlock counts, level numbers) goes through here: the store takes any value from outside
/// the game, and a balance near the limit must not turn into a debt.
inline constexpr int saturating_add(int value, int amount) {
    const std::int64_t sum = std::int64_t{value} + std::int64_t{amount};
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace busway
