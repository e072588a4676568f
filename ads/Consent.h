#pragma once

#include <string_view>

namespace bw {
class Engine;
}

namespace busway {

/// The player's answer to the consent question, kept in the saved progress store under keys of the
/// ad layer's own. Until asked: ads not personalised, analytics kept on the device.
struct Consent {
    static constexpr std::string_view asked_key = "consent_asked";                ///< 1 once answered
    static constexpr std::string_view personalised_key = "consent_personalised";  ///< 1: ads may be personalised
    static constexpr std::string_view declined_key = "consent_no_analytics";      ///< 1: analytics declined

    bool asked = false;
    bool personalised = false;
    bool analytics = true;

    /// The stored answer.
    static Consent stored(bw::Engine& engine);
    /// Stores the answer and applies it.
    void store(bw::Engine& engine) const;
    /// Tells the ad network and the analytics sink what the player allowed.
    void apply(bw::Engine& engine) const;
};

}  // namespace busway
