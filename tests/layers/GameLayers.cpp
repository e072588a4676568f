#include "layers/GameLayers.h"

namespace bw::layers {

const std::vector<Layer>& game_layers() {
    // Each folder names only the layers right below it; what those may include comes with them.
    static const std::vector<Layer> layers{
        // The engine: the store and the settings file stand alone, the rest builds on both.
        {"platform/store", {}},
        {"platform/settings", {}},
        {"platform", {"platform/store", "platform/settings"}},
        // The game's scripts. Their shared words (progress keys, tags, modes, the saturating sum) sit
        // under all of them, so the menu can read the progress that the level controller writes. The
        // level controller tells the menu how a level ended, and the bus reports to the level
        // controller, so bus -> play -> menu. Ads sit under everything that may show one; traffic,
        // like the bus, answers to the level controller.
        {"play/vocabulary", {}},
        {"ads", {"play/vocabulary", "platform"}},
        {"menu", {"ads", "play/vocabulary", "platform"}},
        {"play", {"menu", "ads", "play/vocabulary", "platform"}},
        {"bus", {"play", "platform"}},
        {"traffic", {"play", "platform"}},
        // The game's scene builders place every script; the engine's own test scene stands apart.
        {"scenes", {"bus", "traffic", "play", "menu", "ads", "play/vocabulary", "platform"}},
        {"proving", {"platform"}},
        {"app", {"scenes", "proving", "platform"}},
    };
    return layers;
}

}  // namespace bw::layers
