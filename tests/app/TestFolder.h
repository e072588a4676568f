#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bw::test {

/// A new folder under the system temp folder, named after the running test and unique to this
/// run: suites running at once from several checkouts of the game never share one.
inline std::filesystem::path fresh_test_folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-XXXXXX"))
                              .string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}

}  // namespace bw::test
