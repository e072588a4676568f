#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bw::fuzz {

/// A folder of this process's own under the temp folder ($TMPDIR), emptied for each input and
/// removed at exit: the readers under test take files, not bytes.
class ScratchFolder {
public:
    /// The process's folder, made at the first call.
    static ScratchFolder& get();
    /// Removes the folder with what is left in it.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// Removes everything the previous input left.
    void clear() const;
    /// Writes `bytes` to `name` in the folder; returns its path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;
    /// Where the folder is.
    const std::filesystem::path& path() const { return path_; }

private:
    ScratchFolder();
    std::filesystem::path path_;
};

/// The whole content of `file`, or an empty text when it cannot be read.
std::string read_file(const std::filesystem::path& file);

}  // namespace bw::fuzz
