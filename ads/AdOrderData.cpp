/*
 * Looks up one place of one ad sequence by linear search, so the rows may stand in any order.
 */
#include "ads/AdOrderData.h"

#include <algorithm>

namespace busway {

std::string ad_network_at(const std::vector<AdOrderData>& rows, int order, int number) {
    const auto it = std::ranges::find_if(rows, [&](const AdOrderData& row) {
        return row.AdOrder == order && row.AdNumber == number;
    });
    return it == rows.end() ? "null" : it->AdOrderName;
}

}  // namespace busway
