#pragma once

#include "platform/core/Engine.h"

namespace busway {

/// Adds, over everything the scene built, the panel on which `StoreNotice` tells the player what
/// was wrong with the saved progress at start: a root canvas "NoticeCanvas" holding the script and
/// the hidden panel "StoreNotice" (a dimmed screen that no finger reaches through, a box with a title,
/// the words and an OK button that Enter presses).
void add_store_notice(bw::Engine& engine);

}  // namespace busway
