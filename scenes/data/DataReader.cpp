/*
 * Wraps parsed JSON in small readers that each know their path in the file. `field`, `each` and
 * `element` step down to a child and lengthen the path, while the getters check kind first and
 * range second before handing out a plain value. Every refusal by a getter ends in `fail`, which
 * joins file, path, expectation and what was found. Readers hold references to the file path and
 * the JSON, so both must outlive them.
 */
#include "scenes/data/DataReader.h"

#include "platform/settings/BoundedRead.h"
#include "platform/settings/JsonOverflow.h"
#include "platform/settings/JsonText.h"

#include <cmath>
#include <optional>
#include <sstream>

namespace busway {

nlohmann::json DataReader::parse_file(const std::filesystem::path& file) {
    const std::optional<std::string> read = bw::read_at_most(file, largest_file);
    if (!read) throw DataError(file.string() + ": cannot be read (" + bw::why_unreadable(file) + ")");
    const std::string& text = *read;
    if (text.size() > largest_file) {
        // The size is asked for only to word the refusal; the error_code form does not throw, and
        // if it fails the message just says "more".
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        throw DataError(file.string() + ": expected a file of at most " + std::to_string(largest_file) +
                        " bytes, found " + (error ? "more" : std::to_string(size) + " bytes"));
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw DataError(file.string() + ": not valid JSON (" + bw::json_parse_message(error.what()) + ")");
    } catch (const nlohmann::json::out_of_range& error) {
        // The library stops at a number too large for a double and tells only its offset.
        const std::optional<bw::JsonOverflow> overflow = bw::find_json_overflow(text);
        if (!overflow) throw DataError(file.string() + ": not valid JSON (" + bw::json_parse_message(error.what()) + ")");
        throw DataError(file.string() + ": " + (overflow->path.empty() ? std::string("top level") : overflow->path) +
                        ": expected a number small enough to read, found " + overflow->number);
    }
}

// A value that is not an object is reported under its own path, a missing field under the child's,
// such as "stop.size".
DataReader DataReader::field(const std::string& name) const {
    if (!value_.is_object()) fail("an object");
    auto it = value_.find(name);
    const std::string path = where_.empty() ? name : where_ + "." + name;
    if (it == value_.end()) throw DataError(file_.string() + ": " + path + ": missing");
    return DataReader(file_, *it, path);
}

// False rather than a refusal when the value is no object, which lets callers tell two forms of an
// entry apart. A field set to null counts as present.
bool DataReader::has(const std::string& name) const { return value_.is_object() && value_.contains(name); }

std::size_t DataReader::each(const std::string& name, std::size_t most,
                             const std::function<void(const DataReader&)>& read) const {
    const DataReader list = field(name);
    if (!list.value_.is_array()) list.fail("a list");
    if (list.value_.size() > most) list.fail("a list of at most " + std::to_string(most));
    for (std::size_t i = 0; i < list.value_.size(); ++i) {
        // Elements are read in file order under paths such as "traffic[2]", counting from 0.
        read(DataReader(file_, list.value_[i], list.where_ + "[" + std::to_string(i) + "]"));
    }
    return list.value_.size();
}

double DataReader::number() const {
    if (!value_.is_number()) fail("a number");
    const double value = value_.get<double>();
    if (!std::isfinite(value)) fail("a finite number");
    return value;
}

double DataReader::number_in(double lo, double hi, const std::string& why) const {
    // `number` has already refused anything not finite; a NaN would slip through both comparisons
    // below.
    const double value = number();
    if (value < lo || value > hi) {
        std::ostringstream range;
        range << "a number from " << lo << " to " << hi;
        if (!why.empty()) range << " (" << why << ")";
        fail(range.str());
    }
    return value;
}

int DataReader::whole_in(int lo, int hi) const {
    // Goes by how the number is written: 3.0 is refused although it is whole. The range is tested
    // before narrowing to int, so 4294967297 is refused instead of wrapping round to 1.
    if (!value_.is_number_integer()) fail("a whole number");
    const auto value = value_.get<long long>();
    if (value < lo || value > hi) fail("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(value);
}

std::string DataReader::text() const {
    if (!value_.is_string()) fail("text");
    return value_.get<std::string>();
}

bool DataReader::flag() const {
    if (!value_.is_boolean()) fail("true or false");
    return value_.get<bool>();
}

glm::vec2 DataReader::vec2() const {
    if (!value_.is_array() || value_.size() != 2) fail("[x, z]");
    return {element(0).number(), element(1).number()};
}

glm::vec2 DataReader::vec2_in(glm::vec2 lo, glm::vec2 hi, const std::string& why) const {
    if (!value_.is_array() || value_.size() != 2) fail("[x, z]");
    return {element(0).number_in(lo.x, hi.x, why), element(1).number_in(lo.y, hi.y, why)};
}

glm::vec2 DataReader::point_on_ground(glm::vec2 ground_size) const {
    // The ground is laid centred on the origin.
    return vec2_in(-ground_size / 2.0f, ground_size / 2.0f, "within the ground");
}

glm::vec3 DataReader::vec3_in(glm::vec3 lo, glm::vec3 hi) const {
    if (!value_.is_array() || value_.size() != 3) fail("[x, y, z]");
    return {element(0).number_in(lo.x, hi.x), element(1).number_in(lo.y, hi.y), element(2).number_in(lo.z, hi.z)};
}

glm::vec3 DataReader::colour() const {
    // `vec3_in` tests the same thing, but would ask for "[x, y, z]"; testing here first words the
    // refusal for a colour.
    if (!value_.is_array() || value_.size() != 3) fail("[r, g, b]");
    return vec3_in(glm::vec3(0.0f), glm::vec3(1.0f));
}

// Indexing a const JSON list is not bounds-checked, so callers make sure of the list's size first.
DataReader DataReader::element(std::size_t index) const {
    return DataReader(file_, value_[index], where_ + "[" + std::to_string(index) + "]");
}

// Lists and objects are summed up instead of printed, which keeps a refusal short however large
// the value is.
std::string DataReader::found() const {
    if (value_.is_null()) return "null";
    if (value_.is_boolean()) return value_.get<bool>() ? "true" : "false";
    if (value_.is_number()) return value_.dump();
    if (value_.is_string()) return "text \"" + bw::printable_text(value_.get<std::string>()) + "\"";
    if (value_.is_array()) return "a list of " + std::to_string(value_.size());
    return "an object";
}

// Never returns, and the getters rely on that: they go on to use the value straight after their
// checks. An empty path means the file's outermost value.
void DataReader::fail(const std::string& expected) const {
    throw DataError(file_.string() + ": " + (where_.empty() ? std::string("top level") : where_) + ": expected " +
                    expected + ", found " + found());
}

}  // namespace busway
