#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <utility>

namespace bw {

std::vector<const Object*> Canvas::drawing_order(const Engine& engine) {
    // Each root's order is looked up once: the sort compares far more often than there are roots.
    std::vector<std::pair<int, const Object*>> keyed;
    keyed.reserve(engine.roots().size());
    for (const auto& root : engine.roots()) {
        const auto* canvas = root->get<Canvas>();
        keyed.emplace_back(canvas != nullptr ? canvas->sort_order() : 0, root.get());
    }
    std::ranges::stable_sort(keyed, {}, &std::pair<int, const Object*>::first);
    std::vector<const Object*> roots;
    roots.reserve(keyed.size());
    for (const auto& [order, root] : keyed) roots.push_back(root);
    return roots;
}

}  // namespace bw
