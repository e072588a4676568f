#pragma once

#include "platform/core/Component.h"

namespace bw {

/// How an object shows on the minimap: a marker over the map where the object stands, drawn for
/// minimap cameras only, whatever they look at, while the object is active. Plain data.
class MapMarker : public Component {
public:
    enum class Kind {
        player,  ///< an arrow along the object's heading
        stop,    ///< where passengers wait
        drop,    ///< where they get off
    };

    Kind kind = Kind::stop;
};

}  // namespace bw
