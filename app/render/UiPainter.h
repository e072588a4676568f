#pragma once

#include "app/render/GlyphAtlas.h"
#include "app/render/TextLayout.h"
#include "app/render/UiMesh.h"
#include "app/render/UiScale.h"
#include "platform/core/Registry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace bw {

class Camera;
class Engine;
class Object;

/// The look of the buttons the player is touching or has picked with a gamepad.
struct UiHighlights {
    std::vector<Id> pressed;  ///< buttons held down by a finger, the mouse or a key
    Id focused{};             ///< the gamepad's choice, outlined
};

/// Turns the engine's UI model into triangles, canvas by canvas in their sort order and each in tree
/// order (parents under children): images with their fills, sliders, labels set to fit their boxes,
/// the minimap's picture in its widget, and the pressed, greyed and focused looks of buttons. Reads
/// the scene only.
class UiPainter {
public:
    explicit UiPainter(GlyphAtlas& font) : font_(font) {}

    /// `minimap` is the camera whose picture was drawn this frame, or null.
    void paint(const Engine& engine, const UiScale& scale, const UiHighlights& highlights, const Camera* minimap,
               UiMesh& mesh);
    /// Text centred in `rect` (window pixels), no taller than `largest` pixels.
    void text(UiMesh& mesh, const std::string& utf8, const ScreenRect& rect, glm::vec4 colour, int largest);
    /// Where a minimap without a display widget is shown, in window pixels.
    static ScreenRect default_minimap_rect(const UiScale& scale);

private:
    struct CachedText {
        std::string text;
        glm::vec2 box{0.0f};
        TextLayout layout;
    };
    void visit(const Object& object, UiMesh& mesh);
    void draw_widget(const Object& object, const ScreenRect& rect, UiMesh& mesh);
    void draw_text(UiMesh& mesh, const TextLayout& layout, const ScreenRect& rect, glm::vec4 colour);
    const TextLayout& layout_for(Id id, const std::string& text, glm::vec2 box);

    GlyphAtlas& font_;
    const UiScale* scale_ = nullptr;
    const UiHighlights* highlights_ = nullptr;
    const Camera* minimap_ = nullptr;
    bool minimap_drawn_ = false;
    std::unordered_map<std::uint64_t, CachedText> texts_;
};

}  // namespace bw
