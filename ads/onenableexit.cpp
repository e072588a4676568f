#include "ads/onenableexit.h"

#include "ads/Adscaller.h"

namespace busway {

void onenableexit::describe(bw::ScriptBuilder<onenableexit>& /*s*/) {}

void onenableexit::on_enable() {
    // Before the ad layer exists there is nobody to ask.
    Adscaller* ads = Adscaller::instance.get();
    if (ads == nullptr) return;
    if (isInterstitial) ads->on_exit_AD();
}

}  // namespace busway
