#include "ads/onenablefailsuccess.h"

#include "ads/Adscaller.h"

namespace busway {

void onenablefailsuccess::describe(bw::ScriptBuilder<onenablefailsuccess>& /*s*/) {}

void onenablefailsuccess::on_enable() {
    // Before the ad layer exists there is nobody to ask.
    Adscaller* ads = Adscaller::instance.get();
    if (ads == nullptr) return;
    if (isInterstitial) ads->on_fail_sucess_commercial_AD();
    else ads->on_pause_AD();
}

}  // namespace busway
