#include "app/window/StoreBanner.h"

#include "platform/store/Store.h"

namespace bw {

void StoreBanner::follow(const Store& store, double frame_seconds) {
    left_seconds_ -= frame_seconds;
    if (store.notice_count() == seen_ || !store.notice()) return;
    seen_ = store.notice_count();
    // The scene's notice panel shows the damage found at open until the player dismisses it.
    if (store.unread_open_notice() == store.notice()) return;
    text_ = *store.notice();
    left_seconds_ = shown_seconds;
}

}  // namespace bw
