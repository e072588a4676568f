/*
 * Plays the daily reward calendar through the real main menu by pressing its buttons, with the
 * local day set by hand. claim_on() opens the calendar, tries to claim, closes it and reports the
 * change in the stored balance. The tests chain such calls on one engine, so each result depends
 * on the days claimed or merely seen before it.
 */
#include "menu/DailyRewards.h"
#include "menu/MenuManager_ZR.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace busway::test {
namespace {

// The calendar on the real menu, day after day on a local date the test sets.
class DailyCalendar : public ::testing::Test {
protected:
    // MenuManager_ZR::next is static and would carry over from an earlier test, so it is reset
    // first. Scenes must be registered before one is loaded by name, and the day is set before the
    // load so that the menu's first frame already runs on the test's date.
    void SetUp() override {
        MenuManager_ZR::next = 0;
        register_game_scenes(engine.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
        engine.services().set_local_day(20'000);
        engine.load_scene("MainMenu_ZR");
        engine.frame(1.0 / 60);
    }
    bool press(const std::string& handler) {
        // A null result is a normal answer here: claim_on() reads it as "no claim on offer".
        bw::Button* button = bw::Button::find_bound(engine, "DailyRewards", handler, std::nullopt);
        if (button == nullptr) return false;
        button->press();
        engine.frame(1.0 / 60);
        return true;
    }
    /// Opens the calendar on `day` and claims; the cash it paid, or -1 when there was nothing to claim.
    int claim_on(int day) {
        engine.services().set_local_day(day);
        EXPECT_TRUE(press("OnDailyButton"));
        // Read after opening and just before claiming, so the difference is the claim's payment
        // alone. It can be less than the prize when the balance nears its limit.
        const int before = balance();
        const bool offered = press("OnClaimButton");
        EXPECT_TRUE(press("OnCloseButton"));
        return offered ? balance() - before : -1;
    }
    int balance() { return engine.store().get_int("Current_Balance"); }

    bw::Engine engine;
};

TEST_F(DailyCalendar, PaysOnceADayRisingToTheSeventhThenStartsAgain) {
    std::vector<int> paid;
    // Nine days in a row: seven rising prizes, then days 8 and 9 pay 500 and 1000 again.
    for (int day = 20'000; day < 20'009; ++day) paid.push_back(claim_on(day));
    EXPECT_EQ(paid, (std::vector<int>{500, 1000, 1500, 2000, 3000, 4000, 10000, 500, 1000}));
    EXPECT_EQ(claim_on(20'008), -1) << "twice on one day";
}

TEST_F(DailyCalendar, AMissedDayRestartsTheRunAndTheClockSetBackGrantsNothing) {
    EXPECT_EQ(claim_on(20'000), 500);
    EXPECT_EQ(claim_on(20'001), 1000);
    EXPECT_EQ(claim_on(20'003), 500) << "a day was missed";
    EXPECT_EQ(claim_on(20'004), 1000);

    // The refused claims must leave the run untouched. The last paid day stays 20,004 with the
    // second prize, so 20,005 is the next day in line and pays the third, 1500.
    EXPECT_EQ(claim_on(20'002), -1) << "clock set back";
    EXPECT_EQ(claim_on(20'004), -1) << "back on the day already claimed";
    EXPECT_EQ(claim_on(20'005), 1500) << "the run goes on from the day after";

    // Opening the calendar is enough to record the date. 20,007 is later than the last claim on
    // 20,005, yet earlier than the 20,010 seen here, so it pays nothing.
    engine.services().set_local_day(20'010);
    ASSERT_TRUE(press("OnDailyButton"));  // seen, not claimed
    ASSERT_TRUE(press("OnCloseButton"));
    EXPECT_EQ(claim_on(20'007), -1) << "earlier than a date already seen";
}

TEST_F(DailyCalendar, TellsTheDayAndTheNextClaimAndKeepsTheBalanceInRange) {
    // Leaves room for 100 of the first day's 500. The payment must stop at the largest int, since
    // going past it would be signed overflow.
    engine.store().set_int("Current_Balance", std::numeric_limits<int>::max() - 100);
    EXPECT_EQ(claim_on(20'000), 100);
    EXPECT_EQ(balance(), std::numeric_limits<int>::max());
    ASSERT_TRUE(press("OnDailyButton"));
    const DailyRewards& calendar = *engine.find("DailyButton")->get<DailyRewards>();
    EXPECT_EQ(calendar.status->text(), "Next prize tomorrow (your local date): day 2");
    EXPECT_EQ(calendar.day_labels[0]->text(), "DAY 1  DONE");
    EXPECT_EQ(calendar.day_labels[6]->text(), "DAY 7  $10000");
    // The claim button is hidden once the day is paid.
    EXPECT_FALSE(calendar.claim_button->active_self());
}

}  // namespace
}  // namespace busway::test
