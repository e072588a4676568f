#pragma once

#include "play/vocabulary/Vocabulary.h"

#include <optional>
#include <string>
#include <string_view>

/// The saved progress keys of the game. Keys are
/// case-sensitive; an absent key reads 0 (0.0 for "Audio_Vol", the one float).
namespace busway::keys {

/// The player's cash; may go negative through speed fines.
inline constexpr std::string_view current_balance = "Current_Balance";
/// The chosen game mode, one of `busway::modes`.
inline constexpr std::string_view current_mode = "Current_Mode";
/// The chosen level within the mode, 1..20; 0 until the player first picks one.
inline constexpr std::string_view level_num = "Level_Num";
/// The chosen bus, a 0-based index into the garage and into every gameplay scene's buses.
inline constexpr std::string_view mnum = "MNum";
/// The sound volume, 0..1 (float).
inline constexpr std::string_view audio_vol = "Audio_Vol";
/// Unlock counts of the carrier, green-land and racing levels: level buttons 1..M are open.
inline constexpr std::string_view max_mode_1 = "Max_Mode_1";
inline constexpr std::string_view max_mode_2 = "Max_Mode_2";
inline constexpr std::string_view max_mode_3 = "Max_Mode_3";
/// The second balance the garage charges for its dearer buses.
inline constexpr std::string_view cashin = "cashin";
/// Highest unlocked button index (0-based, inclusive) of the level lock display.
inline constexpr std::string_view unlock_status = "UnlockStatus";
/// Raises "UnlockStatus" when larger.
inline constexpr std::string_view unlock = "Unlock";
/// The bus number of the menu's bus button.
inline constexpr std::string_view player_bus = "Player_Bus";
/// Reported in the level start analytics; nothing writes these two.
inline constexpr std::string_view mode = "Mode";
inline constexpr std::string_view current_lvl = "Current_lvl";

/// Garage buses 1..18 have an ownership key each ("car1".."car18", 1 = owned); bus 0 has none.
inline constexpr int first_car_with_key = 1;
inline constexpr int last_car_with_key = 18;
inline std::string car_key(int bus_index) { return "car" + std::to_string(bus_index); }

/// The unlock key of a mode with numbered levels; free drive and open world have none.
inline std::optional<std::string_view> max_mode_key(int game_mode) {
    switch (game_mode) {
        case modes::carrier: return max_mode_1;
        case modes::green_land: return max_mode_2;
        case modes::racing: return max_mode_3;
        default: return std::nullopt;
    }
}

}  // namespace busway::keys
