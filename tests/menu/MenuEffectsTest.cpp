/*
 * Drives the menu's small scripts on a bare engine, without loading a scene: the level unlocking,
 * the remembered level button, sliding panels, typed text and the orbiting camera. Each test
 * builds its objects by hand, sets the stored values or pointer input the script reads, then
 * advances a chosen number of frames and checks the result. The shared fixture collects the
 * engine's log lines, which lets tests require that a faulty setup is reported once rather than on
 * each frame. Panels and texts are built inactive and switched on last, because their scripts act
 * on activation.
 */
#include "menu/LevelVideo.h"
#include "menu/UITextTypeWriter.h"
#include "menu/UI_SlideIn.h"
#include "menu/camorbit.h"
#include "menu/unlock.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace busway::test {
namespace {

class MenuEffects : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps log events and drops the other trace events, so tests can compare the whole list.
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"]);
        });
    }
    void frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) engine.frame(seconds);
    }
    /// A level button as the menu builds it: locked, its lock icon as child 2.
    bw::Object& level_button(bw::Object& row, int number) {
        // The creation order matters: Caption and Tag take child places 0 and 1, which puts Lock
        // at 2, where open() looks for it.
        bw::Object& button = engine.create("Level" + std::to_string(number), &row);
        button.add<bw::Button>().set_enabled(false);
        engine.create("Caption", &button);
        engine.create("Tag", &button);
        engine.create("Lock", &button);
        return button;
    }
    // Open needs both signs: the button enabled and its lock hidden. A half-opened button counts
    // as closed.
    static bool open(const bw::Object& button) {
        return button.get<bw::Button>()->enabled() && !button.child(2).active_self();
    }

    bw::Engine engine;
    std::vector<std::string> logs;
};

TEST_F(MenuEffects, UnlockOpensTheRowUpToTheStoredIndexRaisedToTheRequestedOne) {
    struct Case {
        int unlock_status;
        int unlock;
        int stored_after;
        std::size_t open_buttons;
    };
    // The stored index ends as the larger of the two inputs, and the buttons from 0 up to that
    // index open. For {2, 5} that is index 5, so six buttons; index 30 would mean 31 but the row
    // has 8.
    const Case cases[] = {
        {0, 0, 0, 1},    // a fresh install opens the first button
        {2, 5, 5, 6},    // raised to the request
        {4, 1, 4, 5},    // never lowered
        {30, 0, 30, 8},  // more than the row holds opens all of it
        {-3, 0, 0, 1},   // a stored index below zero is raised to the request
    };
    for (const Case& c : cases) {
        bw::Engine fresh;
        engine.store().set_int("UnlockStatus", c.unlock_status);
        engine.store().set_int("Unlock", c.unlock);
        bw::Object& row = engine.create("Row");
        unlock& script = row.add<unlock>();
        std::vector<bw::Object*> buttons;
        for (int n = 1; n <= 8; ++n) {
            buttons.push_back(&level_button(row, n));
            script.Locks.emplace_back(*buttons.back());
        }
        // The script does its work within this one frame, after the store and the row are filled
        // in.
        frames(1);
        EXPECT_EQ(engine.store().get_int("UnlockStatus"), c.stored_after) << c.unlock_status << " / " << c.unlock;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(open(*buttons[i]), i < c.open_buttons) << c.unlock_status << " / " << c.unlock << ", button " << i;
        }
        EXPECT_EQ(unlock::u_inst.get(), &script);
        // Removes the row so the next case starts with eight locked buttons and a new script.
        engine.destroy(row);
    }
}

TEST_F(MenuEffects, AButtonWithoutItsLockIsSkippedWithOneLine) {
    bw::Object& row = engine.create("Row");
    unlock& script = row.add<unlock>();
    // This button has no children at all, so there is no lock to hide. It must stay disabled, and
    // the second frame must not repeat the message.
    bw::Object& bare = engine.create("Bare", &row);
    bare.add<bw::Button>().set_enabled(false);
    script.Locks.emplace_back(bare);
    engine.store().set_int("UnlockStatus", 0);
    frames(2);
    EXPECT_FALSE(bare.get<bw::Button>()->enabled());
    EXPECT_EQ(logs, std::vector<std::string>{"unlock.Locks[0] has no button with a lock child; skipped"});
}

