/*
 * Turns a JSON layout file into a tree of UiWidget values and refuses what a layout cannot mean,
 * naming the file and the entry. UiLayout::load parses the file and hands it to LayoutReader,
 * which reads the file's own colours and then goes down the widget lists recursively. A widget's
 * properties are read through one table that also says which kinds take them. Value pairs a JSON
 * node with its path in the file, so a refusal can say where it stands. Repeats become separate
 * widgets during the walk, and find and require then search the finished tree by names joined with
 * '/'.
 */
#include "scenes/ui/UiLayout.h"

#include "platform/core/ScriptType.h"
#include "platform/settings/JsonText.h"
#include "scenes/data/DataReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>

namespace busway {

namespace {

using Json = nlohmann::json;

// Serves both directions, text to kind in LayoutReader::kind and kind to text in kind_name. The
// latter dereferences its match without testing for the end, so a new UiKind needs a row here.
constexpr std::array<std::pair<UiKind, std::string_view>, 6> kinds{{
    {UiKind::canvas, "canvas"},
    {UiKind::panel, "panel"},
    {UiKind::label, "label"},
    {UiKind::image, "image"},
    {UiKind::button, "button"},
    {UiKind::slider, "slider"},
}};

// Gives each kind its own bit from its place in the enum, so a set of kinds fits in one unsigned:
// canvas is 1, panel 2, label 4, image 8, button 16 and slider 32.
constexpr unsigned bit(UiKind kind) { return 1u << static_cast<unsigned>(kind); }
constexpr unsigned placed =
    bit(UiKind::panel) | bit(UiKind::label) | bit(UiKind::image) | bit(UiKind::button) | bit(UiKind::slider);
constexpr unsigned any_kind = placed | bit(UiKind::canvas);
// Everything placed except the slider: 62 without 32 leaves 30, so a "colour" key on a slider is
// refused as unknown.
constexpr unsigned tinted = placed & ~bit(UiKind::slider);

// Far enough beyond the 1280x720 layout for a panel that slides in from off screen.
constexpr float largest_extent = 4096.0f;
// The bound holds for one repeat entry. As repeats cannot nest, an entry yields at most this many
// widgets beside each other.
constexpr int most_copies = 100;
constexpr int most_orders = 1000;
constexpr std::size_t shown_colours = 10;
constexpr std::string_view copy_number = "{n}";

std::string joined(const std::vector<std::string>& words, std::string_view between) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : std::string(between)) + words[i];
    return text;
}

/// The names a layout may use: the vocabulary's scripts and colours, and the file's own colours.
struct Names {
    // Held by reference, so the caller's vocabulary has to outlive the reader. The finished layout
    // keeps only copied names and colours.
    const UiVocabulary& vocabulary;
    // Filled by read_colours before any widget is read, so a widget may use a colour wherever
    // "colours" stands in the file.
    std::map<std::string, glm::vec4, std::less<>> colours;

    const bw::ScriptType* script(std::string_view name) const {
        for (const bw::ScriptType* type : vocabulary.scripts) {
            if (type->name == name) return type;
        }
        return nullptr;
    }
    std::string script_names() const {
        std::vector<std::string> names;
        for (const bw::ScriptType* type : vocabulary.scripts) names.push_back(type->name);
        return names.empty() ? "none" : joined(names, ", ");
    }
    /// The names a colour may be given by, the file's own shown printable and the list cut after
    /// `shown_colours`: a file may name many, and any bytes.
    std::string colour_names() const {
        std::vector<std::string> names;
        for (const auto& [name, colour] : colours) names.push_back(bw::printable_text(name));
        for (const auto& [name, colour] : vocabulary.colours) names.push_back(name);
        // The count is taken before the list is cut. With 12 names the text shows ten and ends ",
        // ... (12 in all)"; the file's own come first, so the game's are the ones cut first.
        const std::size_t all = names.size();
        if (all <= shown_colours) return joined(names, ", ");
        names.resize(shown_colours);
        return joined(names, ", ") + ", ... (" + std::to_string(all) + " in all)";
    }
};

/// One JSON value of the file and where it stands, for reading it with a DataReader.
struct Value {
    // The file and the node are references and only the path is owned, so a Value must not outlive
    // the JSON document it points into. item and key return Values into that same document.
    const std::filesystem::path& file;
    const Json& json;
    std::string where;

