/*
 * Draws the heads-up display by walking the canvases' object trees and adding widgets to a UiMesh.
 * paint() stores pointers to the scale, the highlights and the minimap camera, which visit() and
 * draw_widget() then read, so they are set before the walk and must outlive it. Parents are drawn
 * before their children. Rectangles become window pixels on the way, and label layouts are kept
 * between calls.
 */
#include "app/render/UiPainter.h"

#include "app/render/PartSink.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr float corner_radius = 12.0f;  ///< layout pixels
constexpr float largest_text = 150.0f;  ///< layout pixels
// Window pixels: a small window shrinks the boxes of the captions below what reads, so their text
// stays at this size and stands out of its box a little instead.
constexpr int legible_text = 12;
constexpr glm::vec4 slider_track{0.06f, 0.07f, 0.10f, 0.85f};
constexpr glm::vec4 slider_fill{0.22f, 0.72f, 0.95f, 1.0f};
constexpr glm::vec4 slider_handle{0.97f, 0.97f, 0.97f, 1.0f};
constexpr glm::vec4 focus_ring{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec2 default_minimap_size{220.0f, 220.0f};

// The generation fills the upper 32 bits, so an index used again under a new generation doesn't
// find the old label's layout.
std::uint64_t key_of(Id id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

bool contains(const std::vector<Id>& ids, Id id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

ScreenRect inset(const ScreenRect& rect, float by) {
    // A negative amount grows the rectangle, as the minimap's frame needs; shrinking past the
    // middle stops at size zero.
    return {rect.min + glm::vec2(by), glm::max(rect.size - glm::vec2(2.0f * by), glm::vec2(0.0f))};
}
}  // namespace

ScreenRect UiPainter::default_minimap_rect(const UiScale& scale) {
    const glm::vec2 layout(static_cast<float>(scale.layout.width), static_cast<float>(scale.layout.height));
    const glm::vec2 min = layout - default_minimap_size - glm::vec2(20.0f, 90.0f);
    return scale.to_window({min, default_minimap_size});
}

void UiPainter::paint(const Engine& engine, const UiScale& scale, const UiHighlights& highlights, const Camera* minimap,
                      UiMesh& mesh) {
    scale_ = &scale;
    highlights_ = &highlights;
    minimap_ = minimap;
    minimap_drawn_ = false;
    for (const Object* root : Canvas::drawing_order(engine)) visit(*root, mesh);
    // Reached when no visited widget is the camera's display, also when that object is inactive,
    // as visit() turns back before it. Coming last, the picture lies over the canvases.
    if (minimap_ != nullptr && !minimap_drawn_) {
        const ScreenRect rect = default_minimap_rect(scale);
        const float radius = corner_radius * scale.factor;
        mesh.box(inset(rect, -4.0f * scale.factor), {0.05f, 0.06f, 0.09f, 0.9f}, radius + 4.0f * scale.factor);
        mesh.picture(rect, radius);
    }
}

void UiPainter::visit(const Object& object, UiMesh& mesh) {
    // An inactive object hides its whole branch, while one without a RectTransform draws nothing
    // itself and still passes on to its children.
    if (!object.active_in_hierarchy()) return;
    if (const auto* rect = object.get<RectTransform>()) draw_widget(object, scale_->to_window(rect->screen_rect()), mesh);
    for (std::size_t i = 0; i < object.child_count(); ++i) visit(object.child(i), mesh);
}

void UiPainter::draw_widget(const Object& object, const ScreenRect& rect, UiMesh& mesh) {
    const float factor = scale_->factor;
    const glm::vec2 window(scale_->window);
    // A box covering at least 95% of the window both ways keeps square corners, as rounding would
    // leave the window's corners bare. Others get at most 0.3 of their shorter side: 6 for one 20
    // high.
    const bool whole_screen = rect.size.x >= window.x * 0.95f && rect.size.y >= window.y * 0.95f;
    float radius = whole_screen ? 0.0f : std::min(corner_radius * factor, 0.3f * std::min(rect.size.x, rect.size.y));
    const auto* button = object.get<Button>();
    const bool pressed = button != nullptr && contains(highlights_->pressed, button->id());
    // Image and text shrink with a press, by 3 pixels a side at 200 by 100; the slider, minimap
    // and focus ring keep the full rectangle.
    const ScreenRect shown = pressed ? inset(rect, std::min(rect.size.x, rect.size.y) * 0.03f) : rect;

    if (const auto* image = object.get<Image>(); image != nullptr && image->enabled()) {
        glm::vec4 colour = image->colour();
        if (button != nullptr && !button->usable()) colour = {glm::vec3(colour) * 0.45f + 0.25f, colour.a * 0.7f};
        if (pressed) colour = shade(colour, 0.7f);
        mesh.fill(shown, colour, radius, image->fill_method(), image->fill_amount());
    }
    if (minimap_ != nullptr && minimap_->display.get() == &object) {
        mesh.picture(inset(rect, 4.0f * factor), std::max(0.0f, radius - 4.0f * factor));
        minimap_drawn_ = true;
    }
    if (const auto* slider = object.get<Slider>(); slider != nullptr && slider->enabled()) {
        const float track_h = std::max(4.0f, rect.size.y * 0.36f);
        const ScreenRect track{{rect.min.x, rect.centre().y - track_h * 0.5f}, {rect.size.x, track_h}};
        mesh.box(track, slider_track, track_h * 0.5f);
        const float at = slider->normalized_value();
        // At value 0 this part has no width and box() drops it. The knob is centred on the value,
        // so at both ends half of it stands out of the track.
        mesh.box({track.min, {track.size.x * at, track.size.y}}, slider_fill, track_h * 0.5f);
        const float knob = rect.size.y;
        mesh.box({{rect.min.x + rect.size.x * at - knob * 0.5f, rect.min.y}, {knob, knob}}, slider_handle, knob * 0.5f);
    }
    if (const auto* label = object.get<Label>(); label != nullptr && label->enabled() && !label->text().empty()) {
        const std::string& whole = label->layout_text();
        // Text that begins the whole is laid out as the whole and then cut, so words keep their
        // size and place while more characters appear. The cut counts code points, not bytes,
        // which is why the text is decoded first.
        if (!whole.empty() && whole.starts_with(label->text())) {
            const TextLayout& layout = layout_for(label->id(), whole, shown.size * 0.94f);
            draw_text(mesh, layout.first_characters(decode_utf8(label->text()).size()), shown, label->colour());
        } else {
            draw_text(mesh, layout_for(label->id(), label->text(), shown.size * 0.94f), shown, label->colour());
        }
    }
    if (button != nullptr && highlights_->focused == button->id()) mesh.ring(rect, focus_ring, radius);
}

const TextLayout& UiPainter::layout_for(Id id, const std::string& text, glm::vec2 box) {
    CachedText& cached = texts_[key_of(id)];
    // A new entry has no lines, so it is fitted at once; after that a changed text or box brings a
    // new fit.
    if (cached.text != text || cached.box != box || cached.layout.lines.empty()) {
        cached.text = text;
        cached.box = box;
        cached.layout =
            TextLayout::fit(font_, text, box, static_cast<int>(largest_text * scale_->factor), legible_text);
    }
    return cached.layout;
}

void UiPainter::text(UiMesh& mesh, const std::string& utf8, const ScreenRect& rect, glm::vec4 colour, int largest) {
    draw_text(mesh, TextLayout::fit(font_, utf8, rect.size, largest), rect, colour);
}

void UiPainter::draw_text(UiMesh& mesh, const TextLayout& layout, const ScreenRect& rect, glm::vec4 colour) {
    const float lightness = (colour.r + colour.g + colour.b) / 3.0f;
    // Light text gets a shadow one pixel off for each 18 of its size, at least one: size 40 gives
    // round(2.22) = 2. Dark text gets none.
    const float drop = lightness > 0.5f ? std::max(1.0f, std::round(static_cast<float>(layout.pixel_size) / 18.0f)) : 0.0f;
    const float top = std::round(rect.centre().y + layout.height() * 0.5f);
    // The shadows of all lines come first, so none falls on a letter already drawn.
    for (const bool shadow : {true, false}) {
        if (shadow && drop == 0.0f) continue;
        const glm::vec4 tint = shadow ? glm::vec4(0.0f, 0.0f, 0.0f, colour.a * 0.45f) : colour;
        const glm::vec2 shift = shadow ? glm::vec2(drop, -drop) : glm::vec2(0.0f);
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const std::u32string& line = layout.lines[i];
            float pen = std::round(rect.centre().x - layout.widths[i] * 0.5f);
            const float baseline = top - layout.ascent - layout.line_height * static_cast<float>(i);
            for (std::size_t c = 0; c < line.size(); ++c) {
                if (const auto glyph = font_.glyph(line[c], layout.pixel_size); glyph && glyph->size.x > 0.0f) {
                    // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                    // errors don't add up along the line.
                    const glm::vec2 top_left{std::round(pen) + glyph->offset.x, baseline - glyph->offset.y};
                    const ScreenRect quad{top_left - glm::vec2(0.0f, glyph->size.y) + shift, glyph->size};
                    mesh.glyph(quad, glyph->uv_top_left, glyph->uv_bottom_right, tint);
                }
                // Runs without a visible glyph too, so a space still moves the pen. The last
                // character of a line is measured with 0 as its follower.
                pen += font_.advance(line[c], c + 1 < line.size() ? line[c + 1] : 0, layout.pixel_size);
            }
        }
    }
}

}  // namespace bw
