#pragma once

#include "platform/core/Engine.h"
#include "play/GameManager_ZR.h"

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace busway::test {

/// How much of the scene to build. By default every field is bound and the arrays hold 6 buses,
/// 20 level roots and 20 start markers.
struct SceneLayout {
    std::size_t buses = 6;
    std::size_t levels = 20;
    std::size_t markers = 20;
    std::set<std::string, std::less<>> unbound;  ///< single fields left out of the scene
};

/// A gameplay scene in miniature: the controller on an object with a sound source, and every
/// object it binds, bound by the names the controller declares. As in the game's scenes, buses,
/// level roots, panels and notices start hidden; the driving controls and canvas start shown.
/// Buses and start markers sit under turned and shifted parents, so world and local transforms
/// differ. The scene owns its engine. Nothing has run yet: write the store, then run frames.
class GameManagerScene {
public:
    explicit GameManagerScene(const SceneLayout& layout = {});
    ~GameManagerScene();
    GameManagerScene(const GameManagerScene&) = delete;
    GameManagerScene& operator=(const GameManagerScene&) = delete;

    GameManager_ZR& gm() const { return *gm_; }
    /// The object bound to a single field.
    bw::Object& field(std::string_view name) const;
    bool shown(std::string_view name) const { return field(name).active_self(); }
    /// The index of the countdown image shown, or -1 for none.
    int countdown_image() const;
    int balance();
    /// A store write, as `--set` does before the first frame.
    void set(std::string_view key, int value);
    /// Stores the mode and level as the menu does and runs the first frame.
    void start_level(int mode, int level);

    /// Frames at 60 fps.
    void frames(int count);
    void run_for(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    bw::Engine engine;
    std::vector<bw::Object*> buses;
    std::vector<bw::Object*> levels;
    std::vector<bw::Object*> markers;

    // What the trace has said since the scene was built.
    std::vector<std::string> logs;
    std::vector<std::pair<std::string, std::string>> analytics;
    std::vector<std::string> calls;
    std::vector<std::string> pref_writes;

private:
    bw::Object* make(std::string name, bw::Object* parent, bool active);
    void build_objects(const SceneLayout& layout);
    void bind_all(GameManager_ZR& gm) const;
    void add_buttons();
    void listen();

    std::map<std::string, bw::Object*, std::less<>> fields_;
    std::vector<bw::Object*> horns_;
    GameManager_ZR* gm_ = nullptr;
};

}  // namespace busway::test
