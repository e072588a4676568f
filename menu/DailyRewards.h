#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <array>
#include <string_view>
#include <vector>

namespace busway {

/// The 7-day prize calendar of the menu: one claim a calendar day, by the player's local date, for
/// a rising amount and a bigger 7th day; a missed day starts the run again at day 1, and a clock set
/// back grants nothing until it passes the latest day seen. A claim adds to the cash balance.
class DailyRewards : public bw::Script<DailyRewards> {
public:
    static constexpr const char* script_name = "DailyRewards";
    static void describe(bw::ScriptBuilder<DailyRewards>& s);

    /// The prize of each day of the run, cash.
    static constexpr std::array<int, 7> prizes{500, 1000, 1500, 2000, 3000, 4000, 10000};
    /// The calendar's own keys in the saved progress store.
    static constexpr std::string_view day_key = "daily_reward_day";      ///< the run's last claimed day, 1..7
    static constexpr std::string_view claimed_key = "daily_reward_date"; ///< its local date, days since 1970
    static constexpr std::string_view latest_key = "daily_reward_seen";  ///< the latest local date seen

    std::vector<bw::Ref<bw::Label>> day_labels;  ///< bound: one label per day, in order
    bw::Ref<bw::Label> status;                   ///< bound: what today offers and when the next claim opens
    bw::ObjectRef claim_button;                  ///< bound: shown while today's prize waits
    bw::ObjectRef panel;                         ///< bound: the calendar, hidden until asked for

    /// Opens the calendar on today's state.
    void OnDailyButton();
    void OnClaimButton();
    void OnCloseButton();

    /// The day of the run today's claim would pay (1..7), or 0 when nothing can be claimed today.
    int claimable_day() const;

private:
    /// Today's local date, remembering the latest one seen.
    int today();
    void show();
};

}  // namespace busway