    DataReader reader() const { return DataReader(file, json, where); }
    // The index is not checked here: callers test the array's size or loop within it first. Item 0
    // of "widgets" gets the path "widgets[0]".
    Value item(std::size_t index) const { return {file, json[index], where + "[" + std::to_string(index) + "]"}; }
    /// The field `name`; a missing one (or a value that is no object) is refused as DataReader does.
    Value key(const std::string& name) const {
        // Called for its refusal alone, the result being dropped. Without it a missing key would
        // reach at() below and raise the JSON library's own exception, with no file or path in it.
        if (!json.is_object() || !json.contains(name)) reader().field(name);
        // A key the file made up is echoed in every message about what lies under it.
        const std::string shown = bw::printable_text(name);
        // Under "widgets[0]" the key "size" becomes "widgets[0].size"; at the top level, where the
        // path is empty, there is no leading dot.
        return {file, json.at(name), where.empty() ? shown : where + "." + shown};
    }
    // For cases where the caller has to say what was found, such as an unknown key or a name
    // already taken; DataReader's fail is given only what was expected.
    [[noreturn]] void refuse(const std::string& expected, const std::string& found) const {
        throw DataError(file.string() + ": " + (where.empty() ? std::string("top level") : where) + ": expected " +
                        expected + ", found " + found);
    }
};

// The limits hold axis by axis: the first number lies between lo.x and hi.x, the second between
// lo.y and hi.y. The size is tested first because item does not check its index.
glm::vec2 pair_in(const Value& value, glm::vec2 lo, glm::vec2 hi) {
    if (!value.json.is_array() || value.json.size() != 2) value.reader().fail("[x, y]");
    return {value.item(0).reader().number_in(lo.x, hi.x), value.item(1).reader().number_in(lo.y, hi.y)};
}

/// One point [x, y] for a widget of a fixed size, or two corners [[x0, y0], [x1, y1]] between which
/// it stretches with its parent.
void read_anchor(const Value& value, Place& place) {
    if (!value.json.is_array() || value.json.size() != 2) value.reader().fail("[x, y] or [[x0, y0], [x1, y1]]");
    // Both shapes are arrays of two, so the first element decides: [0.5, 1] is a point, [[0, 1],
    // [1, 1]] is a pair of corners.
    if (!value.json[0].is_array()) {
        place.anchor = pair_in(value, glm::vec2(0.0f), glm::vec2(1.0f));
        // An empty anchor_max is what marks a fixed point, and fix_size relies on it. The place
        // starts from fill_parent(), so a second corner from there must not survive.
        place.anchor_max.reset();
        return;
    }
    place.anchor = pair_in(value.item(0), glm::vec2(0.0f), glm::vec2(1.0f));
    // The first corner is the lower limit of the second, so the corners cannot be swapped. They
    // may be equal on one axis: [[0, 1], [1, 1]] stretches along x and stays fixed on y.
    place.anchor_max = pair_in(value.item(1), place.anchor, glm::vec2(1.0f));
}

glm::vec4 rgba(const Value& value) {
    if (!value.json.is_array() || value.json.size() != 4) value.reader().fail("[r, g, b, a]");
    glm::vec4 colour;
    for (int i = 0; i < 4; ++i) colour[i] = static_cast<float>(value.item(i).reader().number_in(0.0, 1.0));
    return colour;
}

// A string is looked up as a name, anything else is read as four numbers. The order of the two
// lookups cannot change the result, since read_colours refuses a file colour whose name the game
// uses.
glm::vec4 colour(const Value& value, const Names& names) {
    if (!value.json.is_string()) return rgba(value);
    const std::string name = value.json.get<std::string>();
    if (auto it = names.colours.find(name); it != names.colours.end()) return it->second;
    if (auto it = names.vocabulary.colours.find(name); it != names.vocabulary.colours.end()) return it->second;
    value.reader().fail("[r, g, b, a] or a colour named in the file or by the game (" + names.colour_names() + ")");
}

/// "Class.member" or "Class.member(number)", split; `with_arg` says whether the number is allowed.
struct Call {
    std::string script;
    std::string member;
    std::optional<int> arg;
};

