/*
 * Runs the daily prize calendar from three stored values: the run's last claimed day, the date of
 * that claim and the latest date seen. claimable_day derives today's offer from them without
 * writing, while opening and claiming first go through today, which moves the latest date on. A
 * claim writes its state and then calls show, which works everything out again from the store.
 */
#include "menu/DailyRewards.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"
#include "play/vocabulary/Vocabulary.h"

#include <string>

namespace busway {

void DailyRewards::describe(bw::ScriptBuilder<DailyRewards>& s) {
    s.field("day_labels", &DailyRewards::day_labels)
        .field("status", &DailyRewards::status)
        .field("claim_button", &DailyRewards::claim_button)
        .field("panel", &DailyRewards::panel)
        .method("OnDailyButton", &DailyRewards::OnDailyButton)
        .method("OnClaimButton", &DailyRewards::OnClaimButton)
        .method("OnCloseButton", &DailyRewards::OnCloseButton);
}

int DailyRewards::today() {
    bw::Store& store = engine().store();
    const int day = engine().services().local_day();
    // The stored date moves forward only, so a clock set back stays behind it and claimable_day
    // can tell.
    if (store.get_int(latest_key) < day) store.set_int(latest_key, day);
    return day;
}

int DailyRewards::claimable_day() const {
    const bw::Store& store = engine().store();
    const int day = engine().services().local_day();
    const long long claimed = store.get_int(claimed_key);
    // A clock set back, or today already claimed: nothing until a later day.
    if (day < store.get_int(latest_key) || (claimed != 0 && day <= claimed)) return 0;
    const long long last = store.get_int(day_key);
    // The run continues only on the day right after the last claim and before day 7. With day 3
    // claimed on date 100, date 101 offers day 4 and date 102 offers day 1; after day 7 the next
    // offer is day 1 again.
    const bool run_goes_on = claimed != 0 && day == claimed + 1 && last >= 1 && last < static_cast<int>(prizes.size());
    return run_goes_on ? static_cast<int>(last) + 1 : 1;
}

void DailyRewards::OnDailyButton() {
    today();
    show();
    set_shown(&DailyRewards::panel, true);
}

void DailyRewards::OnClaimButton() {
    const int now = today();
    const int day = claimable_day();
    if (day == 0) return;
    bw::Store& store = engine().store();
    store.set_int(day_key, day);
    store.set_int(claimed_key, now);
    // The day is 1 to 7 here, since 0 has returned above, so the index is 0 to 6.
    const int prize = prizes[static_cast<std::size_t>(day - 1)];
    store.set_int(keys::current_balance, saturating_add(store.get_int(keys::current_balance), prize));
    engine().services().analytics("Daily_Reward_Day", std::to_string(day));
    show();
}

void DailyRewards::OnCloseButton() { set_shown(&DailyRewards::panel, false); }

void DailyRewards::show() {
    const int next = claimable_day();
    const long long last = engine().store().get_int(day_key);
    // With nothing to claim, the days up to the last claimed one are done; with an offer, the days
    // before it are. An offer of day 1 starts a new run, so no day is marked done.
    const bool run_goes_on = next == 0 ? last >= 1 : next > 1;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        bw::Label* label = linked(&DailyRewards::day_labels, i);
        if (label == nullptr) continue;
        const int day = static_cast<int>(i) + 1;
        const bool done = run_goes_on && day <= (next == 0 ? last : next - 1);
        label->set_text("DAY " + std::to_string(day) + "  " + (done ? "DONE" : "$" + std::to_string(prizes[i])));
    }
    if (bw::Label* text = linked(&DailyRewards::status)) {
        // This matters only when nothing can be claimed: after day 3 it names day 4, and after day
        // 7 it wraps to day 1.
        const int coming = next == 0 && last >= 1 && last < static_cast<int>(prizes.size()) ? static_cast<int>(last) + 1 : 1;
        const bool clock_back = engine().services().local_day() < engine().store().get_int(latest_key);
        text->set_text(next != 0     ? "Day " + std::to_string(next) + ": claim $" +
                                           std::to_string(prizes[static_cast<std::size_t>(next - 1)]) + " today"
                       : clock_back ? "The next prize opens the day after the latest date this calendar saw"
                                    : "Next prize tomorrow (your local date): day " + std::to_string(coming));
    }
    set_shown(&DailyRewards::claim_button, next != 0);
}

}  // namespace busway
