/*
 * Reads four text settings into the placement ids; the braces fill the fields in declaration
 * order.
 */
#include "ads/AdIDs.h"

#include "platform/settings/Settings.h"

namespace busway {

AdIDs AdIDs::from(const bw::Settings& settings) {
    return {settings.text("interstitial_id_1"), settings.text("interstitial_id_2"), settings.text("interstitial_id_3"),
            settings.text("rewarded_id")};
}

}  // namespace busway
