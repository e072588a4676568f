/*
 * Loads the input as a run script from a scratch file. What it loads to is not checked; an
 * invalid_argument must name the file in a plain message.
 */
#include "app/RunScript.h"
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/Messages.h"
#include "fuzz/targets/ScratchFolder.h"

#include <stdexcept>

namespace bw::fuzz {

void run_script(std::string_view input) {
    const ScratchFolder& folder = ScratchFolder::get();
    folder.clear();
    const std::filesystem::path file = folder.write("script.txt", input);
    try {
        load_run_script(file);
    } catch (const std::invalid_argument& error) {
        require_plain_message(error.what(), file.string() + ":");
    }
}

}  // namespace bw::fuzz
