/*
 * Swaps in a label's new text and traces the stored copy, as the parameter has been moved from by
 * then.
 */
#include "platform/ui/Label.h"

#include "platform/core/Engine.h"

namespace bw {

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (!engine().building()) engine().trace().emit("label", {{"path", object().path()}, {"text", text_}});
}

}  // namespace bw
