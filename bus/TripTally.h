#pragma once

#include "bus/Bus_Cube.h"
#include "bus/PickGift.h"
#include "platform/core/Behaviour.h"
#include "play/LevelSummary.h"

#include <vector>

namespace busway {

/// Adds up, for the complete panel's summary, what the bus's own scripts only count for the moment:
/// the passengers every boarding volume takes in (a volume's count goes back to 0 at each
/// departure) and the coins and gifts touched (a pickup keeps what it was once touched).
class TripTally : public bw::Script<TripTally> {
public:
    static constexpr const char* script_name = "TripTally";
    static void describe(bw::ScriptBuilder<TripTally>& s);

    bw::Ref<LevelSummary> summary;  ///< where the figures go

    void start() override;
    void update() override;

private:
    struct Volume {
        bw::Ref<Bus_Cube> cube;
        int seen = 0;  ///< its count when last looked at
    };
    void count_passengers(LevelSummary::Figures& figures);
    void count_pickups(LevelSummary::Figures& figures);

    std::vector<Volume> volumes_;
    std::vector<bw::Ref<PickGift>> untouched_;
};

}  // namespace busway
