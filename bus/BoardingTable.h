#pragma once

#include "bus/Player.h"
#include "play/vocabulary/Vocabulary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace busway {

/// Seconds between two passengers sent along the pick path.
inline constexpr double boarding_interval = 1.5;
/// The most alighting passengers a drop script uses.
inline constexpr std::size_t max_alighting = 5;

/// What happens at a level's stop zone. Passengers 0 .. `passengers` - 1 of the zone are sent to the
/// bus `boarding_interval` apart; `tail` seconds after the last one (0: in the same step) the pick-up
/// ends, calling off the bus fire and activating what ends the level where given: its drop zone, or
/// level 13's finish, which must not end a level with nobody on board.
struct PickScript {
    std::size_t passengers = 0;
    double tail = 0.0;
    bool calls_off_fire = false;
    bw::ObjectRef Player::*drop_zone = nullptr;
    /// The level-16 story that follows the pick-up and fails the level at its end.
    bool watch = false;
};

/// What happens at a level's drop zone: its passengers 0 .. `passengers` - 1 appear at the drop point
/// and walk off, each start followed by its wait; then they are hidden in order, each followed by its
/// wait; then the level completes. `passengers` 0: the level has no drop script.
struct DropScript {
    std::size_t passengers = 0;
    std::array<double, max_alighting> start_waits{};
    /// A second wait right after the last start's wait; 0 for none.
    double extra_wait = 0.0;
    std::array<double, max_alighting> hide_waits{};
    /// A diagnostic line the script writes to the log as it begins; empty for none.
    std::string_view log_line;
};

/// Everything about boarding that differs from level to level.
struct LevelBoarding {
    /// The passenger whose boarding brings the count to this asks for the door to close.
    int threshold = 0;
    /// That request completes the level instead of letting the bus depart.
    bool stop_completes_level = false;
    PickScript pick;
    DropScript drop;
};

namespace boarding_rows {

inline constexpr double no_tail = 0.0;
inline constexpr bool keeps_fire = false;
inline constexpr bool calls_off_fire = true;
inline constexpr bool departs = false;
inline constexpr bool completes_level = true;
inline constexpr bool with_watch = true;

constexpr PickScript pick(std::size_t passengers, double tail, bool fire_off, bw::ObjectRef Player::*drop_zone,
                          bool watch = false) {
    return {passengers, tail, fire_off, drop_zone, watch};
}

constexpr DropScript drop(std::size_t passengers, std::array<double, max_alighting> start_waits,
                          std::array<double, max_alighting> hide_waits, double extra_wait = 0.0,
                          std::string_view log_line = {}) {
    return {passengers, start_waits, extra_wait, hide_waits, log_line};
}

inline constexpr DropScript no_drop = drop(0, {}, {});

}  // namespace boarding_rows

