#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

namespace busway {

/// Tells the player, in the first scene that shows, what the saved progress store found wrong when
/// the game opened it (a damaged file set aside, and where; the keys lost) on a panel that stays
/// until OK is pressed. Once dismissed it does not come back in later scenes.
class StoreNotice : public bw::Script<StoreNotice> {
public:
    static constexpr const char* script_name = "StoreNotice";
    static void describe(bw::ScriptBuilder<StoreNotice>& s);

    bw::ObjectRef panel;      ///< hidden unless there is something to tell
    bw::Ref<bw::Label> text;  ///< the store's own words

    void start() override;
    void OnOkButton();
};

}  // namespace busway
