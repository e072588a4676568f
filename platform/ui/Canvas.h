#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace bw {

class Engine;
class Object;

/// Where a root's widgets stand among the other roots': the UI draws the roots in rising sort
/// order, roots of the same order (and those without a Canvas, at 0) in tree order, each later one
/// over the ones before, and a finger or a key finds what is drawn on top. So an overlay dims and
/// blocks every canvas under it, whichever was built first.
class Canvas : public Component {
public:
    /// Higher is drawn later, over lower ones; meaningful on a root object only.
    int sort_order() const { return sort_order_; }
    void set_sort_order(int order) { sort_order_ = order; }

    /// The engine's root objects in the order the UI draws them.
    static std::vector<const Object*> drawing_order(const Engine& engine);

private:
    int sort_order_ = 0;
};

}  // namespace bw
