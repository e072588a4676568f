/*
 * Asks for consent and, on the same first start, measures frames to choose a graphics quality. The
 * start and the settings share OnPrivacyChoices, which loads the stored answer into choice_. The
 * toggles change that copy and redraw it, and OnConsentOk writes it to the store. Meanwhile update
 * feeds the probe until it has a result.
 */
#include "menu/ConsentSplash.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"

#include <cmath>
#include <string>

namespace busway {

void ConsentSplash::describe(bw::ScriptBuilder<ConsentSplash>& s) {
    s.field("panel", &ConsentSplash::panel)
        .field("ads_choice", &ConsentSplash::ads_choice)
        .field("analytics_choice", &ConsentSplash::analytics_choice)
        .method("OnPrivacyChoices", &ConsentSplash::OnPrivacyChoices)
        .method("OnPersonalisedToggle", &ConsentSplash::OnPersonalisedToggle)
        .method("OnAnalyticsToggle", &ConsentSplash::OnAnalyticsToggle)
        .method("OnConsentOk", &ConsentSplash::OnConsentOk);
}

void ConsentSplash::start() {
    // A headless run starts where its script says, so it is never asked.
    if (engine().services().headless() || Consent::stored(engine()).asked) return;
    OnPrivacyChoices();
    if (!engine().store().has(bw::Engine::graphics_quality_key)) probe_.emplace(engine().graphics_quality());
}

void ConsentSplash::update() {
    // Unscaled time is measured, so a slowed or paused game clock does not distort the frame
    // times. A true result from add_frame means the probe is finished, and the values below are
    // read only then.
    if (!probe_ || !probe_->add_frame(engine().clock().unscaled_delta_time)) return;
    // The player may have chosen from the settings while the probe ran; that choice stands.
    bw::Store& store = engine().store();
    if (!store.has(bw::Engine::graphics_quality_key)) {
        const bw::GraphicsQuality picked = *probe_->picked();
        store.set_int(bw::Engine::graphics_quality_key, static_cast<int>(picked));
        // The median is in seconds and is rounded for the log: 0.0167 becomes 17 ms.
        engine().log("graphics quality " + std::string(bw::Settings::quality_name(picked)) + " from a median frame of " +
                     std::to_string(std::lround(*probe_->median_seconds() * 1000.0)) + " ms");
    }
    // Dropped even when the player's own choice stood, so later frames leave at the first test.
    probe_.reset();
}

void ConsentSplash::OnPrivacyChoices() {
    // Reading the store again discards toggles that were never confirmed with OK.
    choice_ = Consent::stored(engine());
    show();
    set_shown(&ConsentSplash::panel, true);
}

void ConsentSplash::OnPersonalisedToggle() {
    choice_.personalised = !choice_.personalised;
    show();
}

void ConsentSplash::OnAnalyticsToggle() {
    choice_.analytics = !choice_.analytics;
    show();
}

void ConsentSplash::OnConsentOk() {
    choice_.store(engine());
    set_shown(&ConsentSplash::panel, false);
}

void ConsentSplash::show() {
    if (bw::Label* label = linked(&ConsentSplash::ads_choice)) {
        label->set_text(choice_.personalised ? "Ads chosen for you: YES" : "Ads chosen for you: NO");
    }
    if (bw::Label* label = linked(&ConsentSplash::analytics_choice)) {
        label->set_text(choice_.analytics ? "Record game analytics: YES" : "Record game analytics: NO");
    }
}

}  // namespace busway
