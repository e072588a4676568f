#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace busway {

/// A data file entry that is missing or of the wrong kind: "FILE: ENTRY.FIELD: expected ..., found ...".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads one JSON value of a data file, knowing where it stands in the file so that every refusal
/// names the file, the entry and the field.
class DataReader {
public:
    /// The largest data file read, in bytes: the largest world, at every limit of its lists, takes
    /// well under a tenth of it.
    static constexpr std::uintmax_t largest_file = 2 * 1024 * 1024;

    /// Parses the whole file; a file that cannot be read, is larger than `largest_file`, is not
    /// JSON or holds a number no double can hold (named by its entry) is a DataError.
    static nlohmann::json parse_file(const std::filesystem::path& file);

    DataReader(const std::filesystem::path& file, const nlohmann::json& value, std::string where = "")
        : file_(file), value_(value), where_(std::move(where)) {}

    DataReader field(const std::string& name) const;
    bool has(const std::string& name) const;
    /// Calls `read` for every element of the array field `name`, which may hold at most `most`
    /// (refused before any is read); returns how many there were.
    std::size_t each(const std::string& name, std::size_t most,
                     const std::function<void(const DataReader&)>& read) const;

    double number() const;
    /// A number from `lo` to `hi`; `why`, when given, is told with the range ("within the ground").
    double number_in(double lo, double hi, const std::string& why = "") const;
    int whole_in(int lo, int hi) const;
    std::string text() const;
    /// true or false
    bool flag() const;
    /// [x, y]
    glm::vec2 vec2() const;
    /// [x, y] with each part from the same part of `lo` to that of `hi`
    glm::vec2 vec2_in(glm::vec2 lo, glm::vec2 hi, const std::string& why = "") const;
    /// [x, z] in metres on a ground of `ground_size` (metres) centred on the origin
    glm::vec2 point_on_ground(glm::vec2 ground_size) const;
    /// [x, y, z] with each part from the same part of `lo` to that of `hi`
    glm::vec3 vec3_in(glm::vec3 lo, glm::vec3 hi) const;
    /// [r, g, b] with each channel in 0..1
    glm::vec3 colour() const;

    [[noreturn]] void fail(const std::string& expected) const;

private:
    DataReader element(std::size_t index) const;
    std::string found() const;
    const std::filesystem::path& file_;
    const nlohmann::json& value_;
    std::string where_;
};

}  // namespace busway
