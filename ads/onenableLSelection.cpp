#include "ads/onenableLSelection.h"

#include "ads/Adscaller.h"

namespace busway {

void onenableLSelection::describe(bw::ScriptBuilder<onenableLSelection>& /*s*/) {}

void onenableLSelection::on_enable() {
    // Before the ad layer exists there is nobody to ask.
    Adscaller* ads = Adscaller::instance.get();
    if (ads == nullptr) return;
    if (isInterstitial) ads->on_levelselection();
}

}  // namespace busway