TEST_F(MenuEffects, LevelVideoRemembersTheChosenButtonOfItsModeAndIgnoresIndexesOutsideTheRow) {
    bw::Object& panel = engine.create("LevelPanel");
    LevelVideo& video = panel.add<LevelVideo>();
    std::vector<bw::Object*> made;
    // Fills three rows of three, so made[0..2] are the video buttons, made[3..5] the green ones
    // and made[6..8] the racing ones.
    for (auto* row : {&video.video_Levels, &video.green_lvls, &video.racing_lvls}) {
        for (int n = 1; n <= 3; ++n) {
            made.push_back(&level_button(panel, static_cast<int>(made.size()) + 1));
            row->emplace_back(*made.back());
        }
    }
    struct Case {
        void (LevelVideo::*choose)(int);
        int index;
        bw::Object* remembered;
    };
    // The cases run in order on one object, so each out-of-range call checks that the choice
    // before it survives. Index 3 is one past a row of three and leaves made[1] in place; -1
    // leaves made[3].
    const Case cases[] = {
        {&LevelVideo::unlock_btn, 1, made[1]},   {&LevelVideo::unlock_btn, 3, made[1]},
        {&LevelVideo::unlock_green, 0, made[3]}, {&LevelVideo::unlock_green, -1, made[3]},
        {&LevelVideo::unlock_race, 2, made[8]},  {&LevelVideo::unlock_race, 7, made[8]},
    };
    for (const Case& c : cases) {
        (video.*c.choose)(c.index);
        EXPECT_EQ(video.current_btn.get(), c.remembered) << c.index;
    }
    EXPECT_EQ(LevelVideo::lvl_ins.get(), &video);
}

class SlideIn : public MenuEffects {
protected:
    // The object is inactive while its rectangle and settings are put in place, because activation
    // computes the start from them. Switched on earlier, the panel would start with default
    // settings.
    UI_SlideIn& panel(SlideType type, float smooth, bool active = true) {
        bw::Object& object = engine.create("Panel");
        object.set_active(false);
        auto& rect = object.add<bw::RectTransform>();
        rect.set_anchored_position({100.0f, 50.0f});
        UI_SlideIn& slide = object.add<UI_SlideIn>();
        slide.slideType = type;
        slide.smooth = smooth;
        object.set_active(active);
        return slide;
    }
    static glm::vec2 at(const UI_SlideIn& slide) { return slide.object().get<bw::RectTransform>()->anchored_position(); }
};

TEST_F(SlideIn, APanelStartsOneScreenBeyondItsEdgeAndClosesTheSameShareEveryFrame) {
    engine.screen() = {1920, 1080};
    const float share = 3 * 0.04f - 2 * 0.008f;  // smooth 0.2: s = 3c² - 2c³ = 0.104
    struct Case {
        SlideType type;
        glm::vec2 start;
    };
    const Case cases[] = {
        {SlideType::FromLeft, {100.0f - 1920.0f, 50.0f}},
        {SlideType::FromRight, {100.0f + 1920.0f, 50.0f}},
        {SlideType::FromBottom, {100.0f, 50.0f - 1080.0f}},
        {SlideType::FromTop, {100.0f, 50.0f + 1080.0f}},
    };
    for (const Case& c : cases) {
        UI_SlideIn& slide = panel(c.type, 0.2f);
        EXPECT_EQ(at(slide), c.start) << static_cast<int>(c.type);
        frames(1);
        // From the left, the start is -1820 and the way to go is 1920. One frame covers 1920 x
        // 0.104 = 199.68, which puts the panel at about -1620.3.
        const glm::vec2 expected = c.start + (glm::vec2(100.0f, 50.0f) - c.start) * share;
        EXPECT_NEAR(at(slide).x, expected.x, 1e-3f) << static_cast<int>(c.type);
        EXPECT_NEAR(at(slide).y, expected.y, 1e-3f) << static_cast<int>(c.type);
        // Each frame leaves 0.896 of the remaining way, so after 121 frames about 0.003 of 1920
        // units is left, within the tolerance.
        frames(120);
        EXPECT_NEAR(glm::distance(at(slide), glm::vec2(100.0f, 50.0f)), 0.0f, 0.01f) << "it comes to rest";
        engine.destroy(slide.object());
    }
}

TEST_F(SlideIn, AnEasingOutsideZeroToOneIsHeldToItsEnds) {
    struct Case {
        float smooth;
        float first_frame_x;
    };
    // Held to 0, the share is 0 and the panel stays at its start; held to 1, the share is 3 - 2 =
    // 1 and it arrives in the first frame. Unclamped, the cubic would give shares far outside 0 to
    // 1.
    for (const Case& c : {Case{-1.0f, 100.0f - 1280.0f}, Case{7.0f, 100.0f}}) {
        UI_SlideIn& slide = panel(SlideType::FromLeft, c.smooth);
        frames(1);
        EXPECT_FLOAT_EQ(at(slide).x, c.first_frame_x) << c.smooth;
        engine.destroy(slide.object());
    }
}

