/*
 * Builds the saved-progress notice as a canvas that carries the script, with a panel below it,
 * then binds the panel and its text label to that script. The text starts empty and the panel
 * hidden, so nothing shows at first.
 */
#include "scenes/prefabs/StoreNoticePanel.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "play/StoreNotice.h"
#include "scenes/prefabs/UiKit.h"

namespace busway {

namespace {
constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 box{0.08f, 0.10f, 0.16f, 1.0f};
constexpr glm::vec4 alarm_red{0.55f, 0.07f, 0.05f, 1.0f};
}  // namespace

void add_store_notice(bw::Engine& engine) {
    UiKit ui(engine);
    bw::Object& canvas = ui.canvas("NoticeCanvas");
    StoreNotice& notice = canvas.add<StoreNotice>();
    bw::Object& panel = ui.panel(canvas, "StoreNotice", fill_parent(), dim);
    bw::Object& frame = ui.panel(panel, "Box", {{0.5f, 0.5f}, {0, 0}, {960, 520}}, box);
    bw::Object& title_bar = ui.panel(frame, "TitleBar", {{0.5f, 1.0f}, {0, -40}, {960, 80}}, alarm_red);
    ui.label(title_bar, "Title", {{0.5f, 0.5f}, {0, 0}, {900, 56}}, "Saved progress");
    // Large letters for a phone held at arm's length; the words wrap to the box.
    bw::Label& words = ui.label(frame, "Text", {{0.5f, 0.5f}, {0, 10}, {900, 300}}, "");
    bw::Button& ok = ui.button(frame, "OkButton", {{0.5f, 0.0f}, {0, 60}, {220, 72}}, "OK");
    // The click is routed by method name, so the string must match the script's.
    ok.add_on_click(bw::ButtonHandler{bw::Ref<bw::Behaviour>(notice), "OnOkButton", std::nullopt});
    ok.set_role(bw::ButtonRole::confirm);
    // Only the panel is switched off; the canvas is left as it is, and the script sits there.
    panel.set_active(false);
    bind_field(notice, "panel", panel);
    bind_field(notice, "text", words.object());
}

}  // namespace busway
