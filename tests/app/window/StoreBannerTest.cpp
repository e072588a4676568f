/*
 * Checks when the banner shows a store's notice: not for damage found on opening, and once, for a
 * limited time, for trouble that comes up during play. The test produces both kinds on a real
 * store in a temporary folder, first with an unreadable file and then with a full disk, and calls
 * follow() as a frame would.
 */
#include "app/window/StoreBanner.h"
#include "platform/store/FailingDisk.h"
#include "platform/store/StoreTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace bw::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(StoreBanner, EachNoticeWhilePlayingStaysUpForItsTimeThenLeavesTheScreenClear) {
    const TempFolder folder;
    FailingDisk disk(folder.path());
    const auto file = folder / "save.db";
    // 5000 letters are no database, so opening the file has to raise the first notice.
    write_bytes(file, std::string(5000, 'x'));
    const auto store = Store::open(file);
    ASSERT_TRUE(store->notice());
    ASSERT_EQ(store->unread_open_notice(), store->notice());

    StoreBanner banner;
    banner.follow(*store, kFrame);
    EXPECT_EQ(banner.text(), nullptr) << "the damage found at open is the scene's notice panel's to tell";
    store->mark_open_notice_read();
    banner.follow(*store, kFrame);
    EXPECT_EQ(banner.text(), nullptr) << "a notice read is not shown again";

    disk.set_full(true);
    store->set_int("coins", 1);
    store->flush();
    store->tick(1.0);
    ASSERT_EQ(store->notice_count(), 2);
    EXPECT_FALSE(store->unread_open_notice()) << "a notice while playing is no notice of the open";
    banner.follow(*store, kFrame);
    ASSERT_NE(banner.text(), nullptr);
    EXPECT_EQ(*banner.text(), *store->notice());
    // This stops short of the full time, so the banner must still be up; the next two frames carry
    // it past the end.
    banner.follow(*store, StoreBanner::shown_seconds - 2 * kFrame);
    EXPECT_NE(banner.text(), nullptr);
    banner.follow(*store, 2 * kFrame);
    EXPECT_EQ(banner.text(), nullptr);
    banner.follow(*store, kFrame);
    EXPECT_EQ(banner.text(), nullptr) << "a notice shown once is not shown again";
}

}  // namespace
}  // namespace bw::test