// Splits at the first dot. "Menu.Load(3)" gives script "Menu" and member "Load(3)"; the bracket is
// at 4 of 7 characters, so 7 - 4 - 2 = 1 digit is read, arg becomes 3 and the member is cut to
// "Load".
Call call(const Value& value, bool with_arg) {
    const std::string text = value.reader().text();
    const std::string shape = with_arg ? "Class.Handler or Class.Handler(number)" : "Class.field";
    const std::size_t dot = text.find('.');
    // Refuses text with no dot, with nothing before it or with nothing after it. The member is
    // therefore not empty, which back() below needs.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) value.reader().fail(shape);
    Call parsed{text.substr(0, dot), text.substr(dot + 1), std::nullopt};
    const std::size_t open = parsed.member.find('(');
    // When numbers are not allowed, or the closing bracket is not last, the brackets stay in the
    // member and the character test further down refuses them.
    if (with_arg && open != std::string::npos && parsed.member.back() == ')') {
        // A view into parsed.member, so the number has to be parsed before the member is
        // shortened.
        const std::string_view digits =
            std::string_view(parsed.member).substr(open + 1, parsed.member.size() - open - 2);
        int arg = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), arg);
        // The whole text between the brackets must be one int: "()" , "(3x)" and a number too
        // large for int are refused, while "(-2)" passes. An open bracket at 0 means there is no
        // method name, as in "Menu.(3)".
        if (error != std::errc() || end != digits.data() + digits.size() || open == 0) value.reader().fail(shape);
        parsed.arg = arg;
        parsed.member.resize(open);
    }
    // Catches a second dot, stray brackets and spaces, so "Menu.a.b" is refused for its shape and
    // not as an undeclared member.
    const bool plain = std::all_of(parsed.member.begin(), parsed.member.end(),
                                   [](char c) { return c != '.' && c != '(' && c != ')' && c != ' '; });
    if (!plain) value.reader().fail(shape);
    return parsed;
}

// Either returns a class from the vocabulary or refuses with the list of names that would do, so
// callers need no null test.
const bw::ScriptType& script(const Value& value, const Names& names, const std::string& name) {
    const bw::ScriptType* type = names.script(name);
    if (type == nullptr) value.reader().fail("a script this layout may name (" + names.script_names() + ")");
    return *type;
}

// Class and field are both checked while the file is read, but the result keeps their names and no
// ScriptType pointer.
UiBinding binding(const Value& value, const Names& names) {
    const Call parsed = call(value, false);
    const bw::ScriptType& type = script(value, names, parsed.script);
    if (type.find_field(parsed.member) == nullptr) value.reader().fail("a field that " + type.name + " declares");
    return {parsed.script, parsed.member};
}

UiHandler handler(const Value& value, const Names& names) {
    const Call parsed = call(value, true);
    const bw::ScriptType& type = script(value, names, parsed.script);
    const bw::ScriptType::Method* method = type.find_method(parsed.member);
    if (method == nullptr) value.reader().fail("a method that " + type.name + " declares");
    const std::string full = type.name + "." + method->name;
    // These two tests keep the rule that arg is set exactly when the method takes an integer. If
    // Load takes one, "Menu.Load" is refused and "Menu.Load(3)" accepted; for a method that takes
    // none it is the other way round.
    if (method->takes_int && !parsed.arg) value.reader().fail(full + "(number): it takes a number");
    if (!method->takes_int && parsed.arg) value.reader().fail(full + " with no number: it takes none");
    return {parsed.script, parsed.member, parsed.arg};
}

/// One handler, or a list of them run one after the other (a select button that stores the choice and loads).
std::vector<UiHandler> handlers(const Value& value, const Names& names) {
    // A single handler becomes a list of one, so on_click has the same form however the file
    // writes it.
    if (!value.json.is_array()) return {handler(value, names)};
    if (value.json.empty()) value.reader().fail("Class.Handler or a list of at least one");
    std::vector<UiHandler> all;
    for (std::size_t i = 0; i < value.json.size(); ++i) all.push_back(handler(value.item(i), names));
    return all;
}

bw::FillMethod fill_method(const Value& value) {
    const std::string text = value.reader().text();
    if (text == "none") return bw::FillMethod::none;
    if (text == "horizontal") return bw::FillMethod::horizontal;
    if (text == "radial") return bw::FillMethod::radial;
    value.reader().fail("\"none\", \"horizontal\" or \"radial\"");
}

