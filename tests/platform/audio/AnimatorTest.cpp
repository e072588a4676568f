/*
 * Checks the flags an Animator keeps by name: a name never set reads false, names are case
 * sensitive, and a later value replaces the earlier one.
 */
#include "platform/audio/Animator.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(AnimatorTest, FlagsAreFalseUntilSetAndKeepTheirLastValue) {
    Engine engine;
    Animator& door = engine.create("door").add<Animator>();

    EXPECT_FALSE(door.get_bool("isdoor"));
    door.set_bool("isdoor", true);
    door.set_bool("iswalk", false);
    EXPECT_TRUE(door.get_bool("isdoor"));
    EXPECT_FALSE(door.get_bool("isDoor"));
    door.set_bool("isdoor", false);
    EXPECT_FALSE(door.get_bool("isdoor"));
    // Asking for "isDoor" added no entry.
    EXPECT_EQ(door.flags().size(), 2u);
}

}  // namespace
}  // namespace bw
