#pragma once

#include "platform/core/Engine.h"

namespace busway {

/// The ad layer's object (the adapter, the manager and the moments), created once a run, by the
/// first scene that is built, and kept across scene changes.
void ensure_ad_layer(bw::Engine& engine);

/// Puts an interstitial hook of type `Hook` on `panel`.
template <class Hook>
void add_ad_hook(bw::Object& panel, bool interstitial) {
    panel.add_with<Hook>([&](Hook& hook) { hook.isInterstitial = interstitial; });
}

}  // namespace busway
