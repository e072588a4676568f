/*
 * Moves the consent answer between the saved store and the services that obey it.
 */
#include "ads/Consent.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace busway {

Consent Consent::stored(bw::Engine& engine) {
    const bw::Store& store = engine.store();
    // Declining is what gets stored, so analytics stay on unless that key holds 1.
    return {store.get_int(asked_key) == 1, store.get_int(personalised_key) == 1, store.get_int(declined_key) != 1};
}

// Marks the question as asked whatever the field holds, since storing is itself the answer.
void Consent::store(bw::Engine& engine) const {
    bw::Store& store = engine.store();
    store.set_int(asked_key, 1);
    store.set_int(personalised_key, personalised ? 1 : 0);
    store.set_int(declined_key, analytics ? 0 : 1);
    apply(engine);
}

void Consent::apply(bw::Engine& engine) const {
    engine.ads().set_personalised(personalised);
    engine.services().set_analytics_kept(analytics);
}

}  // namespace busway
