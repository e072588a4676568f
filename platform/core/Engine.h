#pragma once

#include "platform/ads/AdSdk.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Pointer.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/services/Services.h"
#include "platform/settings/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Screen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bw {

class Behaviour;
class PhysicsWorld;
class Store;

struct EngineOptions {
    std::uint64_t seed = 0;
    bool headless = true;
    RunningPlatform platform = RunningPlatform::desktop;
};

/// The engine the scripts run on: it owns the objects, the clock, the physics of the loaded scene,
/// the store and the services, and runs the main loop one frame at a time.
///
/// One frame, in this order:
///   1. input (the runner sets `input()` before calling `frame`);
///   2. the scene switch, if a load finished;
///   3. physics steps: scaled time accumulates and is spent in steps of 0.02 s, each step being
///      `fixed_update` of every behaviour, the Bullet step, then its trigger and collision callbacks
///      (at most 0.333 s of frame time is taken per frame);
///   4. `start` of behaviours that became active since the last frame;
///   5. `update`;
///   6. the ad SDK's due callbacks, then routines and delayed calls that are due;
///   7. `late_update`;
///   8. the store's periodic commit, and the pointer's drag is forgotten.
/// Objects created during a walk act from the next frame; destruction is deferred to the end of each
/// walk. Rendering happens after `frame` returns and only reads.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Registry& registry() { return registry_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Trace& trace() { return trace_; }
    Services& services() { return services_; }
    PhysicsWorld& physics() { return *physics_; }
    Store& store() { return *store_; }
    /// The ad network's SDK: the local network, built on the settings' "ads" section, unless replaced.
    AdSdk& ads() { return *ads_; }
    const AdSdk& ads() const { return *ads_; }
    void set_ads(std::unique_ptr<AdSdk> ads) { ads_ = std::move(ads); }
    /// Replaces the store (the runner opens the player's file); commits the old one first.
    void set_store(std::unique_ptr<Store> store);
    SceneCatalog& scenes() { return scenes_; }
    const Settings& settings() const { return settings_; }
    void set_settings(Settings settings) { settings_ = std::move(settings); }
    /// The store key of the player's graphics quality: 0 low, 1 medium, 2 high. The engine's own,
    /// named apart from the game's keys.
    static constexpr std::string_view graphics_quality_key = "bw.graphics_quality";
    /// The quality the window draws at: the player's stored choice, or the settings file's while the
    /// player has made none (or the stored value is no quality).
    GraphicsQuality graphics_quality() const;
    AudioListener& listener() { return listener_; }
    Screen& screen() { return screen_; }
    DriveInput& input() { return input_; }
    /// The primary pointer; the runner feeds it before each frame, and the frame forgets its drag.
    PointerState& pointer() { return pointer_; }

    // Objects.
    /// Creates an object under `parent` (a root when null). Components added to an object that is
    /// created during a walk act from the next frame.
    Object& create(std::string name, Object* parent = nullptr);
    /// Marks the object and its subtree for destruction at the end of the current walk (at once when
    /// no walk is running).
    void destroy(Object& object);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    /// First object active in the hierarchy with that tag / name, in tree order (parents before their
    /// children, siblings in the order they were created); nullptr if none.
    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;
    Object* find(std::string_view name) const;
    /// Every behaviour field, as "Class.field", that refers to this object.
    std::vector<std::string> fields_binding(const Object& object) const;
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    // Time.
    void set_time_scale(double scale);

    // Scenes.
    /// Starts loading a scene; it replaces the current one on a later frame. False (with a log
    /// line) for an unknown name or index.
    bool load_scene(std::string_view name);
    bool load_scene(int build_index);
    /// The loaded scene, or nullptr before the first load completes.
    const SceneEntry* active_scene() const { return active_scene_; }
    bool loading() const { return pending_scene_ != nullptr; }

    // Log.
    /// The engine log: the trace and, in a window, the console.
    void log(std::string_view text);
    /// A fault in the game's own code or data: the log and standard error.
    void log_error(std::string_view text);

    /// Runs one frame of `real_seconds` of frame time.
    void frame(double real_seconds);

    // Called by components and objects.
    void register_behaviour(Behaviour& behaviour);
    /// Gives an object another tag and files it under that one, for `Object::set_tag`.
    void retag(Object& object, std::string_view tag);
    /// Traces an object's activity change with the fields that bind it.
    void trace_active(const Object& object);
    /// True while building a scene: activity changes are not traced then.
    bool building() const { return building_ > 0; }
    /// Counts a transform change of an object with a fixed collider at or below it.
    void note_fixed_collider_move() { ++fixed_collider_moves_; }
    /// How many such changes there have been: while it stands still, no fixed collider has moved.
    std::uint64_t fixed_collider_moves() const { return fixed_collider_moves_; }

private:
    template <class Walk>
    void walk(std::uint8_t phase, Walk&& body);
    void physics_steps();
    void switch_scene();
    void destroy_now(Object& object);
    void mark_doomed(Object& object);
    void flush_destroyed();
    std::unique_ptr<Object> take(Object& object);
    /// Takes a subtree that is going out of the lists of tagged objects.
    void unlist_tags(const std::vector<Object*>& subtree);
    /// Whether `a` comes before `b` in a walk of the tree.
    static bool before_in_tree(const Object* a, const Object* b);

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    EngineOptions options_;
    Registry registry_;
    Clock clock_;
    Random random_;
    Scheduler scheduler_{clock_};
    Trace trace_;
    Services services_;
    SceneCatalog scenes_;
    Settings settings_;
    AudioListener listener_;
    Screen screen_;
    DriveInput input_;
    PointerState pointer_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<AdSdk> ads_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<std::uint8_t> idle_phases_;  ///< each of `behaviours_`' calls known to be empty
    std::size_t unstarted_ = 0;  ///< of `behaviours_`, those whose `start` has not run
    std::vector<Object*> doomed_;
    /// Every object with a tag but the default one, by tag, in tree order: a look-up by tag reads one
    /// short list instead of walking the thousands of objects of a world.
    std::unordered_map<std::string, std::vector<Object*>, TextHash, std::equal_to<>> tagged_;
    std::uint64_t created_ = 0;  ///< objects created so far
    std::uint64_t fixed_collider_moves_ = 0;
    const SceneEntry* active_scene_ = nullptr;
    const SceneEntry* pending_scene_ = nullptr;
    double physics_time_ = 0.0;
    int walking_ = 0;
    int building_ = 0;
};

}  // namespace bw
