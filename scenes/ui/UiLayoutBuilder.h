#pragma once

#include "scenes/ui/UiLayout.h"
#include "scenes/ui/UiScripts.h"

#include <string_view>
#include <vector>

namespace bw {
class Engine;
class Object;
}  // namespace bw

namespace busway {

/// The objects a layout was built into.
struct UiBuilt {
    std::vector<bw::Object*> canvases;  ///< the top objects, in the layout's order

    /// The object at `path` (names from a canvas, joined by '/'). A path the layout lacks is a fault
    /// of the calling code (std::logic_error): UiLayout::require vouches for the ones it reaches.
    bw::Object& at(std::string_view path) const;
};

/// Builds every widget of `layout` in `engine`, in the file's order, with its binding and its
/// button handlers reaching the scripts of `scripts` (used for this one build). A binding whose
/// widget lacks what the field wants is a DataError naming the file, the entry and the field; a
/// class the layout names that `scripts` does not hold is a fault of the calling code
/// (std::logic_error).
UiBuilt build_ui_layout(bw::Engine& engine, const UiLayout& layout, UiScripts& scripts);

}  // namespace busway
