#pragma once

#include <filesystem>

namespace bw {

/// Makes `folder` and the folders above it as needed. Throws std::runtime_error naming the folder at
/// fault and the cause: one that cannot be entered, a file standing where a folder should be, or one
/// that cannot be made.
void make_folder(const std::filesystem::path& folder);

}  // namespace bw