bw::ButtonRole button_role(const Value& value) {
    const std::string text = value.reader().text();
    // ButtonRole::none has no spelling here: a button without a role leaves the key out and keeps
    // the widget's default.
    constexpr std::pair<std::string_view, bw::ButtonRole> roles[] = {{"back", bw::ButtonRole::back},
                                                                     {"confirm", bw::ButtonRole::confirm},
                                                                     {"horn", bw::ButtonRole::horn},
                                                                     {"door", bw::ButtonRole::door},
                                                                     {"pause", bw::ButtonRole::pause},
                                                                     {"reset", bw::ButtonRole::reset}};
    for (const auto& [name, role] : roles) {
        if (text == name) return role;
    }
    value.reader().fail("\"back\", \"confirm\", \"horn\", \"door\", \"pause\" or \"reset\"");
}

/// A widget's property: the key that gives it, the kinds that take it, and how it is read. A new
/// property is a line here, a field of UiWidget and the line of the builder that applies it.
struct Property {
    std::string_view key;
    unsigned kinds;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through the three parameters.
    void (*read)(const Value& value, const Names& names, UiWidget& widget);
};

// LayoutReader::widget reads properties in the order of this table, whatever their order in the
// file, and keys_of lists them in it too. "text" and "caption" both fill UiWidget::text, which
// cannot clash because no kind takes both.
const Property properties[] = {
    {"anchor", placed, [](const Value& v, const Names&, UiWidget& w) { read_anchor(v, w.place); }},
    {"offset", placed,
     [](const Value& v, const Names&, UiWidget& w) {
         w.place.offset = pair_in(v, glm::vec2(-largest_extent), glm::vec2(largest_extent));
     }},
    // A margin on a stretched axis may be negative; a fixed axis is held to a real size below.
    {"size", placed,
     [](const Value& v, const Names&, UiWidget& w) {
         w.place.size = pair_in(v, glm::vec2(-largest_extent), glm::vec2(largest_extent));
     }},
    {"colour", tinted, [](const Value& v, const Names& n, UiWidget& w) { w.colour = colour(v, n); }},
    {"text", bit(UiKind::label), [](const Value& v, const Names&, UiWidget& w) { w.text = v.reader().text(); }},
    {"caption", bit(UiKind::button), [](const Value& v, const Names&, UiWidget& w) { w.text = v.reader().text(); }},
    {"value", bit(UiKind::slider),
     [](const Value& v, const Names&, UiWidget& w) { w.value = static_cast<float>(v.reader().number_in(0.0, 1.0)); }},
    {"fill", bit(UiKind::image), [](const Value& v, const Names&, UiWidget& w) { w.fill = fill_method(v); }},
    {"active", any_kind, [](const Value& v, const Names&, UiWidget& w) { w.active = v.reader().flag(); }},
    {"bind", any_kind, [](const Value& v, const Names& n, UiWidget& w) { w.bind = binding(v, n); }},
    {"on_click", bit(UiKind::button), [](const Value& v, const Names& n, UiWidget& w) { w.on_click = handlers(v, n); }},
    {"on_pointer_down", bit(UiKind::button),
     [](const Value& v, const Names& n, UiWidget& w) { w.on_pointer_down = handler(v, n); }},
    {"on_pointer_up", bit(UiKind::button),
     [](const Value& v, const Names& n, UiWidget& w) { w.on_pointer_up = handler(v, n); }},
    {"role", bit(UiKind::button), [](const Value& v, const Names&, UiWidget& w) { w.role = button_role(v); }},
    {"sort_order", bit(UiKind::canvas),
     [](const Value& v, const Names&, UiWidget& w) { w.sort_order = v.reader().whole_in(-most_orders, most_orders); }},
};

/// The keys every widget reads itself, before its properties.
constexpr std::string_view tree_keys[] = {"kind", "name", "children", "repeat"};

// Has to agree with takes, since its list is shown when takes says no. For a slider it gives
// "kind, name, children, repeat, anchor, offset, size, value, active, bind".
std::string keys_of(UiKind kind) {
    std::vector<std::string> keys;
    for (std::string_view key : tree_keys) {
        if (key != "repeat" || kind != UiKind::canvas) keys.emplace_back(key);
    }
    for (const Property& property : properties) {
        if (property.kinds & bit(kind)) keys.emplace_back(property.key);
    }
    return joined(keys, ", ");
}

