#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// The minimap camera: keeps itself over the player's bus (tag "Player") at its own height, never
/// turning. The bus is looked up on the first frame and, while none is found (the chosen bus is
/// shown later), again every frame; meanwhile the camera stays where it is.
class MapCam : public bw::Script<MapCam> {
public:
    static constexpr const char* script_name = "MapCam";
    static void describe(bw::ScriptBuilder<MapCam>& s);

    /// The player's bus, found at run time.
    bw::ObjectRef target;

    void start() override;
    void update() override;

private:
    void find_target();
};

}  // namespace busway
