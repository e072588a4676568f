#include "platform/store/Folder.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bw {

namespace fs = std::filesystem;

void make_folder(const fs::path& folder) {
    if (folder.empty()) return;
    // Looked at from the top down: below a folder that cannot be entered nothing can be seen, and
    // the system would only say "Permission denied" or "No such file" of the folder asked for.
    fs::path at;
    for (const fs::path& part : folder) {
        at /= part;
        std::error_code error;
        const fs::file_status status = fs::status(at, error);
        if (status.type() == fs::file_type::not_found) break;
        if (error) throw std::runtime_error("the folder " + at.string() + " cannot be looked at (" + error.message() + ")");
        if (!fs::is_directory(status)) throw std::runtime_error(at.string() + " is not a folder");
        if (::access(at.c_str(), X_OK) != 0) {
            throw std::runtime_error("the folder " + at.string() + " cannot be entered (" +
                                     std::generic_category().message(errno) + ")");
        }
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("the folder " + folder.string() + " cannot be made (" + error.message() + ")");
}

}  // namespace bw
