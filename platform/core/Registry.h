#pragma once

#include <cstdint>
#include <vector>

namespace bw {

/// Identity of a registered object or component: a slot and the generation the slot had when it was
/// handed out. A slot's generation moves on when its occupant is destroyed, so an old id never
/// resolves to a newer occupant.
struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 = no object

    friend bool operator==(const Id&, const Id&) = default;
};

/// Slot table behind every handle. Holds non-owning pointers; owners register on creation and
/// release on destruction.
class Registry {
public:
    Id add(void* occupant);
    void remove(Id id);
    /// The occupant, or nullptr when the id is empty or stale.
    void* find(Id id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.occupant : nullptr;
    }
    std::size_t live_count() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        void* occupant = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace bw
