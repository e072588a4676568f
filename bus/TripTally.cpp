/*
 * Polls the boarding volumes and pickups and adds what changed to the summary's figures. start()
 * gathers both lists once, so objects created later are not counted. Each update() compares the
 * volumes with their last seen counts and drops touched pickups from the list, so that nothing is
 * added twice.
 */
#include "bus/TripTally.h"

#include "platform/core/Engine.h"
#include "play/vocabulary/Vocabulary.h"

namespace busway {

void TripTally::describe(bw::ScriptBuilder<TripTally>& s) { s.field("summary", &TripTally::summary); }

void TripTally::start() {
    // The scene's boarding volumes and pickups are all built before its first frame.
    for (bw::Behaviour* behaviour : engine().behaviours()) {
        if (auto* cube = dynamic_cast<Bus_Cube*>(behaviour)) volumes_.push_back({bw::Ref<Bus_Cube>(cube), cube->count});
        if (auto* pickup = dynamic_cast<PickGift*>(behaviour)) untouched_.emplace_back(pickup);
    }
}

void TripTally::update() {
    LevelSummary* shown = linked(&TripTally::summary);
    if (shown == nullptr) return;
    count_passengers(shown->figures);
    count_pickups(shown->figures);
}

void TripTally::count_passengers(LevelSummary::Figures& figures) {
    for (Volume& volume : volumes_) {
        const Bus_Cube* cube = volume.cube.get();
        if (cube == nullptr) continue;
        // A count that fell adds nothing but becomes the new baseline: 5, then 0, then 3 adds 0
        // and then 3.
        if (cube->count > volume.seen) figures.carried = saturating_add(figures.carried, cube->count - volume.seen);
        volume.seen = cube->count;
    }
}

void TripTally::count_pickups(LevelSummary::Figures& figures) {
    std::erase_if(untouched_, [&figures](const bw::Ref<PickGift>& ref) {
        const PickGift* pickup = ref.get();
        if (pickup == nullptr) return true;
        if (pickup->num == 1) ++figures.coins;
        if (pickup->num == 2) ++figures.gifts;
        return pickup->num != 0;
    });
}

}  // namespace busway