bool takes(UiKind kind, std::string_view key) {
    // Decided before the general test, because tree_keys holds "repeat" as well and would allow it
    // on a canvas.
    if (key == "repeat") return kind != UiKind::canvas;
    if (std::find(std::begin(tree_keys), std::end(tree_keys), key) != std::end(tree_keys)) return true;
    // A key that exists but belongs to another kind fails just like a misspelt one: "fill" is
    // refused on a label.
    return std::any_of(std::begin(properties), std::end(properties),
                       [&](const Property& p) { return p.key == key && (p.kinds & bit(kind)); });
}

glm::vec4 default_colour(UiKind kind) { return kind == UiKind::button ? UiKit::button_colour : glm::vec4(1.0f); }

/// Every text in `json` with the copy's number in place of "{n}".
void number_copy(Json& json, int number) {
    if (json.is_string()) {
        std::string text = json.get<std::string>();
        const std::string digits = std::to_string(number);
        // With number 12, "Gear{n}" becomes "Gear12". The search goes on after the inserted
        // digits, and a text may hold the mark several times.
        for (std::size_t at = text.find(copy_number); at != std::string::npos; at = text.find(copy_number, at)) {
            text.replace(at, copy_number.size(), digits);
            at += digits.size();
        }
        json = text;
    } else if (json.is_structured()) {
        // Goes through arrays and the values of objects, so children at any depth get the number
        // too; the keys of objects are left as they are.
        for (Json& item : json) number_copy(item, number);
    }
}

class LayoutReader {
public:
    LayoutReader(const std::filesystem::path& file, const UiVocabulary& vocabulary)
        : file_(file), names_{vocabulary, {}} {}

    std::vector<UiWidget> read(const Json& json) {
        const Value top{file_, json, ""};
        // Fetched first, so a top level that is no object or has no "widgets" is refused before
        // anything else is looked at.
        const Value widgets = top.key("widgets");
        for (const auto& [key, value] : json.items()) {
            if (key != "colours" && key != "widgets") top.key(key).refuse("colours or widgets", "an unknown key");
        }
        // Must come before children: a widget's colour name is resolved at the moment the widget
        // is read.
        if (json.contains("colours")) read_colours(top.key("colours"));
        std::vector<UiWidget> canvases = children(widgets, true, false);
        if (canvases.empty()) widgets.reader().fail("at least one canvas");
        return canvases;
    }

private:
    void read_colours(const Value& colours) {
        if (!colours.json.is_object()) colours.reader().fail("an object of named colours");
        for (const auto& [name, value] : colours.json.items()) {
            const Value entry = colours.key(name);
            // Keeps a file from giving one of the game's colours another meaning. A file colour is
            // also read by rgba alone, so it cannot refer to another name.
            if (names_.vocabulary.colours.contains(name))
                entry.refuse("a name that the game's colours do not use", "one they use");
            names_.colours.emplace(name, rgba(entry));
        }
    }

    /// The widgets of the list `list`: canvases at the top, none below.
    std::vector<UiWidget> children(const Value& list, bool top, bool in_copy) {
        if (!list.json.is_array()) list.reader().fail("a list of widgets");
        std::vector<UiWidget> widgets;
        for (std::size_t i = 0; i < list.json.size(); ++i) {
            const Value entry = list.item(i);
            // Read ahead of the repeat so that a canvas with one can be refused. It is also read
            // before the copies are numbered, so "{n}" cannot stand in a kind.
            const UiKind widget_kind = kind(entry.key("kind"), top);
            if (entry.json.contains("repeat")) {
                if (widget_kind == UiKind::canvas) entry.key("repeat").refuse("no repeat on a canvas", "a repeat");
                // in_copy is handed down through widget and children, so a repeat is refused at
                // any depth below a repeated widget.
                if (in_copy) entry.key("repeat").refuse("no repeat inside a repeated widget", "a repeat");
                for (UiWidget& copy : copies(entry, top)) add(widgets, std::move(copy), entry);
            } else {
                add(widgets, widget(entry, top, in_copy), entry);
            }
        }
        return widgets;
    }

