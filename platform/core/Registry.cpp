/*
 * Hands out slots to occupants and takes them back, reusing the last freed slot first and moving
 * its generation on so that ids given out earlier stop resolving.
 */
#include "platform/core/Registry.h"

namespace bw {

Id Registry::add(void* occupant) {
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    } else {
        index = free_.back();
        free_.pop_back();
    }
    slots_[index].occupant = occupant;
    return Id{index, slots_[index].generation};
}

void Registry::remove(Id id) {
    // A stale or empty id stops here, so removing twice cannot put a slot on the free list twice.
    if (find(id) == nullptr) return;
    Slot& slot = slots_[id.index];
    slot.occupant = nullptr;
    // Generation 0 means "no object", so wrap past it.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(id.index);
}

}  // namespace bw
