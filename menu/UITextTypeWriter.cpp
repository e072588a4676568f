#include "menu/UITextTypeWriter.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"

namespace busway {

namespace {

/// Bytes of the UTF-8 character that starts at `text[at]`, never past the end: a broken sequence
/// goes one byte at a time.
std::size_t character_length(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t wanted = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    std::size_t length = 1;
    while (length < wanted && at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

}  // namespace

void UITextTypeWriter::describe(bw::ScriptBuilder<UITextTypeWriter>& s) {
    s.field("txt", &UITextTypeWriter::txt).routine("PlayText", &UITextTypeWriter::PlayText);
}

void UITextTypeWriter::on_enable() {
    if (statement.empty()) {
        log_once("UITextTypeWriter on " + object().path() + " has no texts; nothing is typed");
        return;
    }
    bw::Label* label = linked(&UITextTypeWriter::txt);
    if (label == nullptr) return;
    const int level = engine().store().get_int(keys::level_num);
    const std::size_t index = level >= 1 ? static_cast<std::size_t>(level - 1) : 0;
    // A level without a text of its own keeps what the label shows.
    if (index >= statement.size()) return;
    story = statement[index];
    label->set_layout_text(story);
    label->set_text("");
    start_routine("PlayText");
}

bw::Routine UITextTypeWriter::PlayText() {
    for (std::size_t at = 0; at < story.size();) {
        const std::size_t length = character_length(story, at);
        if (bw::Label* label = linked(&UITextTypeWriter::txt)) label->set_text(label->text() + story.substr(at, length));
        at += length;
        co_await bw::wait_for(seconds_per_character);
    }
}

}  // namespace busway
