#pragma once

#include "scenes/data/DataReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace busway::test {

/// What `load` says of a file holding `text`, after the file's name; "accepted" when it loads, and
/// "the file is not named: ..." when the refusal does not start with the file.
inline std::string refusal(const std::string& text, const std::function<void(const std::filesystem::path&)>& load) {
    // Named for the test and the process: test programs run side by side.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("busway-data-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    std::ofstream(file) << text;
    std::string message = "accepted";
    try {
        load(file);
    } catch (const DataError& error) {
        message = error.what();
        message = message.starts_with(file.string() + ": ") ? message.substr(file.string().size() + 2)
                                                            : "the file is not named: " + message;
    }
    std::filesystem::remove(file);
    return message;
}

}  // namespace busway::test
