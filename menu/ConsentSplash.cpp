#include "menu/ConsentSplash.h"

#include "platform/core/Engine.h"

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
    if (!engine().services().headless() && !Consent::stored(engine()).asked) OnPrivacyChoices();
}

void ConsentSplash::OnPrivacyChoices() {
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
