/*
 * Creates one kept object carrying the three ad scripts, and returns at once when
 * FBEventHandler::instance shows that the layer already exists.
 */
#include "scenes/prefabs/AdLayerBuilder.h"

#include "ads/Adscaller.h"
#include "ads/FBEventHandler.h"
#include "ads/MainAdsManagerController.h"

namespace busway {

void ensure_ad_layer(bw::Engine& engine) {
    if (FBEventHandler::instance) return;
    bw::Object& layer = engine.create("AdLayer");
    layer.keep_across_scenes();
    layer.add<FBEventHandler>();
    layer.add<MainAdsManagerController>();
    layer.add<Adscaller>();
}

}  // namespace busway
