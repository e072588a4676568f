/*
 * Checks how a JSON text becomes widgets in two stages: loading, which reads a file against the
 * scripts and colours a vocabulary allows, and building, which makes the widgets in an engine and
 * ties them to live scripts. Faults in the text come out as DataError, naming file, entry and
 * field, from either stage; faults of the calling code come out as std::logic_error. Two small
 * scripts play the part of a game's own and record what their handlers receive. Most tests go
 * through Built, which loads on construction and builds on request.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/data/DataReader.h"
#include "scenes/ui/UiLayout.h"
#include "scenes/ui/UiLayoutBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace busway::test {
namespace {

namespace fs = std::filesystem;

/// A level menu as a layout sees it: a title, a row of level buttons, a back button.
class LevelMenu : public bw::Script<LevelMenu> {
public:
    static constexpr const char* script_name = "LevelMenu";
    // What is listed here is what a layout may name; LevelMenu.subtitle and LevelMenu.OnPlay are
    // refused because they are not. The parameter counts as well: OnLevelButton takes an int, so
    // its handler is written with a number, and OnBack must be written without one.
    static void describe(bw::ScriptBuilder<LevelMenu>& s) {
        s.field("title", &LevelMenu::title)
            .field("buttons", &LevelMenu::buttons)
            .method("OnLevelButton", &LevelMenu::OnLevelButton)
            .method("OnBack", &LevelMenu::OnBack);
    }
    // Wants a widget with a Label, so binding a panel here loads but is refused when the layout is
    // built.
    bw::Ref<bw::Label> title;
    // A list takes one widget for each binding, in the order of the layout, so the copies of a
    // repeated button land at their number less one.
    std::vector<bw::Ref<bw::Button>> buttons;
    std::vector<int> chosen;
    int backs = 0;
    void OnLevelButton(int level) { chosen.push_back(level); }
    void OnBack() { ++backs; }
};

/// A script that lives on a widget of the layout, reached by the buttons below it.
class Keypad : public bw::Script<Keypad> {
public:
    static constexpr const char* script_name = "Keypad";
    static void describe(bw::ScriptBuilder<Keypad>& s) { s.method("OnKeyDown", &Keypad::OnKeyDown); }
    int presses = 0;
    void OnKeyDown() { ++presses; }
};

UiVocabulary menu_vocabulary() {
    UiVocabulary vocabulary;
    vocabulary.scripts = {&bw::ScriptType::of<LevelMenu>(), &bw::ScriptType::of<Keypad>()};
    // A colour of the game. A file may not define it again, and it is counted in the lists of
    // known colours: eleven in a file and this one make the 12 in all.
    vocabulary.colours = {{"gauge_green", {0.2f, 0.8f, 0.3f, 1.0f}}};
    return vocabulary;
}

/// A file of the test's own, named for the test and the process: test programs run side by side.
class LayoutFile {
public:
    // Needs a running test, as GoogleTest has no current test info outside one. Two of these alive
    // in one test would share a path, and the first to go would delete the other's file, so each
    // use here ends before the next begins.
    explicit LayoutFile(const std::string& text)
        : path_(fs::temp_directory_path() /
                ("busway-layout-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json")) {
        // The stream is a temporary, closed and flushed at the end of this statement, so the text
        // is written out before a load opens the path.
        std::ofstream(path_) << text;
    }
    ~LayoutFile() { fs::remove(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// What loading `text` says after the file's name; "accepted" when it loads.
std::string refusal(const std::string& text) {
    // Named and not a temporary in the call, so the file is there until the message has been taken
    // apart.
    const LayoutFile file(text);
    try {
        // The layout itself is thrown away; what matters is whether this throws. Exceptions other
        // than DataError pass through and fail the test.
        UiLayout::load(file.path(), menu_vocabulary());
    } catch (const DataError& error) {
        const std::string message = error.what();
        // The path has the process id in it and differs from run to run, so it is cut off before
        // the comparison.
        const std::string named = file.path().string() + ": ";
        // A message that does not begin with the file's path gets words that no case expects, so
        // each case also checks that the file is named.
        return message.starts_with(named) ? message.substr(named.size()) : "the file is not named: " + message;
    }
    return "accepted";
}

/// A layout of one canvas, "Menu", holding `widgets`.
std::string menu_with(const std::string& widgets, const std::string& colours = "") {
    // Both arguments are JSON text and are put in unchecked, which lets a case pass broken pieces:
    // with 3 for the widgets, the canvas has the children [3]. Several widgets are written with
    // commas between them. When colours is empty its key is left out, so the file then has just
    // its widgets.
    return "{" + (colours.empty() ? "" : R"("colours": )" + colours + ", ") +
           R"("widgets": [{"kind": "canvas", "name": "Menu", "children": [)" + widgets + "]}]}";
}

// Each case has a fault the loader must name by its path in the file, such as
// widgets[0].children[0].size[1]. The path counts entries from 0 as they are written. Of two
// widgets with one name the second is blamed, at children[1].
TEST(UiLayout, AWrongLayoutIsRefusedNamingTheFileTheEntryAndTheField) {
    // The path of the first widget in the canvas that menu_with makes. A fault in a copy of a
    // repeated widget carries this path too, since the copies come from one entry; the number
    // shows in the text found, as in LevelMenu.OnLevel1.
    const std::string in = "widgets[0].children[0]";
    // Where a layout has two faults, the case fixes which is told first. With widget in place of
    // widgets, the missing key comes before the unknown one. With an empty list and a stray colors
    // key, the unknown key comes before the empty list.
    const struct {
        // Some texts are raw strings with the delimiter j, because a closing bracket followed by a
        // quote, as after a handler's number, would end the plain form early.
        std::string layout;
        // Limits can depend on other values. The second corner of an anchor may not be below the
        // first, so after 0.5 the range is 0.5 to 1; columns may not exceed the count, so with 4
        // copies the range is 1 to 4. A size runs from 1 to 4096 on a fixed axis but from -4096 to
        // 4096 on a stretched one, where it is a margin.
        std::string message;
    } cases[] = {
        // The file as a whole.
        {"[]", "top level: expected an object, found a list of 0"},
        {R"({"widget": []})", "widgets: missing"},
        {R"({"widgets": []})", "widgets: expected at least one canvas, found a list of 0"},
        {R"({"widgets": {}})", "widgets: expected a list of widgets, found an object"},
        {menu_with("") + R"(x)", "not valid JSON"},
        {R"({"widgets": [], "colors": {}})", "colors: expected colours or widgets, found an unknown key"},
        // Kinds and where they stand.
        {R"({"widgets": [{"kind": "panel", "name": "P"}]})",
         "widgets[0].kind: expected canvas (the top widgets are canvases), found text \"panel\""},
        {menu_with(R"({"kind": "canvas", "name": "C"})"),
         in + ".kind: expected a widget other than a canvas (canvases stand at the top), found text \"canvas\""},
        {menu_with(R"({"kind": "dial", "name": "D"})"),
         in + ".kind: expected canvas, panel, label, image, button or slider, found text \"dial\""},
        {menu_with(R"({"name": "D"})"), in + ".kind: missing"},
        {menu_with("3"), in + ": expected an object, found 3"},
        // Names.
        {menu_with(R"({"kind": "panel"})"), in + ".name: missing"},
        {menu_with(R"({"kind": "panel", "name": "A/B"})"),
         in + ".name: expected a name, without '/', found text \"A/B\""},
        {menu_with(R"({"kind": "panel", "name": ""})"), in + ".name: expected a name, without '/', found text \"\""},
        {menu_with(R"({"kind": "panel", "name": "Same"}, {"kind": "label", "name": "Same"})"),
         "widgets[0].children[1].name: expected a name that no other widget beside it has, found text \"Same\""},
        // Keys: unknown ones, and those of another kind.
        {menu_with(R"({"kind": "panel", "name": "P", "colr": [1, 0, 0, 1]})"),
         in + ".colr: expected a key that a panel takes (kind, name, children, repeat, anchor, offset, size, colour, "
              "active, bind), found an unknown key"},
        // A key or name the file made up is shown printable, so no terminal control reaches the console.
        {menu_with(R"({"kind": "button", "name": "B", "on_p\u007fint\u001b[2J": 1})"),
         in + ".on_p\\x7fint\\x1b[2J: expected a key that a button takes"},
        {R"({"widgets": [{"kind": "canvas", "name": "C"}], "\u0007": 1})",
         "\\x07: expected colours or widgets, found an unknown key"},
        {menu_with(R"({"kind": "panel", "name": "\u001b]0;x\u0007"}, {"kind": "label", "name": "\u001b]0;x\u0007"})"),
         "widgets[0].children[1].name: expected a name that no other widget beside it has, found text "
         "\"\\x1b]0;x\\x07\""},
        {menu_with(R"({"kind": "label", "name": "L", "caption": "OK"})"),
         in + ".caption: expected a key that a label takes (kind, name, children, repeat, anchor, offset, size, "
              "colour, text, active, bind), found an unknown key"},
        {menu_with(R"({"kind": "panel", "name": "P", "on_click": "LevelMenu.OnBack"})"),
         in + ".on_click: expected a key that a panel takes"},
        {menu_with(R"({"kind": "slider", "name": "S", "colour": "gauge_green"})"),
         in + ".colour: expected a key that a slider takes"},
        {R"({"widgets": [{"kind": "canvas", "name": "C", "size": [10, 10]}]})",
         "widgets[0].size: expected a key that a canvas takes (kind, name, children, active, bind, sort_order), found "
         "an unknown key"},
        {menu_with(R"({"kind": "panel", "name": "P", "sort_order": 1})"), in + ".sort_order: expected a key that a panel"},
        {R"({"widgets": [{"kind": "canvas", "name": "C", "sort_order": 0.5}]})",
         "widgets[0].sort_order: expected a whole number, found 0.5"},
        {R"({"widgets": [{"kind": "canvas", "name": "C", "sort_order": 2000}]})",
         "widgets[0].sort_order: expected a whole number from -1000 to 1000, found 2000"},
        // Places.
        {menu_with(R"({"kind": "panel", "name": "P", "anchor": [0, 1]})"),
         in + ".anchor: expected a size beside it (a widget without one fills its parent), found no size"},
        {menu_with(R"({"kind": "panel", "name": "P", "anchor": [1.5, 0], "size": [10, 10]})"),
         in + ".anchor[0]: expected a number from 0 to 1, found 1.5"},
        {menu_with(R"({"kind": "panel", "name": "P", "size": [0, 40]})"),
         in + ".size[0]: expected a number from 1 to 4096, found 0"},
        {menu_with(R"({"kind": "panel", "name": "P", "anchor": [0, 1, 1], "size": [10, 10]})"),
         in + ".anchor: expected [x, y] or [[x0, y0], [x1, y1]], found a list of 3"},
        {menu_with(R"({"kind": "panel", "name": "P", "anchor": [[0.5, 1], [0.2, 1]], "size": [10, 10]})"),
         in + ".anchor[1][0]: expected a number from 0.5 to 1, found 0.2"},
        {menu_with(R"({"kind": "panel", "name": "P", "anchor": [[0, 1], 1], "size": [10, 10]})"),
         in + ".anchor[1]: expected [x, y], found 1"},
        // A stretched axis takes a margin, which may be none or negative; the fixed one still a size.
        {menu_with(R"({"kind": "panel", "name": "P", "anchor": [[0, 1], [1, 1]], "size": [-40, 0]})"),
         in + ".size[1]: expected a number from 1 to 4096, found 0"},
        {menu_with(R"({"kind": "panel", "name": "P", "anchor": [[0, 0], [1, 1]], "size": [0, -5000]})"),
         in + ".size[1]: expected a number from -4096 to 4096, found -5000"},
        {menu_with(R"({"kind": "panel", "name": "P", "offset": [10, 20, 30]})"),
         in + ".offset: expected [x, y], found a list of 3"},
        {menu_with(R"({"kind": "panel", "name": "P", "offset": [10, "up"]})"),
         in + ".offset[1]: expected a number, found text \"up\""},
        // Colours: by name from the file or the game, or as four channels.
        {menu_with(R"({"kind": "panel", "name": "P", "colour": "teal"})", R"({"box": [0, 0, 0, 1]})"),
         in + ".colour: expected [r, g, b, a] or a colour named in the file or by the game (box, gauge_green), found "
              "text \"teal\""},
        {menu_with(R"({"kind": "panel", "name": "P", "colour": "teal"})", R"({"\u001bbox": [0, 0, 0, 1]})"),
         in + ".colour: expected [r, g, b, a] or a colour named in the file or by the game (\\x1bbox, gauge_green), "
              "found text \"teal\""},
        {menu_with(R"({"kind": "panel", "name": "P", "colour": "teal"})",
                   R"({"c01": [0, 0, 0, 1], "c02": [0, 0, 0, 1], "c03": [0, 0, 0, 1], "c04": [0, 0, 0, 1],
                       "c05": [0, 0, 0, 1], "c06": [0, 0, 0, 1], "c07": [0, 0, 0, 1], "c08": [0, 0, 0, 1],
                       "c09": [0, 0, 0, 1], "c10": [0, 0, 0, 1], "c11": [0, 0, 0, 1]})"),
         in + ".colour: expected [r, g, b, a] or a colour named in the file or by the game (c01, c02, c03, c04, c05, "
              "c06, c07, c08, c09, c10, ... (12 in all)), found text \"teal\""},
        {menu_with(R"({"kind": "panel", "name": "P", "colour": [1, 0, 0]})"),
         in + ".colour: expected [r, g, b, a], found a list of 3"},
        {menu_with(R"({"kind": "panel", "name": "P", "colour": [1, 0, 0, 2]})"),
         in + ".colour[3]: expected a number from 0 to 1, found 2"},
        {menu_with("", R"({"box": [0, 0, 0]})"), "colours.box: expected [r, g, b, a], found a list of 3"},
        {menu_with("", R"({"gauge_green": [0, 1, 0, 1]})"),
         "colours.gauge_green: expected a name that the game's colours do not use, found one they use"},
        {menu_with("", "[]"), "colours: expected an object of named colours, found a list of 0"},
        // What one kind shows.
        {menu_with(R"({"kind": "image", "name": "I", "fill": "vertical"})"),
         in + ".fill: expected \"none\", \"horizontal\" or \"radial\", found text \"vertical\""},
        {menu_with(R"({"kind": "button", "name": "B", "role": "exit"})"),
         in + ".role: expected \"back\", \"confirm\", \"horn\", \"door\", \"pause\" or \"reset\", found text \"exit\""},
        {menu_with(R"({"kind": "label", "name": "L", "role": "back"})"), in + ".role: expected"},
        {menu_with(R"({"kind": "slider", "name": "S", "value": 2})"),
         in + ".value: expected a number from 0 to 1, found 2"},
        {menu_with(R"({"kind": "label", "name": "L", "text": 12})"), in + ".text: expected text, found 12"},
        {menu_with(R"({"kind": "panel", "name": "P", "active": "no"})"),
         in + ".active: expected true or false, found text \"no\""},
        {menu_with(R"({"kind": "panel", "name": "P", "children": {}})"),
         in + ".children: expected a list of widgets, found an object"},
        // Bindings: a declared field of a script the layout may name.
        {menu_with(R"({"kind": "label", "name": "L", "bind": "Menu.title"})"),
         in + ".bind: expected a script this layout may name (LevelMenu, Keypad), found text \"Menu.title\""},
        {menu_with(R"({"kind": "label", "name": "L", "bind": "LevelMenu.subtitle"})"),
         in + ".bind: expected a field that LevelMenu declares, found text \"LevelMenu.subtitle\""},
        {menu_with(R"({"kind": "label", "name": "L", "bind": "title"})"),
         in + ".bind: expected Class.field, found text \"title\""},
        {menu_with(R"j({"kind": "label", "name": "L", "bind": "LevelMenu.title(1)"})j"),
         in + ".bind: expected Class.field, found text \"LevelMenu.title(1)\""},
        // Handlers: a declared method, with a number exactly when it takes one.
        {menu_with(R"({"kind": "button", "name": "B", "on_click": "LevelMenu.OnPlay"})"),
         in + ".on_click: expected a method that LevelMenu declares, found text \"LevelMenu.OnPlay\""},
        {menu_with(R"({"kind": "button", "name": "B", "on_click": "LevelMenu.OnLevelButton"})"),
         in + ".on_click: expected LevelMenu.OnLevelButton(number): it takes a number, found text "
              "\"LevelMenu.OnLevelButton\""},
        {menu_with(R"j({"kind": "button", "name": "B", "on_pointer_down": "LevelMenu.OnBack(2)"})j"),
         in + ".on_pointer_down: expected LevelMenu.OnBack with no number: it takes none, found text "
              "\"LevelMenu.OnBack(2)\""},
        {menu_with(R"j({"kind": "button", "name": "B", "on_click": "LevelMenu.OnLevelButton(two)"})j"),
         in +
             ".on_click: expected Class.Handler or Class.Handler(number), found text \"LevelMenu.OnLevelButton(two)\""},
        {menu_with(R"({"kind": "button", "name": "B", "on_click": "LevelMenu.OnLevelButton(1"})"),
         in + ".on_click: expected Class.Handler or Class.Handler(number)"},
        {menu_with(R"({"kind": "button", "name": "B", "on_click": ".OnBack"})"),
         in + ".on_click: expected Class.Handler or Class.Handler(number), found text \".OnBack\""},
        {menu_with(R"({"kind": "button", "name": "B", "on_pointer_up": "Keypad.OnKeyDown.x"})"),
         in + ".on_pointer_up: expected Class.Handler or Class.Handler(number)"},
        {menu_with(R"({"kind": "button", "name": "B", "on_click": 3})"), in + ".on_click: expected text, found 3"},
        {menu_with(R"({"kind": "button", "name": "B", "on_click": []})"),
         in + ".on_click: expected Class.Handler or a list of at least one, found a list of 0"},
        {menu_with(R"({"kind": "button", "name": "B", "on_click": ["LevelMenu.OnBack", "LevelMenu.OnPlay"]})"),
         in + ".on_click[1]: expected a method that LevelMenu declares"},
        // Repeats.
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": {"count": 0, "step": [0, 10]}})"),
         in + ".repeat.count: expected a whole number from 1 to 100, found 0"},
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": {"count": 2}})"), in + ".repeat.step: missing"},
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": {"count": 2, "step": [0, 10], "every": 2}})"),
         in + ".repeat.every: expected count, first, step, columns or row_step, found an unknown key"},
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": {"count": 4, "step": [10, 0], "columns": 0, "row_step": [0, 9]}})"),
         in + ".repeat.columns: expected a whole number from 1 to 4, found 0"},
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": {"count": 4, "step": [10, 0], "columns": 5, "row_step": [0, 9]}})"),
         in + ".repeat.columns: expected a whole number from 1 to 4, found 5"},
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": {"count": 4, "step": [10, 0], "columns": 2}})"),
         in + ".repeat.row_step: missing"},
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": {"count": 4, "step": [10, 0], "row_step": [0, 9]}})"),
         in + ".repeat.row_step: expected columns beside row_step, found an unknown key"},
        {menu_with(R"({"kind": "panel", "name": "P{n}", "repeat": 2})"), in + ".repeat: expected an object, found 2"},
        {menu_with(R"({"kind": "panel", "name": "Row", "repeat": {"count": 2, "step": [0, 10]}})"),
         in + ".name: expected a name that no other widget beside it has, found text \"Row\""},
        {menu_with(R"({"kind": "panel", "name": "Row{n}", "repeat": {"count": 2, "step": [0, 10]},
                       "children": [{"kind": "panel", "name": "Cell{n}", "repeat": {"count": 2, "step": [10, 0]}}]})"),
         in + ".children[0].repeat: expected no repeat inside a repeated widget, found a repeat"},
        {R"({"widgets": [{"kind": "canvas", "name": "C{n}", "repeat": {"count": 2, "step": [0, 10]}}]})",
         "widgets[0].repeat: expected no repeat on a canvas, found a repeat"},
        // A fault in one copy names the copy by what it became.
        {menu_with(R"({"kind": "button", "name": "Key{n}", "on_click": "LevelMenu.OnLevel{n}",
                       "repeat": {"count": 2, "step": [0, 10]}})"),
         in + ".on_click: expected a method that LevelMenu declares, found text \"LevelMenu.OnLevel1\""},
    };
    for (const auto& c : cases) {
        const std::string message = refusal(c.layout);
        // Comparing the start lets a case stop early where the rest, such as the full list of
        // keys, is spelled out by another case. The output gives the layout too, as the cases have
        // no names.
        EXPECT_TRUE(message.starts_with(c.message))
            << c.layout << "\n  said: " << message << "\n  expected: " << c.message;
    }
}

/// A layout built for a test, with the scripts it reaches.
struct Built {
    // Loads at once, so a text that is refused throws from here, before a test has built a widget.
    explicit Built(const std::string& text) : file(text), layout(UiLayout::load(file.path(), menu_vocabulary())) {}
    UiBuilt build(UiScripts& scripts) { return build_ui_layout(engine, layout, scripts); }
    UiBuilt build() {
        UiScripts scripts;
        scripts.add(menu);
        return build(scripts);
    }

    // Members are made in the order they stand and destroyed in reverse. The engine comes first,
    // because menu is created in it, and the file comes before the layout, which is loaded from
    // its path.
    bw::Engine engine;
    LevelMenu& menu = engine.create("LevelMenu").add<LevelMenu>();
    // Kept after loading, so that a test can compare its path with the one that a fault at
    // building names.
    LayoutFile file;
    UiLayout layout;
};

TEST(UiLayout, ARepeatLaysOutNumberedCopiesThatReachTheirOwnNumber) {
    // Inside a repeat, {n} becomes the copy's number in the name, the caption, the handler and the
    // text of a child alike.
    Built menu(menu_with(R"j({
        "kind": "panel", "name": "Row", "anchor": [0.5, 0.5], "size": [1200, 100],
        "children": [
            {"kind": "button", "name": "Level{n}", "anchor": [0, 0.5], "offset": [40, 0], "size": [50, 50], "caption": "{n}",
             "on_click": "LevelMenu.OnLevelButton({n})", "bind": "LevelMenu.buttons",
             "repeat": {"count": 20, "step": [58, 0]},
             "children": [{"kind": "label", "name": "Stars", "text": "level {n} of 20"}]}
        ]})j"));
    const UiBuilt built = menu.build();
    const bw::Object& row = built.at("Menu/Row");
    ASSERT_EQ(row.child_count(), 20u);
    // Copies are numbered from 1 when the layout gives no first number, while children are indexed
    // from 0.
    for (int n = 1; n <= 20; ++n) {
        const bw::Object& button = row.child(static_cast<std::size_t>(n - 1));
        const std::string number = std::to_string(n);
        EXPECT_EQ(button.name(), "Level" + number);
        // The first copy stands at the offset and each further one a step on: copy 7 is at 40 + 58
        // * 6 = 388.
        EXPECT_EQ(button.get<bw::RectTransform>()->anchored_position(), glm::vec2(40.0f + 58.0f * (n - 1), 0.0f));
        // A button's caption turns into a child named Caption with a label, beside the children
        // the layout lists.
        EXPECT_EQ(button.find_path("Caption")->get<bw::Label>()->text(), number);
        EXPECT_EQ(button.find_path("Stars")->get<bw::Label>()->text(), "level " + number + " of 20");
        EXPECT_EQ(menu.menu.buttons.at(static_cast<std::size_t>(n - 1)).get(), button.get<bw::Button>())
            << "bound in order";
    }
    // Finds a button by script, method and number; the nineteen other buttons bound to the same
    // method carry other numbers.
    bw::Button* seventh = bw::Button::find_bound(menu.engine, "LevelMenu", "OnLevelButton", 7);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(&seventh->object(), &built.at("Menu/Row/Level7"));
    seventh->press();
    EXPECT_EQ(menu.menu.chosen, std::vector<int>{7});
}

TEST(UiLayout, ARepeatWithColumnsLaysItsCopiesOutInRows) {
    Built menu(menu_with(R"({"kind": "panel", "name": "Cell{n}", "size": [40, 40], "offset": [10, 20],
                             "repeat": {"count": 7, "step": [50, 0], "columns": 3, "row_step": [0, -60]}})"));
    const UiBuilt built = menu.build();
    const bw::Object& canvas = built.at("Menu");
    ASSERT_EQ(canvas.child_count(), 7u);
    // Copy i, from 0, is moved by i % 3 steps and i / 3 row steps. For i = 5 that is 10 + 2 * 50 =
    // 110 and 20 - 60 = -40; for i = 6 it is 10 and 20 - 120 = -100.
    const glm::vec2 expected[] = {{10, 20}, {60, 20}, {110, 20}, {10, -40}, {60, -40}, {110, -40}, {10, -100}};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(canvas.child(i).get<bw::RectTransform>()->anchored_position(), expected[i]) << canvas.child(i).name();
    }
}

TEST(UiLayout, ARepeatCountsFromItsFirstNumber) {
    Built menu(menu_with(
        R"({"kind": "label", "name": "Lap{n}", "text": "{n}{n}", "repeat": {"count": 3, "first": 0, "step": [0, -30]}},
                             {"kind": "label", "name": "Total", "text": "{n}"})"));
    const UiBuilt built = menu.build();
    const bw::Object& canvas = built.at("Menu");
    ASSERT_EQ(canvas.child_count(), 4u);
    EXPECT_EQ(canvas.child(0).name(), "Lap0");
    EXPECT_EQ(canvas.child(2).name(), "Lap2");
    EXPECT_EQ(canvas.child(2).get<bw::Label>()->text(), "22");
    // The third copy is two steps on, and an omitted offset counts as none: 2 * -30 = -60.
    EXPECT_EQ(canvas.child(2).get<bw::RectTransform>()->anchored_position(), glm::vec2(0.0f, -60.0f));
    EXPECT_EQ(canvas.child(3).get<bw::Label>()->text(), "{n}") << "outside a repeat the braces are plain text";
}

TEST(UiLayout, WidgetsHoldTheirCornersAndEdgesAtEveryScreenShape) {
    // The panels anchor in different ways: Bar stretches along the top, Side along the left, Box
    // has a size but no anchor and sits in the middle, and Dim has neither and fills its parent.
    // Close hangs on Bar, so its place follows from a parent that is itself stretched.
    Built menu(R"({"widgets": [
        {"kind": "canvas", "name": "Menu", "children": [
            {"kind": "panel", "name": "Bar", "anchor": [[0, 1], [1, 1]], "offset": [0, -30], "size": [-40, 60],
             "children": [{"kind": "button", "name": "Close", "anchor": [1, 0.5], "offset": [-50, 0], "size": [70, 50]}]},
            {"kind": "panel", "name": "Side", "anchor": [[0, 0], [0, 1]], "offset": [50, 0], "size": [100, -120]},
            {"kind": "panel", "name": "Box", "size": [600, 400]},
            {"kind": "panel", "name": "Dim"}
        ]},
        {"kind": "canvas", "name": "Under", "sort_order": -1}
    ]})");
    const UiBuilt built = menu.build();
    const auto rect = [&](const char* path) { return built.at(path).get<bw::RectTransform>()->screen_rect(); };
    // Rectangles are the lower left corner and the size, with y upward. On 1280 by 720, Bar is
    // 1280 - 40 = 1240 wide and starts at 20; its centre is 30 below the top, so with a height of
    // 60 it starts at 660.
    const struct {
        bw::Screen screen;
        // Close is centred 50 left of Bar's right edge: 1260 - 50 - 35 = 1175, and 690 - 25 = 665.
        // Side is 720 - 120 = 600 high, or 840 on a screen 960 high. Box starts at (1280 - 600) /
        // 2 = 340.
        bw::ScreenRect bar, close, side, box;
    } cases[] = {
        {{1280, 720}, {{20, 660}, {1240, 60}}, {{1175, 665}, {70, 50}}, {{0, 60}, {100, 600}}, {{340, 160}, {600, 400}}},
        {{1600, 720}, {{20, 660}, {1560, 60}}, {{1495, 665}, {70, 50}}, {{0, 60}, {100, 600}}, {{500, 160}, {600, 400}}},
        {{1280, 960}, {{20, 900}, {1240, 60}}, {{1175, 905}, {70, 50}}, {{0, 60}, {100, 840}}, {{340, 280}, {600, 400}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        menu.engine.screen() = c.screen;
        EXPECT_EQ(rect("Menu/Bar"), c.bar);
        EXPECT_EQ(rect("Menu/Bar/Close"), c.close);
        EXPECT_EQ(rect("Menu/Side"), c.side);
        EXPECT_EQ(rect("Menu/Box"), c.box);
        EXPECT_EQ(rect("Menu/Dim"), (bw::ScreenRect{{0, 0}, {static_cast<float>(c.screen.width),
                                                               static_cast<float>(c.screen.height)}}));
    }
    // The canvas that sorts lower is drawn, and found by fingers, under the one built before it.
    const std::vector<const bw::Object*> order = bw::Canvas::drawing_order(menu.engine);
    const auto at = [&](const bw::Object* root) { return std::find(order.begin(), order.end(), root) - order.begin(); };
    // canvases keeps the order of the layout, so 1 is Under, whose sort_order of -1 puts it before
    // Menu, which gives none.
    EXPECT_LT(at(built.canvases.at(1)), at(built.canvases.at(0)));
}

TEST(UiLayout, ScriptsMadeOnAWidgetAreReachedByTheButtonsBelowIt) {
    // Pad starts inactive, to check that a script is made and its buttons are tied on a widget
    // that is not shown.
    Built menu(menu_with(R"({"kind": "panel", "name": "Pad", "active": false,
                             "children": [{"kind": "button", "name": "Key", "on_pointer_down": "Keypad.OnKeyDown"}]},
                            {"kind": "button", "name": "Back", "on_click": "LevelMenu.OnBack"})"));
    UiScripts scripts;
    // Keypad cannot exist before Pad does, so instead of a script the builder is handed a function
    // to run on the widget at that path.
    scripts.add(menu.menu).add_on("Menu/Pad", [](bw::Object& pad) -> bw::Behaviour& { return pad.add<Keypad>(); });
    const UiBuilt built = menu.build(scripts);
    bw::Object& pad = built.at("Menu/Pad");
    ASSERT_NE(pad.get<Keypad>(), nullptr);
    EXPECT_FALSE(pad.active_self());
    const bw::ButtonHandler& down = built.at("Menu/Pad/Key").get<bw::Button>()->on_pointer_down().at(0);
    EXPECT_EQ(down.target.get(), pad.get<Keypad>());
    built.at("Menu/Back").get<bw::Button>()->press();
    EXPECT_EQ(menu.menu.backs, 1);
}

TEST(UiLayout, ABindingToAWidgetThatLacksWhatTheFieldWantsIsRefusedWhenBuilt) {
    // Loading accepts this text, since LevelMenu does declare title; that Banner has no label
    // comes out when the widgets are made.
    Built menu(menu_with(
        R"({"kind": "label", "name": "Heading"}, {"kind": "panel", "name": "Banner", "bind": "LevelMenu.title"})"));
    try {
        menu.build();
        // Reached when nothing was thrown; without it the test would pass on a layout that builds.
        ADD_FAILURE() << "built";
    } catch (const DataError& error) {
        // The whole message is compared, and it still names the file although the text was read
        // earlier. Banner is the second child, hence children[1].
        EXPECT_EQ(std::string(error.what()), menu.file.path().string() +
                                                 ": widgets[0].children[1].bind: expected a widget with what "
                                                 "LevelMenu.title wants, found a panel");
    }
}

TEST(UiLayout, ScriptsTheBuilderLacksAreFaultsOfTheCallingCode) {
    // Accepted as a layout, because the vocabulary knows Keypad; what lacks it is the set of
    // scripts handed to the builder.
    const std::string keypad = menu_with(R"({"kind": "button", "name": "Key", "on_click": "Keypad.OnKeyDown"})");
    const struct {
        std::string layout;
        // Fills the scripts for one case. In the second, Keypad is named but offered for a path
        // the layout lacks, and the message is about the script; in the third no widget names it,
        // so the lacking path is what remains to report.
        std::function<void(UiScripts&, LevelMenu&)> give;
        std::string fault;
    } cases[] = {
        {keypad, [](UiScripts& s, LevelMenu& m) { s.add(m); }, "names Keypad, which its builder was not given"},
        {keypad,
         [](UiScripts& s, LevelMenu&) {
             s.add_on("Menu/Pad", [](bw::Object& pad) -> bw::Behaviour& { return pad.add<Keypad>(); });
         },
         "names Keypad, which its builder was not given"},
        {menu_with(""),
         [](UiScripts& s, LevelMenu&) {
             s.add_on("Menu/Pad", [](bw::Object& pad) -> bw::Behaviour& { return pad.add<Keypad>(); });
         },
         "a script was to be added to Menu/Pad, which the layout lacks"},
        {menu_with(""), [](UiScripts& s, LevelMenu& m) { s.add(m).add(m); }, "a layout is given two LevelMenu scripts"},
    };
    for (const auto& c : cases) {
        Built menu(c.layout);
        UiScripts scripts;
        try {
            // Inside the try as well, since the fault may come from adding a script or from
            // building.
            c.give(scripts, menu.menu);
            menu.build(scripts);
            ADD_FAILURE() << "built: " << c.layout;
        } catch (const std::logic_error& fault) {
            EXPECT_NE(std::string(fault.what()).find(c.fault), std::string::npos) << fault.what();
        }
    }
}

TEST(UiLayout, WidgetsAreFoundByTheirPath) {
    const LayoutFile file(
        menu_with(R"({"kind": "panel", "name": "Row", "children": [{"kind": "label", "name": "Title"}]})"));
    const UiLayout layout = UiLayout::load(file.path(), menu_vocabulary());
    ASSERT_NE(layout.find("Menu/Row/Title"), nullptr);
    EXPECT_EQ(layout.find("Menu/Row/Title")->kind, UiKind::label);
    EXPECT_EQ(layout.find("Menu/Row/Title")->entry, "widgets[0].children[0].children[0]");
    // A path has to name each step: leaving out Row finds nothing, and neither does going on below
    // a label without children.
    EXPECT_EQ(layout.find("Menu/Title"), nullptr);
    EXPECT_EQ(layout.find("Menu/Row/Title/Caption"), nullptr);
    // The kinds are alternatives, so a label satisfies a list of label and button; the last words
    // are there for the message.
    EXPECT_NO_THROW(layout.require("Menu/Row/Title", {UiKind::label, UiKind::button}, "the heading"));
    // A path that leads nowhere is blamed on widgets as a whole, one that leads to the wrong kind
    // on that entry's kind.
    const struct {
        std::string path;
        std::string message;
    } refused[] = {
        {"Menu/Title", "widgets: expected a label or button Menu/Title (the heading), found none"},
        {"Menu/Row",
         "widgets[0].children[0].kind: expected a label or button Menu/Row (the heading), found text \"panel\""},
    };
    for (const auto& c : refused) {
        try {
            layout.require(c.path, {UiKind::label, UiKind::button}, "the heading");
            ADD_FAILURE() << c.path;
        } catch (const DataError& error) {
            EXPECT_EQ(std::string(error.what()), file.path().string() + ": " + c.message);
        }
    }
}

}  // namespace
}  // namespace busway::test