/// Levels 1..20, element L - 1 for level L.
inline constexpr std::array<LevelBoarding, levels_per_mode> boarding_table = [] {
    using namespace boarding_rows;
    using P = Player;
    return std::array<LevelBoarding, levels_per_mode>{{
        /* 1 */ {3, completes_level, pick(3, no_tail, keeps_fire, nullptr), no_drop},
        /* 2 */ {2, departs, pick(2, no_tail, keeps_fire, &P::lvl2drop), drop(2, {2.5, 4.5}, {1.5, 1.5})},
        /* 3 */
        {5, departs, pick(5, no_tail, keeps_fire, &P::lvl3drop),
         drop(5, {1.0, 1.0, 1.0, 1.0, 4.5}, {1.5, 1.5, 1.5, 1.5, 1.5}, 0.0, "check condition value level 2")},
        /* 4 */ {2, departs, pick(2, no_tail, keeps_fire, &P::lvl4drop), drop(2, {1.0, 4.5}, {1.5, 1.5})},
        /* 5 */ {2, departs, pick(2, no_tail, keeps_fire, &P::lvl5drop), drop(2, {1.5, 4.5}, {1.5, 1.5})},
        /* 6 */ {2, departs, pick(2, 1.5, keeps_fire, &P::lvl6drop), drop(2, {1.5, 4.5}, {1.5, 1.5})},
        /* 7 */ {2, departs, pick(2, 1.5, keeps_fire, &P::lvl7drop), drop(2, {1.5, 3.5}, {1.5, 1.5})},
        /* 8 */
        {2, departs, pick(2, 1.5, keeps_fire, &P::lvl8drop), drop(4, {1.5, 1.5, 1.5, 6.5}, {3.5, 1.5, 1.5, 1.5})},
        /* 9 */ {2, departs, pick(2, 1.5, calls_off_fire, &P::lvl9drop), drop(2, {2.5, 4.5}, {1.5, 1.5})},
        /* 10 */ {2, departs, pick(2, 1.5, keeps_fire, &P::lvl10drop), drop(2, {1.5, 3.5}, {1.5, 1.5})},
        /* 11 */
        {3, departs, pick(3, 1.5, calls_off_fire, &P::lvl11drop), drop(3, {1.5, 1.5, 1.5}, {1.5, 1.0, 1.5}, 4.5)},
        /* 12 */
        {2, departs, pick(2, 1.5, keeps_fire, &P::lvl12drop), drop(4, {1.5, 1.5, 1.5, 4.5}, {1.3, 1.2, 1.2, 1.5})},
        /* 13 */ {3, departs, pick(3, 1.5, calls_off_fire, &P::lvl13finish), no_drop},
        /* 14 */ {2, departs, pick(2, 1.5, keeps_fire, &P::lvl14drop), drop(2, {1.5, 4.5}, {1.5, 1.5})},
        /* 15 */ {2, departs, pick(2, 1.5, keeps_fire, &P::lvl15drop), drop(2, {1.5, 3.5}, {1.5, 1.5})},
        /* 16 */
        {4, departs, pick(4, 15.5, calls_off_fire, &P::lvl16drop, with_watch),
         drop(4, {2.5, 2.5, 2.5, 4.5}, {1.5, 1.5, 1.5, 1.5})},
        /* 17 */ {2, departs, pick(2, 1.5, keeps_fire, &P::lvl17drop), drop(2, {1.5, 3.5}, {1.5, 1.5})},
        /* 18 */ {2, departs, pick(2, 1.5, calls_off_fire, &P::lvl18drop), drop(2, {2.5, 3.5}, {1.5, 1.5})},
        /* 19 */ {2, departs, pick(2, 1.5, calls_off_fire, &P::lvl19drop), drop(2, {1.5, 4.5}, {1.5, 1.5})},
        /* 20 */ {2, departs, pick(2, 1.5, calls_off_fire, &P::lvl20drop), drop(2, {2.5, 4.5}, {1.5, 1.5})},
    }};
}();

// The door closes once every passenger sent along the pick path has boarded.
static_assert(std::ranges::all_of(boarding_table, [](const LevelBoarding& level) {
    return level.threshold == static_cast<int>(level.pick.passengers);
}));

/// The steps of the level-16 story that follows its pick-up.
enum class WatchStep { show_suspect, hide_suspect, fade_out, show_suspect_car, fail };

/// Each step of the level-16 watch after its wait, in seconds: the level fails 316.5 s after the
/// pick-up ends, unless it was won first.
inline constexpr std::array<std::pair<double, WatchStep>, 5> level16_watch{{
    {3.5, WatchStep::show_suspect},
    {3.5, WatchStep::hide_suspect},
    {300.5, WatchStep::fade_out},
    {2.5, WatchStep::show_suspect_car},
    {6.5, WatchStep::fail},
}};

/// The boarding of `level` (1..20), or nullptr for any other level number.
constexpr const LevelBoarding* boarding_of(int level) {
    if (level < 1 || level > static_cast<int>(boarding_table.size())) return nullptr;
    return &boarding_table[static_cast<std::size_t>(level - 1)];
}

}  // namespace busway
