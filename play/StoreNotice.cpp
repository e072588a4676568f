/*
 * Shows the store's unread opening notice on a panel at start and marks it read when OK is
 * pressed.
 */
#include "play/StoreNotice.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace busway {

void StoreNotice::describe(bw::ScriptBuilder<StoreNotice>& s) {
    s.field("panel", &StoreNotice::panel).field("text", &StoreNotice::text).method("OnOkButton", &StoreNotice::OnOkButton);
}

void StoreNotice::start() {
    const std::optional<std::string>& notice = engine().store().unread_open_notice();
    if (!notice) return;
    if (bw::Label* label = linked(&StoreNotice::text)) label->set_text(*notice);
    set_shown(&StoreNotice::panel, true);
}

void StoreNotice::OnOkButton() {
    set_shown(&StoreNotice::panel, false);
    // Marking happens only on this press, so a notice left undismissed stays unread.
    engine().store().mark_open_notice_read();
}

}  // namespace busway
