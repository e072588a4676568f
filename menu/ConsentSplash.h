#pragma once

#include "ads/Consent.h"
#include "menu/QualityProbe.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <optional>

namespace busway {

/// The consent question: on the first start in a window it asks whether ads may be personalised and
/// whether analytics may be recorded; the answer is stored and can be changed from the settings.
/// Headless runs never show it and go on with the stored answer. On that first start, a probe of
/// the window's frame rate over its first two seconds stores a graphics quality, unless the player
/// has chosen one by then.
class ConsentSplash : public bw::Script<ConsentSplash> {
public:
    static constexpr const char* script_name = "ConsentSplash";
    static void describe(bw::ScriptBuilder<ConsentSplash>& s);

    bw::ObjectRef panel;                  ///< bound: the question, hidden until asked
    bw::Ref<bw::Label> ads_choice;        ///< bound: the ads answer as it stands
    bw::Ref<bw::Label> analytics_choice;  ///< bound: the analytics answer as it stands

    void start() override;
    void update() override;

    void OnPrivacyChoices();
    void OnPersonalisedToggle();
    void OnAnalyticsToggle();
    void OnConsentOk();

private:
    void show();

    Consent choice_;
    std::optional<QualityProbe> probe_;
};

}  // namespace busway
