/*
 * Keeps the registered scenes in one vector sorted by build index, which both lookups scan from
 * the front and the name list follows.
 */
#include "platform/scene/SceneCatalog.h"

#include <algorithm>
#include <stdexcept>

namespace bw {

void SceneCatalog::add(SceneEntry entry) {
    // Either clash alone is enough to throw, and checking before the insertion leaves the catalog
    // unchanged then.
    if (find(entry.name) != nullptr || find(entry.build_index) != nullptr) {
        throw std::logic_error("scene \"" + entry.name + "\" or build index " + std::to_string(entry.build_index) +
                               " registered twice");
    }
    entries_.push_back(std::move(entry));
    // Indices are unique here, so the order is fully determined: adding 2, 0, 1 leaves 0, 1, 2.
    std::sort(entries_.begin(), entries_.end(),
              [](const SceneEntry& a, const SceneEntry& b) { return a.build_index < b.build_index; });
}

const SceneEntry* SceneCatalog::find(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [name](const SceneEntry& e) { return e.name == name; });
    // Points into the vector, so a later `add` may leave it dangling or on another scene.
    return it == entries_.end() ? nullptr : &*it;
}

const SceneEntry* SceneCatalog::find(int build_index) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [build_index](const SceneEntry& e) { return e.build_index == build_index; });
    return it == entries_.end() ? nullptr : &*it;
}

std::string SceneCatalog::names() const {
    std::string out;
    for (const SceneEntry& e : entries_) {
        // No separator before the first name; an empty catalog gives an empty string.
        if (!out.empty()) out += ", ";
        out += e.name;
    }
    return out;
}

}  // namespace bw
