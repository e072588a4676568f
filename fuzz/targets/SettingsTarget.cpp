/*
 * Loads the input as the settings file and checks what comes back. Unlike the targets that expect
 * a refusal by exception, this one catches nothing: bad content has to come back as entries in the
 * problems list, next to usable settings.
 */
#include "fuzz/targets/Finding.h"
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/Messages.h"
#include "fuzz/targets/ScratchFolder.h"
#include "platform/settings/Settings.h"

#include <string>
#include <vector>

namespace bw::fuzz {

void settings(std::string_view input) {
    const ScratchFolder& folder = ScratchFolder::get();
    folder.clear();
    const std::filesystem::path file = folder.write("settings.json", input);
    std::vector<std::string> problems;
    const Settings loaded = Settings::load(file, problems);
    for (const std::string& problem : problems) require_plain_message(problem, file.string() + ": ");
    const GraphicsQuality quality = loaded.graphics_quality();
    require(quality == GraphicsQuality::low || quality == GraphicsQuality::medium || quality == GraphicsQuality::high,
            "a graphics quality out of its set");
    // Loading must leave the file as it was, byte for byte, even when it reported problems.
    require(read_file(file) == input, "the settings file was changed");
}

}  // namespace bw::fuzz
