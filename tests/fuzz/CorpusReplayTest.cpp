#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace bw::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path corpus = fs::path(BUSWAY_SOURCE_DIR) / "fuzz" / "corpus";

std::vector<fs::path> inputs_of(std::string_view target) {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus / target, missing)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

namespace {

class CorpusReplay : public ::testing::TestWithParam<Target> {};

// Every input the fuzzers kept, crashers first among them, goes through its reader again with the
// ordinary compiler, so a reader that breaks again fails here and not only under libFuzzer.
TEST_P(CorpusReplay, EveryKeptInputIsReadWithoutBreakingAPromise) {
    const std::vector<fs::path> inputs = inputs_of(GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << (corpus / GetParam().name);
    for (const fs::path& input : inputs) {
        try {
            GetParam().run(read_file(input));
        } catch (const std::exception& error) {
            ADD_FAILURE() << input.filename().string() << ": " << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(all_targets().begin(), all_targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bw::fuzz
