/*
 * Runs the program: parses the command line, hands control to the one command it names, and
 * returns that command's result as the exit code. Playing is the last case; it finds the assets,
 * prepares the scene registration and runs either with a window or headless. Exceptions of the
 * three caught kinds become a message on the error stream and an exit code.
 */
#include "app/AnalyticsCommand.h"
#include "app/AssetDir.h"
#include "app/CheckLevelsCommand.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/PrefsCommand.h"
#include "app/map/MapCommand.h"
#include "app/window/WindowRunner.h"
#include "platform/scene/SceneCatalog.h"
#include "proving/ProvingGround.h"
#include "scenes/GameScenes.h"
#include "scenes/data/DataReader.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    try {
        const bw::CommandLine command_line = bw::parse_command_line(argc, argv);
        // A message from the parser ends the run as a success, before any command is looked at.
        if (command_line.message) {
            std::cout << *command_line.message;
            return 0;
        }
        if (const auto* prefs = std::get_if<bw::PrefsOptions>(&command_line.command)) {
            return bw::run_prefs_command(*prefs, std::cout, std::cerr);
        }
        if (const auto* analytics = std::get_if<bw::AnalyticsOptions>(&command_line.command)) {
            return bw::run_analytics_command(*analytics, std::cout, std::cerr);
        }
        if (const auto* check = std::get_if<bw::CheckLevelsOptions>(&command_line.command)) {
            return bw::run_check_levels_command(*check, std::cout, std::cerr);
        }
        if (const auto* map = std::get_if<bw::MapOptions>(&command_line.command)) {
            return bw::run_map_command(*map, std::cout, std::cerr);
        }
        // Every other command must have returned above: std::get throws std::bad_variant_access
        // for one that has not, and no handler below catches that.
        const auto& play = std::get<bw::PlayOptions>(command_line.command);
        // The registration lambda refers to this path, so it must outlive the runners.
        const std::filesystem::path assets = bw::find_asset_dir();
        // The engine's own test scene is no part of the game: it joins after the game's scenes, so the
        // scene names that messages list keep their order.
        const auto register_scenes = [&assets](bw::SceneCatalog& catalog) {
            busway::register_game_scenes(catalog, assets);
            catalog.add(bw::proving_ground_scene());
        };
        if (!play.headless) {
            bw::WindowRunner runner(play, register_scenes, std::cerr);
            return runner.run();
        }
        bw::HeadlessRunner runner(play, register_scenes, std::cerr);
        return runner.run();
    } catch (const busway::DataError& error) {
        // Bad data and bad arguments exit with 2, other runtime errors with 1.
        std::cerr << "busway: " << error.what() << '\n';
        return 2;
    } catch (const std::invalid_argument& error) {
        std::cerr << "busway: " << error.what() << '\n';
        return 2;
    } catch (const std::runtime_error& error) {
        std::cerr << "busway: " << error.what() << '\n';
        return 1;
    }
}
