#include "FailingDisk.h"
#include "StoreTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bw::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// A store on a disk the test can fill, with every notice it told.
class StoreOnFailingDisk : public ::testing::Test {
protected:
    StoreOnFailingDisk() : disk_(folder_.path()), file_(folder_ / "save.db"), store_(Store::open(file_)) {
        store_->set_notice_observer([this](const std::string& text) { told_.push_back(text); });
    }

    TempFolder folder_;
    FailingDisk disk_;
    std::filesystem::path file_;
    std::unique_ptr<Store> store_;
    std::vector<std::string> told_;
};

TEST_F(StoreOnFailingDisk, FullDiskLosesNothingTellsOnceAndWritesEverythingWhenFreed) {
    store_->set_int("coins", 1);
    store_->flush();
    ASSERT_FALSE(store_->write_error()) << *store_->write_error();

    disk_.set_full(true);
    store_->set_int("coins", 2);
    store_->flush();
    ASSERT_TRUE(store_->write_error());
    EXPECT_TRUE(told_.empty()) << "a flush reports through write_error alone, so quitting can say it its own way";

    // Ten seconds of play on the full disk: values keep changing, every commit point tries again.
    const int refused_before = disk_.refused();
    for (int second = 1; second <= 10; ++second) {
        store_->set_int("coins", 1 + second);
        store_->set_float("fuel", 0.5f * static_cast<float>(second));
        store_->tick(second);
        store_->flush();  // lets the writer finish its try, as the following frames would
        store_->tick(second + 0.5);
    }
    EXPECT_GE(disk_.refused() - refused_before, 10) << "a failed commit is retried at each commit point";
    ASSERT_EQ(told_.size(), 1u) << "told once, not every second";
    EXPECT_TRUE(mentions(told_[0], file_.string())) << told_[0];
    EXPECT_TRUE(mentions(told_[0], "disk is full")) << told_[0];
    EXPECT_EQ(store_->notice(), told_[0]);
    ASSERT_TRUE(store_->write_error());
    EXPECT_TRUE(mentions(*store_->write_error(), file_.string())) << *store_->write_error();
    EXPECT_EQ(on_disk(file_), (std::map<std::string, std::string>{{"coins", "int 1"}}));
    EXPECT_EQ(store_->get_int("coins"), 11) << "the game reads on from memory";

    // Space comes back: the next commit point writes what waited, with nothing new to commit.
    disk_.set_full(false);
    store_->tick(11.0);
    store_->flush();
    store_->tick(11.5);
    EXPECT_FALSE(store_->write_error());
    ASSERT_EQ(told_.size(), 2u);
    EXPECT_TRUE(mentions(told_[1], "again")) << told_[1];
    EXPECT_EQ(store_->notice_count(), 2);
    EXPECT_EQ(on_disk(file_), (std::map<std::string, std::string>{{"coins", "int 11"}, {"fuel", "float 5.0"}}));

    // A second spell of trouble is a new thing to tell.
    disk_.set_full(true);
    store_->set_int("coins", 12);
    store_->commit();
    store_->flush();
    store_->commit();
    EXPECT_EQ(told_.size(), 3u);
}

TEST_F(StoreOnFailingDisk, PlayingFramesLearnOfTheFailureWithoutWaitingForTheWriter) {
    disk_.set_full(true);
    store_->set_int("coins", 5);
    store_->commit();
    // No flush: the frame only looks at what the writer thread has published by then. The bound
    // only keeps a broken store from hanging the test.
    double now = 0.0;
    for (int frame = 0; frame < 100000 && told_.empty(); ++frame) {
        now += kFrame;
        store_->tick(now);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_TRUE(mentions(told_[0], file_.string())) << told_[0];

    const int refused = disk_.refused();
    for (int frame = 0; frame < 300; ++frame) {  // five more seconds on the full disk
        now += kFrame;
        store_->tick(now);
    }
    store_->flush();
    store_->tick(now + kFrame);
    EXPECT_GT(disk_.refused(), refused);
    EXPECT_EQ(told_.size(), 1u);
}

TEST(StoreWriteFailure, FreshStoreOnAFullDiskIsAClearErrorAtOpen) {
    const TempFolder folder;
    FailingDisk disk(folder.path());
    disk.set_full(true);
    const auto file = folder / "save.db";
    try {
        Store::open(file);
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(mentions(error.what(), file.string())) << error.what();
        EXPECT_TRUE(mentions(error.what(), "full")) << error.what();
    }
}

}  // namespace
}  // namespace bw::test
