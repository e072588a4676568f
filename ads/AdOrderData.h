#pragma once

#include <string>
#include <vector>

namespace busway {

/// One row of the ad order: which network comes at which place of which sequence.
struct AdOrderData {
    AdOrderData(int order, std::string name, int number)
        : AdOrder(order), AdOrderName(std::move(name)), AdNumber(number) {}

    int AdOrder;              ///< the sequence: 0 level selection, 1 fail or success, 2 exit
    std::string AdOrderName;  ///< the network at this place; "fb" is the one the game reaches
    int AdNumber;             ///< the place within the sequence, from 0
};

/// The network at place `number` of sequence `order`: the first matching row's name, or "null",
/// which ends the sequence.
std::string ad_network_at(const std::vector<AdOrderData>& rows, int order, int number);

}  // namespace busway