TEST_F(SlideIn, ReopeningSlidesAgainFromWhereItIsAndAClosedPanelComesBackToItsRest) {
    // Smooth 0.5 gives a share of 0.75 - 0.25 = 0.5. From -670 the distance of 720 halves three
    // times to 90, so the panel is at about -40 when it is hidden.
    UI_SlideIn& slide = panel(SlideType::FromBottom, 0.5f);
    frames(3);
    const float partway = at(slide).y;
    slide.object().set_active(false);
    slide.object().set_active(true);
    // The offset of one screen height is taken from the current place, not from the rest position:
    // about -40 - 720 = -760.
    EXPECT_FLOAT_EQ(at(slide).y, partway - 720.0f);

    frames(60);
    slide.CloseWindow();
    frames(60);
    EXPECT_NEAR(at(slide).y, 1.25f * 720.0f, 0.5f) << "closed: above the screen";
    slide.OpenWindow();
    frames(60);
    // The rest position must be remembered from the first opening. Taking the current place as the
    // new rest would leave the panel above the screen.
    EXPECT_NEAR(at(slide).y, 50.0f, 0.5f) << "reopened: at its first rest, not the closed place";
}

TEST_F(SlideIn, WithoutARectangleItLogsOnceAndDoesNothing) {
    bw::Object& object = engine.create("Bare");
    object.add<UI_SlideIn>();
    frames(3);
    EXPECT_EQ(logs, std::vector<std::string>{"UI_SlideIn on Bare has no rectangle; it does not slide"});
}

class TypeWriter : public MenuEffects {
protected:
    // The label, its old text and the statements are set while the object is inactive, since
    // typing begins on activation. Callers switch it on themselves.
    UITextTypeWriter& writer(std::vector<std::string> texts, const std::string& shown) {
        bw::Object& object = engine.create("Briefing");
        object.set_active(false);
        bw::Label& label = object.add<bw::Label>();
        label.set_text(shown);
        UITextTypeWriter& typing = object.add<UITextTypeWriter>();
        typing.txt = bw::Ref<bw::Label>(label);
        typing.statement = std::move(texts);
        return typing;
    }
    static const std::string& text(const UITextTypeWriter& typing) { return typing.txt->text(); }
};

TEST_F(TypeWriter, TypesTheLevelsTextACharacterAtATimeAfterEmptyingTheLabel) {
    const std::vector<std::string> five{"one", "two", "Über drei €", "four", "five"};
    struct Case {
        int level;
        std::string typed;  ///< what the label holds once the routine is over
    };
    // Level n takes text n - 1, so 3 gives the third. Zero and below fall back to the first text,
    // while 6 is past the five texts and types nothing.
    const Case cases[] = {
        {3, "Über drei €"},
        {1, "one"},
        {0, "one"},   // before any level: the first text, on an emptied label too
        {-4, "one"},
        {6, "old"},   // a level without a text leaves the label as it was
    };
    for (const Case& c : cases) {
        engine.store().set_int("Level_Num", c.level);
        UITextTypeWriter& typing = writer(five, "old");
        typing.object().set_active(true);
        frames(1);
        // Forty frames are ample for the longest text, which has eleven characters and gains one
        // per frame at this length.
        frames(40, 0.05);
        EXPECT_EQ(text(typing), c.typed) << c.level;
        engine.destroy(typing.object());
    }
}

TEST_F(TypeWriter, EachStepAddsOneWholeCharacterEveryFiftiethOfASecond) {
    engine.store().set_int("Level_Num", 1);
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8. Stepping by bytes would put broken
    // characters on the label in between.
    UITextTypeWriter& typing = writer({"aé€😀"}, "old");
    std::vector<std::string> seen;
    // Attached after "old" was set and before activation, so the first label event seen is the
    // emptying.
    engine.trace().set_listener([&](const bw::Trace::Fields& line) {
        if (line["ev"] == "label") seen.push_back(line["text"]);
    });
    typing.object().set_active(true);
    frames(6, 0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "aé", "aé€", "aé€😀"}));
}

TEST_F(TypeWriter, HidingStopsTheTypingAndShowingAgainStartsOver) {
    engine.store().set_int("Level_Num", 1);
    UITextTypeWriter& typing = writer({"abcdef"}, "");
    typing.object().set_active(true);
    frames(2, 0.05);
    typing.object().set_active(false);
    frames(10, 0.05);
    // Activation types "a" at once and the two frames add "b" and "c". The ten frames while hidden
    // must add nothing.
    EXPECT_EQ(text(typing), "abc");
    typing.object().set_active(true);
    EXPECT_EQ(text(typing), "a");
}

