/*
 * Writes the input bytes to a scratch file, loads it as a gameplay HUD layout and builds the HUD
 * from whatever the loader accepts. A DataError is an allowed outcome, provided its text passes
 * require_plain_message with the file's path as prefix; another kind of exception leaves the
 * function.
 */
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/Messages.h"
#include "fuzz/targets/ScratchFolder.h"
#include "platform/core/Engine.h"
#include "play/GameManager_ZR.h"
#include "scenes/data/DataReader.h"
#include "scenes/prefabs/GameplayHud.h"

namespace bw::fuzz {

void ui_layout(std::string_view input) {
    const ScratchFolder& folder = ScratchFolder::get();
    folder.clear();
    const std::filesystem::path file = folder.write("GameplayHud.json", input);
    try {
        const busway::UiLayout layout = busway::load_gameplay_hud(file);
        // A layout the reader took must build: the builder's refusals are the reader's promise too.
        Engine engine;
        busway::GameManager_ZR& controller = engine.create("GameManager").add<busway::GameManager_ZR>();
        busway::build_gameplay_hud(engine, layout, controller, {"briefing"});
    } catch (const busway::DataError& error) {
        require_plain_message(error.what(), file.string() + ": ");
    }
}

}  // namespace bw::fuzz
