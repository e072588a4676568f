#include "scenes/data/CarrierData.h"

#include "bus/BoardingTable.h"
#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/DataReader.h"

#include <algorithm>
#include <string>

namespace bw {

namespace {

constexpr int most_passengers = 8;

float heading(const DataReader& entry) {
    return entry.has("heading") ? static_cast<float>(entry.field("heading").number_in(-360.0, 360.0)) : 0.0f;
}

glm::vec2 size_of(const DataReader& entry, float lo, float hi) {
    return entry.field("size").vec2_in(glm::vec2(lo), glm::vec2(hi));
}

ZoneData read_zone(const DataReader& entry, int fewest_passengers, glm::vec2 ground) {
    ZoneData zone;
    zone.position = entry.field("position").point_on_ground(ground);
    zone.heading = heading(entry);
    zone.size = size_of(entry, 2.0f, 30.0f);
    zone.passengers = entry.field("passengers").whole_in(fewest_passengers, most_passengers);
    return zone;
}

VolumeData read_volume(const DataReader& entry, glm::vec2 ground) {
    // Turned any way, a volume still fits on the ground.
    const float longest = std::min({200.0f, ground.x, ground.y});
    return {entry.field("position").point_on_ground(ground), heading(entry), size_of(entry, 1.0f, longest)};
}

std::vector<glm::vec2> read_points(const DataReader& entry, const std::string& name, std::size_t most,
                                   glm::vec2 ground) {
    std::vector<glm::vec2> points;
    if (entry.has(name)) {
        entry.each(name, most, [&](const DataReader& point) { points.push_back(point.point_on_ground(ground)); });
    }
    return points;
}

std::vector<glm::vec2> read_route(const DataReader& entry, glm::vec2 start, glm::vec2 ground) {
    std::vector<glm::vec2> route;
    entry.each("route", most_route_points, [&](const DataReader& point) {
        const glm::vec2 at = point.point_on_ground(ground);
        if (route.empty() && glm::distance(at, start) > 1.0f) point.fail("the level's start");
        if (!route.empty() && glm::distance(at, route.back()) < 0.5f) point.fail("a point apart from the one before");
        route.push_back(at);
    });
    if (route.size() < 2) entry.field("route").fail("at least two points");
    return route;
}

/// How far along the route `where` lies; refused when it is not on the route or not after `after`.
float along_route(const CarrierRoute& route, const DataReader& where, float after) {
    const glm::vec2 at = where.vec2();
    if (route.distance_to(at) > on_route_tolerance) where.fail("a point on the route");
    const float along = route.project(at, after, route.length());
    if (glm::distance(route.point_at(along), at) > on_route_tolerance) where.fail("a point on the route after the stop");
    return along;
}

void keep_off_route(const CarrierRoute& route, const DataReader& entry, const std::string& name, std::size_t most,
                    bool placed) {
    if (!entry.has(name)) return;
    entry.each(name, most, [&](const DataReader& item) {
        const DataReader position = placed ? item.field("position") : item;
        if (route.distance_to(position.vec2()) < off_route_clearance) {
            position.fail("a place at least " + std::to_string(static_cast<int>(off_route_clearance)) + " m off the route");
        }
    });
}

std::vector<PlacedData> read_traffic(const DataReader& entry, glm::vec2 ground) {
    std::vector<PlacedData> cars;
    if (entry.has("traffic")) {
        entry.each("traffic", most_parked_cars, [&](const DataReader& car) {
            cars.push_back({car.field("position").point_on_ground(ground), heading(car)});
        });
    }
    return cars;
}

/// The end of the level after its stop: the drop zone its pick-up opens, or else a finish, which its
/// pick-up opens too.
void read_end(const DataReader& entry, const busway::LevelBoarding& boarding, const CarrierRoute& route,
              float stop_along, glm::vec2 ground, CarrierLevelData& level) {
    const bool opens_drop = boarding.drop.passengers > 0;
    if (opens_drop) {
        level.drop = read_zone(entry.field("drop"), static_cast<int>(boarding.drop.passengers), ground);
        along_route(route, entry.field("drop").field("position"), stop_along);
    } else if (entry.has("drop")) {
        entry.field("drop").fail("no drop zone: this level's pick-up opens none");
    }
    if (entry.has("finish") && (opens_drop || boarding.pick.drop_zone == nullptr)) {
        entry.field("finish").fail("no finish: this level ends at its drop zone or its stop");
    }
    if (entry.has("finish")) {
        level.finish = read_volume(entry.field("finish"), ground);
        along_route(route, entry.field("finish").field("position"), stop_along);
    } else if (!opens_drop && !boarding.stop_completes_level) {
        static_cast<void>(entry.field("finish"));  // nothing else would end the level: refused as missing
    }
}

}  // namespace

CarrierLevelData read_carrier(const DataReader& entry, int level, glm::vec2 start, glm::vec2 ground_size) {
    const busway::LevelBoarding& boarding = *busway::boarding_of(level);
    CarrierLevelData carrier;
    carrier.route = read_route(entry, start, ground_size);
    const CarrierRoute route(carrier.route);
    carrier.stop = read_zone(entry.field("stop"), boarding.threshold, ground_size);
    const float stop_along = along_route(route, entry.field("stop").field("position"), 0.0f);
    read_end(entry, boarding, route, stop_along, ground_size, carrier);
    carrier.refuel = read_points(entry, "refuel", most_refuel_points, ground_size);
    carrier.mines = read_points(entry, "mines", most_mines, ground_size);
    keep_off_route(route, entry, "mines", most_mines, false);
    carrier.traffic = read_traffic(entry, ground_size);
    keep_off_route(route, entry, "traffic", most_parked_cars, true);
    carrier.coins = read_points(entry, "coins", most_coins, ground_size);
    carrier.gifts = read_points(entry, "gifts", most_gifts, ground_size);
    if (entry.has("tunnels")) {
        entry.each("tunnels", most_tunnels, [&](const DataReader& tunnel) {
            carrier.tunnels.push_back(read_volume(tunnel, ground_size));
        });
    }
    if (entry.has("fire")) {
        carrier.fire = entry.field("fire").flag();
        if (carrier.fire && !boarding.pick.calls_off_fire) {
            entry.field("fire").fail("false: this level's pick-up never calls the fire off");
        }
    }
    return carrier;
}

}  // namespace bw