TEST_F(TypeWriter, AnEmptyTextEndsAtOnceAndNoTextsAtAllIsLoggedOnce) {
    engine.store().set_int("Level_Num", 1);
    UITextTypeWriter& empty_text = writer({""}, "old");
    empty_text.object().set_active(true);
    frames(2);
    EXPECT_EQ(text(empty_text), "");

    UITextTypeWriter& none = writer({}, "old");
    // Shown twice to prove that the message is not repeated on the second activation, either.
    for (int i = 0; i < 2; ++i) {
        none.object().set_active(true);
        frames(2);
        none.object().set_active(false);
    }
    EXPECT_EQ(text(none), "old");
    EXPECT_EQ(logs, std::vector<std::string>{"UITextTypeWriter on Briefing has no texts; nothing is typed"});
}

class Orbit : public MenuEffects {
protected:
    // The base SetUp must still run, as it attaches the log listener. The camera starts 3 above
    // the centre and 10 away horizontally, the figures a later test expects the orbit to keep.
    void SetUp() override {
        MenuEffects::SetUp();
        bw::Object& centre = engine.create("Centre");
        centre.set_position({0, 0, 0});
        bw::Object& camera = engine.create("Camera");
        camera.set_position({0, 3, -10});
        lens = &camera.add<bw::Camera>();
        orbit = &camera.add<camorbit>();
        orbit->target = bw::ObjectRef(centre);
        orbit->rotatio = true;
    }
    /// The camera's heading around the centre, degrees.
    float heading() const {
        // The arguments are x then z, so the angle is measured from +z; the starting place (0,
        // -10) reads as 180.
        const glm::vec3 p = orbit->object().position();
        return glm::degrees(std::atan2(p.x, p.z));
    }
    camorbit* orbit = nullptr;
    bw::Camera* lens = nullptr;
};

TEST_F(Orbit, IdleItSettlesAtATenthOfADegreeAFrameAndDraggingTurnsFasterAndZoomsIn) {
    frames(120);
    EXPECT_NEAR(orbit->x, 0.1f, 1e-4f);
    EXPECT_NEAR(lens->field_of_view, 60.0f, 1e-3f);

    engine.pointer().press({600, 300});
    for (int i = 1; i <= 120; ++i) {
        // The pointer has to move again before each frame to keep the turn going. The clamped 2
        // units times a speed of 5 make the goal of 10 degrees a frame.
        engine.pointer().move_to({600.0f + 40.0f * static_cast<float>(i), 300});  // 4 units a frame, clamped to 2
        frames(1);
    }
    EXPECT_NEAR(orbit->x, 10.0f, 0.01f) << "2 units x speed 5";
    EXPECT_LT(lens->field_of_view, 52.0f);
    EXPECT_GE(lens->field_of_view, 50.0f);

    // With the drag over, the turn eases back to the idle speed.
    engine.pointer().release();
    frames(120);
    EXPECT_NEAR(orbit->x, 0.1f, 1e-3f);
}

TEST_F(Orbit, ALongFrameReachesTheGoalWithoutPassingIt) {
    orbit->x = 30.0f;
    lens->field_of_view = 40.0f;
    // Easing in proportion to frame time can ask for more than the whole remaining way when a
    // frame is long. The step must be capped so that x lands on 0.1 instead of swinging past it.
    frames(1, 0.333);
    EXPECT_NEAR(orbit->x, 0.1f, 1e-5f);
    for (int i = 0; i < 40; ++i) {
        frames(1, 2.0);
        EXPECT_NEAR(orbit->x, 0.1f, 1e-5f);
        // The view widens from 40 towards 60 and must not overshoot in any of the two-second
        // frames.
        EXPECT_LE(lens->field_of_view, 60.0f);
    }
    EXPECT_NEAR(lens->field_of_view, 60.0f, 1e-3f);
}

TEST_F(Orbit, ItLooksAtTheCentreAndTurnsAroundItAtItsDistance) {
    frames(60);
    const glm::vec3 p = orbit->object().position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 10.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    EXPECT_GT(std::abs(heading() - 180.0f), 1.0f) << "it moved";
    const glm::vec3 towards = glm::normalize(-p);
    // The centre is at the origin, so -p points to it. A dot product above 0.999 allows about 2.6
    // degrees of error.
    EXPECT_GT(glm::dot(orbit->object().forward(), towards), 0.999f);
}

TEST_F(Orbit, WithoutRotatioADragChangesNothing) {
    orbit->rotatio = false;
    engine.pointer().press({0, 0});
    // A drag of 400 pixels would speed up the turn if rotatio were on; here the idle speed must
    // remain.
    engine.pointer().move_to({400, 0});
    frames(120);
    EXPECT_NEAR(orbit->x, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace busway::test