    // Sibling names must differ because find_among goes down the first match only. Copies pass
    // through here one by one, so a repeat of two or more whose name lacks "{n}" is refused at its
    // second copy.
    static void add(std::vector<UiWidget>& siblings, UiWidget widget, const Value& entry) {
        for (const UiWidget& sibling : siblings) {
            if (sibling.name == widget.name) {
                entry.key("name").refuse("a name that no other widget beside it has",
                                         "text \"" + bw::printable_text(widget.name) + "\"");
            }
        }
        siblings.push_back(std::move(widget));
    }

    std::vector<UiWidget> copies(const Value& entry, bool top) {
        const Value repeat = entry.key("repeat");
        const DataReader reader = repeat.reader();
        const int count = reader.field("count").whole_in(1, most_copies);
        const int first = reader.has("first") ? reader.field("first").whole_in(0, 1'000'000) : 1;
        const glm::vec2 step = pair_in(repeat.key("step"), glm::vec2(-largest_extent), glm::vec2(largest_extent));
        // A grid: `columns` copies a row, each row `row_step` from the one before.
        const int columns = reader.has("columns") ? reader.field("columns").whole_in(1, count) : count;
        // "row_step" is required once "columns" is given, and the loop below refuses it without
        // "columns" with a message of its own.
        const glm::vec2 row_step = reader.has("columns") ? pair_in(repeat.key("row_step"), glm::vec2(-largest_extent),
                                                                   glm::vec2(largest_extent))
                                                         : glm::vec2(0.0f);
        for (const auto& [key, value] : repeat.json.items()) {
            const bool grid_key = key == "columns" || (key == "row_step" && reader.has("columns"));
            if (key != "count" && key != "first" && key != "step" && !grid_key) {
                repeat.key(key).refuse(key == "row_step" ? "columns beside row_step" : "count, first, step, columns or row_step",
                                       "an unknown key");
            }
        }
        std::vector<UiWidget> made;
        for (int copy = 0; copy < count; ++copy) {
            // Each copy starts from the entry as written, since number_copy overwrites the "{n}"
            // marks in the JSON it is given.
            Json numbered = entry.json;
            numbered.erase("repeat");
            number_copy(numbered, first + copy);
            // The copy keeps the path of the original entry, so refusals for all copies point to
            // the one place in the file. The Value refers to the local `numbered`, which lives
            // until the end of this pass.
            UiWidget widget = this->widget(Value{file_, numbered, entry.where}, top, true);
            // Adds to the offset the entry gives itself. With 3 columns, copy 4 is in column 4 % 3
            // = 1 and row 4 / 3 = 1, so it moves by one step and one row_step; copy 0 stays put.
            widget.place.offset += static_cast<float>(copy % columns) * step + static_cast<float>(copy / columns) * row_step;
            made.push_back(std::move(widget));
        }
        return made;
    }

    UiWidget widget(const Value& entry, bool top, bool in_copy) {
        UiWidget widget;
        widget.entry = entry.where;
        // The kind comes first: the default colour and the set of allowed keys both depend on it.
        widget.kind = kind(entry.key("kind"), top);
        widget.colour = default_colour(widget.kind);
        widget.name = name(entry);
        // All keys are checked before any property is read, so a misplaced key is reported ahead
        // of a bad value.
        for (const auto& [key, value] : entry.json.items()) {
            if (!takes(widget.kind, key)) {
                entry.key(key).refuse(
                    "a key that a " + std::string(kind_name(widget.kind)) + " takes (" + keys_of(widget.kind) + ")",
                    "an unknown key");
            }
        }
        for (const Property& property : properties) {
            if (entry.json.contains(property.key)) property.read(entry.key(std::string(property.key)), names_, widget);
        }
        // A widget without a size covers its parent, which leaves an anchor nothing to hold.
        if (entry.json.contains("anchor") && !entry.json.contains("size")) {
            entry.key("anchor").refuse("a size beside it (a widget without one fills its parent)", "no size");
        }
        // Runs after the properties, as it needs the anchor already read to tell stretched axes
        // from fixed ones.
        if (entry.json.contains("size")) fix_size(entry, widget.place);
        if (entry.json.contains("children")) widget.children = children(entry.key("children"), false, in_copy);
        return widget;
    }

