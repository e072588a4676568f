#pragma once

#include "bus/Bus_Cube.h"
#include "bus/Player.h"
#include "play/GameManagerScene.h"

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace busway::test {

/// What to leave out of the bus scene.
struct BusLayout {
    std::set<std::string, std::less<>> unbound;  ///< Player fields left unbound
    bool arrows = true;                          ///< zones carry their "Arrow_Anim" marker
};

/// A carrier level in miniature, on top of the gameplay controller's scene: a ground box; the
/// player's bus (tag "Player", dynamic body with a box collider, `Player`, children 0 door light,
/// 1 door, 2 part, then the boarding volume with `Bus_Cube`, the pick path, the drop path and the
/// drop point); one stop zone with 5 waiting passengers beside the bus's door side when the bus is
/// parked in it; and an inactive drop zone for each level that has one, with 5 inactive passengers.
/// Every `Player` field is bound by the name it declares. Frames are 0.02 s, one physics step
/// each, so every wait of the game ends exactly on a frame.
class BusScene {
public:
    static constexpr double step = 0.02;
    static constexpr std::size_t zone_passengers = 5;

    explicit BusScene(const BusLayout& layout = {});

    /// Stores mode 1 and `level`, runs the first frame and closes the instructions, so the
    /// driving controls show.
    void start_level(int level);

    void frame(double dt = step) { game.engine.frame(dt); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void run_for(double seconds, double dt = step);
    /// Runs frames until `done` holds (no frame when it holds already) and returns the game time of
    /// the frame it came true in; fails the test and returns -1 when `limit` seconds pass first.
    double run_until(const std::function<bool()>& done, double limit, double dt = step);
    double now() const { return game.engine.clock().time; }

    /// Puts the bus, at rest, where it stands inside `zone`.
    void park_in(const bw::Object& zone);
    /// Puts the bus, at rest, on the ground at `x`, `z`.
    void park_at(float x, float z);
    /// A box trigger with that tag, standing on the ground.
    bw::Object& make_trigger(const std::string& name, const std::string& tag, glm::vec3 position, glm::vec3 size);
    /// A passenger figure: tag "passenger", animator, disabled path follower, kinematic capsule body.
    bw::Object& make_passenger(const std::string& name, bw::Object* parent, glm::vec3 local_position);

    bw::Object& passenger(const bw::Object& zone, std::size_t index) const { return zone.child(index); }
    static bool walking(const bw::Object& figure);
    bool held() const;
    bool door_open() const;
    bool controls_shown() const { return game.field("controlpanel").active_self(); }
    bool shown(std::string_view player_field) const { return objects_.at(std::string(player_field))->active_self(); }
    bw::Object& field(std::string_view player_field) const { return *objects_.at(std::string(player_field)); }
    int calls_of(std::string_view method) const;
    int balance() { return game.balance(); }

    GameManagerScene game;
    GameManager_ZR& gm;
    bw::Object* bus = nullptr;
    bw::Object* volume = nullptr;  ///< the boarding volume
    bw::Object* stop = nullptr;
    std::map<int, bw::Object*> drops;  ///< by level
    bw::Object* suspect_img = nullptr;
    Player* player = nullptr;
    Bus_Cube* counter = nullptr;

private:
    void build_bus(const BusLayout& layout);
    void build_zones(const BusLayout& layout);
    bw::Object& make_zone(const std::string& name, const std::string& tag, glm::vec3 position, bool passengers_active,
                          const BusLayout& layout);
    bw::Object& make_object(const std::string& name, bool active);
    void bind_player(Player& bus, const BusLayout& layout) const;

    std::map<std::string, bw::Object*, std::less<>> objects_;  ///< Player's single fields
};

}  // namespace busway::test
