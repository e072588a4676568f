#include "scenes/data/DataReader.h"

#include "platform/settings/JsonOverflow.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace bw {

nlohmann::json DataReader::parse_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw DataError(file.string() + ": not valid JSON (" + error.what() + ")");
    } catch (const nlohmann::json::out_of_range& error) {
        // The library stops at a number too large for a double and tells only its offset.
        const std::optional<JsonOverflow> overflow = find_json_overflow(text);
        if (!overflow) throw DataError(file.string() + ": not valid JSON (" + error.what() + ")");
        throw DataError(file.string() + ": " + (overflow->path.empty() ? std::string("top level") : overflow->path) +
                        ": expected a number small enough to read, found " + overflow->number);
    }
}

DataReader DataReader::field(const std::string& name) const {
    if (!value_.is_object()) fail("an object");
    auto it = value_.find(name);
    const std::string path = where_.empty() ? name : where_ + "." + name;
    if (it == value_.end()) throw DataError(file_.string() + ": " + path + ": missing");
    return DataReader(file_, *it, path);
}

bool DataReader::has(const std::string& name) const { return value_.is_object() && value_.contains(name); }

std::size_t DataReader::each(const std::string& name, const std::function<void(const DataReader&)>& read) const {
    const DataReader list = field(name);
    if (!list.value_.is_array()) list.fail("a list");
    for (std::size_t i = 0; i < list.value_.size(); ++i) {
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

double DataReader::number_in(double lo, double hi) const {
    const double value = number();
    if (value < lo || value > hi) {
        std::ostringstream range;
        range << "a number from " << lo << " to " << hi;
        fail(range.str());
    }
    return value;
}

int DataReader::whole_in(int lo, int hi) const {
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
    return {DataReader(file_, value_[0], where_ + "[0]").number(), DataReader(file_, value_[1], where_ + "[1]").number()};
}

glm::vec3 DataReader::vec3() const {
    if (!value_.is_array() || value_.size() != 3) fail("[x, y, z]");
    return {DataReader(file_, value_[0], where_ + "[0]").number(), DataReader(file_, value_[1], where_ + "[1]").number(),
            DataReader(file_, value_[2], where_ + "[2]").number()};
}

glm::vec3 DataReader::colour() const {
    if (!value_.is_array() || value_.size() != 3) fail("[r, g, b]");
    glm::vec3 rgb;
    for (int i = 0; i < 3; ++i) {
        rgb[i] = static_cast<float>(DataReader(file_, value_[i], where_ + "[" + std::to_string(i) + "]").number_in(0.0, 1.0));
    }
    return rgb;
}

std::string DataReader::found() const {
    if (value_.is_null()) return "null";
    if (value_.is_boolean()) return value_.get<bool>() ? "true" : "false";
    if (value_.is_number()) return value_.dump();
    if (value_.is_string()) return "text " + value_.dump();
    if (value_.is_array()) return "a list of " + std::to_string(value_.size());
    return "an object";
}

void DataReader::fail(const std::string& expected) const {
    throw DataError(file_.string() + ": " + (where_.empty() ? std::string("top level") : where_) + ": expected " +
                    expected + ", found " + found());
}

}  // namespace bw