    /// A sized widget without an anchor sits in the middle of its parent; on every axis it does
    /// not stretch along, its size is a real one.
    static void fix_size(const Value& entry, Place& place) {
        if (!entry.json.contains("anchor")) {
            place.anchor = glm::vec2(0.5f);
            place.anchor_max.reset();
        }
        const Value size = entry.key("size");
        for (int axis = 0; axis < 2; ++axis) {
            // Only axes the widget does not stretch along are held to 1 or more. With anchor [[0,
            // 1], [1, 1]] and size [-20, 40], x stretches and -20 stands as a margin, while 40 is
            // checked for y.
            if (!place.anchor_max || (*place.anchor_max)[axis] == place.anchor[axis]) {
                // Called for its refusal only; the size itself was stored when the property was
                // read.
                size.item(static_cast<std::size_t>(axis)).reader().number_in(1.0, largest_extent);
            }
        }
    }

    static UiKind kind(const Value& value, bool top) {
        const std::string text = value.reader().text();
        const auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.second == text; });
        if (it == kinds.end()) value.reader().fail("canvas, panel, label, image, button or slider");
        if (top && it->first != UiKind::canvas) value.reader().fail("canvas (the top widgets are canvases)");
        if (!top && it->first == UiKind::canvas)
            value.reader().fail("a widget other than a canvas (canvases stand at the top)");
        return it->first;
    }

    static std::string name(const Value& entry) {
        const DataReader field = entry.reader().field("name");
        const std::string text = field.text();
        // '/' separates the names in a path, so a name holding one could not be found by
        // find_among.
        if (text.empty() || text.find('/') != std::string::npos) field.fail("a name, without '/'");
        return text;
    }

    const std::filesystem::path& file_;
    Names names_;
};

const UiWidget* find_among(const std::vector<UiWidget>& widgets, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const UiWidget& widget : widgets) {
        if (widget.name != first) continue;
        // Returns at the first match without trying later siblings, which is enough because their
        // names differ. For "Hud/Speed" it matches "Hud" here and looks for "Speed" among its
        // children; "Hud/" finds nothing, as no name is empty.
        return slash == std::string_view::npos ? &widget : find_among(widget.children, path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace

std::string_view kind_name(UiKind kind) {
    return std::find_if(kinds.begin(), kinds.end(), [kind](const auto& k) { return k.first == kind; })->second;
}

UiLayout UiLayout::load(const std::filesystem::path& file, const UiVocabulary& vocabulary) {
    const Json json = DataReader::parse_file(file);
    UiLayout layout;
    layout.file_ = file;
    // The reader keeps a reference to the path, so file_ is set first and the reader is gone once
    // the tree is made.
    layout.widgets_ = LayoutReader(layout.file_, vocabulary).read(json);
    return layout;
}

// The pointer leads into this layout's own tree, so it must not be used after the layout is gone.
const UiWidget* UiLayout::find(std::string_view path) const { return find_among(widgets_, path); }

const UiWidget& UiLayout::require(std::string_view path, std::initializer_list<UiKind> wanted,
                                  std::string_view why) const {
    std::string kinds_text;
    for (const UiKind* kind = wanted.begin(); kind != wanted.end(); ++kind) {
        // Nothing before the first kind, " or " before the last and a comma otherwise, as in
        // "panel, label or button".
        const char* between = kind == wanted.begin() ? "" : kind + 1 == wanted.end() ? " or " : ", ";
        kinds_text += between + std::string(kind_name(*kind));
    }
    // "image" is the only kind that begins with a vowel, and the article depends just on the first
    // kind named.
    const std::string article = kinds_text.starts_with("image") ? "an " : "a ";
    const std::string expected = article + kinds_text + " " + std::string(path) + " (" + std::string(why) + ")";
    const UiWidget* widget = find(path);
    if (widget == nullptr) throw DataError(file_.string() + ": widgets: expected " + expected + ", found none");
    // A widget at the right path but of another kind is reported at its own entry's kind, while a
    // missing one can only be reported against the widgets as a whole.
    if (std::find(wanted.begin(), wanted.end(), widget->kind) == wanted.end()) {
        throw DataError(file_.string() + ": " + widget->entry + ".kind: expected " + expected + ", found text \"" +
                        std::string(kind_name(widget->kind)) + "\"");
    }
    return *widget;
}

}  // namespace busway
