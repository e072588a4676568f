#include "platform/core/Engine.h"

#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace bw {

namespace {
nlohmann::ordered_json store_value_json(const StoreValue& value) {
    return std::visit([](auto v) { return nlohmann::ordered_json(v); }, value);
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options), random_(options.seed), services_(trace_, options.headless) {
    services_.set_platform(options.platform);
    set_store(Store::in_memory());
    ads_ = std::make_unique<LocalAdNetwork>(settings_.ad_network(), clock_, trace_, options.seed, options.headless);
    physics_ = std::make_unique<PhysicsWorld>(*this);
}

Engine::~Engine() {
    // The trace's listener belongs to whoever holds the engine and may already be gone; what the
    // last scripts log on their way out still reaches the trace's file.
    trace_.set_listener(nullptr);
    // Survivors too: every behaviour hears on_destroy, so class statics never outlive the engine.
    while (!roots_.empty()) destroy_now(*roots_.back());
    physics_.reset();
    store_->flush();
    store_->set_hand_off_observer(nullptr);
    trace_.flush();
}

GraphicsQuality Engine::graphics_quality() const {
    const auto& entries = store_->entries();
    const auto found = entries.find(graphics_quality_key);
    if (found == entries.end()) return settings_.graphics_quality();
    const int* chosen = std::get_if<int>(&found->second);
    const bool a_quality = chosen != nullptr && *chosen >= static_cast<int>(GraphicsQuality::low) &&
                           *chosen <= static_cast<int>(GraphicsQuality::high);
    return a_quality ? static_cast<GraphicsQuality>(*chosen) : settings_.graphics_quality();
}

void Engine::set_store(std::unique_ptr<Store> store) {
    if (store_) {
        store_->flush();
        store_->set_hand_off_observer(nullptr);
    }
    store_ = std::move(store);
    store_->set_observer([this](std::string_view key, const StoreValue& value) {
        trace_.emit("pref", {{"key", key}, {"value", store_value_json(value)}});
    });
    // The line and every write before it leave for the trace's file before the writer can put the
    // batch on disk: a run killed at any moment leaves a trace that tells what the file may hold.
    store_->set_hand_off_observer([this](std::uint64_t batch) {
        trace_.emit("commit", {{"batch", batch}});
        trace_.flush();
    });
}

Object& Engine::create(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& object = *owned;
    object.id_ = registry_.add(&object);
    object.birth_ = created_++;
    object.parent_ = parent;
    object.active_in_hierarchy_ = parent == nullptr || parent->active_in_hierarchy();
    if (parent != nullptr) parent->children_.push_back(std::move(owned));
    else roots_.push_back(std::move(owned));
    return object;
}

void Engine::destroy(Object& object) {
    if (object.destroy_pending_) return;
    if (walking_ == 0) {
        destroy_now(object);
        return;
    }
    mark_doomed(object);
    doomed_.push_back(&object);
}

void Engine::mark_doomed(Object& object) {
    // The whole subtree, so that no walk reaches a child of an object that is going.
    object.destroy_pending_ = true;
    for (const auto& child : object.children_) mark_doomed(*child);
}

void Engine::destroy_now(Object& object) {
    // Depth first, components before children, so a parent's on_destroy still sees its children.
    std::vector<Object*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroy_pending_ = true;
        for (const auto& child : subtree[i]->children_) subtree.push_back(child.get());
    }
    for (Object* o : subtree) {
        for (const auto& component : o->components_) component->on_detached();
    }
    std::vector<Behaviour*> gone;
    for (Object* o : subtree) {
        for (const auto& component : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
                gone.push_back(b);
                if (!b->started_) --unstarted_;
            }
            registry_.remove(component->id_);
        }
        registry_.remove(o->id_);
    }
    unlist_tags(subtree);
    std::sort(gone.begin(), gone.end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (std::binary_search(gone.begin(), gone.end(), behaviours_[i])) continue;
        behaviours_[kept] = behaviours_[i];
        idle_phases_[kept] = idle_phases_[i];
        ++kept;
    }
    behaviours_.resize(kept);
    idle_phases_.resize(kept);
    std::erase_if(doomed_, [&](Object* o) { return std::find(subtree.begin(), subtree.end(), o) != subtree.end(); });
    take(object);
}

std::unique_ptr<Object> Engine::take(Object& object) {
    auto& siblings = object.parent_ == nullptr ? roots_ : object.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
    std::unique_ptr<Object> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void Engine::flush_destroyed() {
    while (!doomed_.empty()) destroy_now(*doomed_.front());
}

bool Engine::before_in_tree(const Object* a, const Object* b) {
    // Nothing changes parent and siblings keep the order they were created in, so the ancestors of
    // the two just below the deepest one they share decide by which was created first.
    const auto depth_of = [](const Object* o) {
        int depth = 0;
        for (; o->parent_ != nullptr; o = o->parent_) ++depth;
        return depth;
    };
    int depth_a = depth_of(a);
    int depth_b = depth_of(b);
    const Object* at_a = a;
    const Object* at_b = b;
    for (; depth_a > depth_b; --depth_a) at_a = at_a->parent_;
    for (; depth_b > depth_a; --depth_b) at_b = at_b->parent_;
    // One holds the other: the holder comes first.
    if (at_a == at_b) return at_a == a && a != b;
    while (at_a->parent_ != at_b->parent_) {
        at_a = at_a->parent_;
        at_b = at_b->parent_;
    }
    return at_a->birth_ < at_b->birth_;
}

void Engine::retag(Object& object, std::string_view tag) {
    if (object.tag_ == tag) return;
    if (object.tag_ != untagged) std::erase(tagged_.find(object.tag_)->second, &object);
    object.tag_ = tag;
    if (tag == untagged) return;
    std::vector<Object*>& listed = tagged_[object.tag_];
    listed.insert(std::upper_bound(listed.begin(), listed.end(), &object, before_in_tree), &object);
}

void Engine::unlist_tags(const std::vector<Object*>& subtree) {
    std::vector<const Object*> going;
    for (const Object* o : subtree) {
        if (o->tag_ != untagged) going.push_back(o);
    }
    if (going.empty()) return;
    // A whole scene's cars may go at once: each list is swept once, not once for each of them.
    std::sort(going.begin(), going.end());
    std::vector<std::string_view> tags;
    for (const Object* o : going) {
        if (std::find(tags.begin(), tags.end(), o->tag_) == tags.end()) tags.emplace_back(o->tag_);
    }
    for (const std::string_view tag : tags) {
        std::erase_if(tagged_.find(tag)->second,
                      [&](const Object* o) { return std::binary_search(going.begin(), going.end(), o); });
    }
}

namespace {
void collect(const Object& node, const std::function<bool(const Object&)>& matches, std::vector<Object*>& out,
             bool first_only) {
    if (!node.active_in_hierarchy()) return;
    if (matches(node)) {
        out.push_back(const_cast<Object*>(&node));
        if (first_only) return;
    }
    for (std::size_t i = 0; i < node.child_count(); ++i) {
        collect(node.child(i), matches, out, first_only);
        if (first_only && !out.empty()) return;
    }
}

std::vector<Object*> search(const std::vector<std::unique_ptr<Object>>& roots,
                            const std::function<bool(const Object&)>& matches, bool first_only) {
    std::vector<Object*> out;
    for (const auto& root : roots) {
        collect(*root, matches, out, first_only);
        if (first_only && !out.empty()) break;
    }
    return out;
}

/// Whether a walk of the tree from the roots reaches the object: it stops at an inactive one. While
/// an activity change is being told, an object's own flag can run ahead of its children's.
bool reached_by_walk(const Object& object) {
    for (const Object* at = &object; at != nullptr; at = at->parent()) {
        if (!at->active_in_hierarchy()) return false;
    }
    return true;
}
}  // namespace

Object* Engine::find_with_tag(std::string_view tag) const {
    if (tag == untagged) {
        auto found = search(roots_, [tag](const Object& o) { return o.tag() == tag; }, true);
        return found.empty() ? nullptr : found.front();
    }
    const auto listed = tagged_.find(tag);
    if (listed == tagged_.end()) return nullptr;
    const auto found = std::find_if(listed->second.begin(), listed->second.end(),
                                    [](const Object* o) { return reached_by_walk(*o); });
    return found == listed->second.end() ? nullptr : *found;
}

std::vector<Object*> Engine::find_all_with_tag(std::string_view tag) const {
    if (tag == untagged) return search(roots_, [tag](const Object& o) { return o.tag() == tag; }, false);
    std::vector<Object*> found;
    const auto listed = tagged_.find(tag);
    if (listed == tagged_.end()) return found;
    std::copy_if(listed->second.begin(), listed->second.end(), std::back_inserter(found),
                 [](const Object* o) { return reached_by_walk(*o); });
    return found;
}

Object* Engine::find(std::string_view name) const {
    auto found = search(roots_, [name](const Object& o) { return o.name() == name; }, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::string> Engine::fields_binding(const Object& object) const {
    std::vector<std::string> names;
    for (const Behaviour* b : behaviours_) {
        const ScriptType& type = b->script_type();
        for (const ScriptType::Field& field : type.fields) {
            bool binds = false;
            field.visit(*b, [&](const Object& target) { binds = binds || &target == &object; });
            std::string name = type.name + "." + field.name;
            if (binds && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
    }
    return names;
}

void Engine::trace_active(const Object& object) {
    if (building_ > 0 || !trace_.enabled()) return;
    trace_.emit("active", {{"path", object.path()}, {"on", object.active_self()}, {"fields", fields_binding(object)}});
}

void Engine::set_time_scale(double scale) {
    if (scale == clock_.time_scale) return;
    clock_.time_scale = scale;
    trace_.emit("timescale", {{"value", scale}});
}

bool Engine::load_scene(std::string_view name) {
    const SceneEntry* entry = scenes_.find(name);
    if (entry == nullptr) {
        log_error("no scene named \"" + std::string(name) + "\" (scenes: " + scenes_.names() + ")");
        return false;
    }
    pending_scene_ = entry;
    trace_.emit("scene", {{"name", entry->name}, {"state", "loading"}});
    return true;
}

bool Engine::load_scene(int build_index) {
    const SceneEntry* entry = scenes_.find(build_index);
    if (entry == nullptr) {
        log_error("no scene with build index " + std::to_string(build_index));
        return false;
    }
    return load_scene(entry->name);
}

void Engine::switch_scene() {
    const SceneEntry* entry = std::exchange(pending_scene_, nullptr);
    store_->commit();
    std::vector<Object*> leaving;
    for (const auto& root : roots_) {
        if (!root->survives_scene_change()) leaving.push_back(root.get());
    }
    for (Object* root : leaving) destroy_now(*root);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    physics_time_ = 0.0;
    active_scene_ = entry;
    trace_.set_scene(entry->name);
    trace_.emit("scene", {{"name", entry->name}, {"state", "loaded"}});
    ++building_;
    entry->build(*this);
    --building_;
}

void Engine::log(std::string_view text) {
    trace_.emit("log", {{"text", text}});
    if (!services_.headless()) std::cout << text << '\n';
}

void Engine::log_error(std::string_view text) {
    trace_.emit("log", {{"text", "error: " + std::string(text)}});
    std::cerr << "busway: " << text << '\n';
}

void Engine::register_behaviour(Behaviour& behaviour) {
    behaviours_.push_back(&behaviour);
    idle_phases_.push_back(0);
    ++unstarted_;
}

namespace {
/// How many behaviours ahead a walk asks memory for.
constexpr std::size_t prefetch_ahead = 8;
}  // namespace

template <class Walk>
void Engine::walk(std::uint8_t phase, Walk&& body) {
    ++walking_;
    // Behaviours added during the walk (behind `count`) act from the next frame.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A town's thousands of scripts and objects lie all over memory: each is asked for a few
        // behaviours ahead, so that the waits for them overlap.
        if (i + prefetch_ahead < count) __builtin_prefetch(behaviours_[i + prefetch_ahead]);
        if (i + prefetch_ahead / 2 < count) __builtin_prefetch(&behaviours_[i + prefetch_ahead / 2]->object());
        // Most scripts use one or two of the calls: the rest, left empty, are known from their first
        // call and cost no look at the behaviour or its object after it.
        if ((idle_phases_[i] & phase) != 0) continue;
        Behaviour& b = *behaviours_[i];
        if (b.live_ && !b.object().destroy_pending()) body(b);
        idle_phases_[i] = b.idle_phases_;
    }
    --walking_;
    flush_destroyed();
}

void Engine::physics_steps() {
    physics_time_ += clock_.delta_time;
    const double frame_delta = clock_.delta_time;
    while (physics_time_ >= Clock::fixed_delta_time - Clock::epsilon) {
        physics_time_ -= Clock::fixed_delta_time;
        clock_.delta_time = Clock::fixed_delta_time;
        walk(Behaviour::idle_fixed_update, [](Behaviour& b) {
            if (b.started_) b.fixed_update();
        });
        physics_->step(Clock::fixed_delta_time);
        ++walking_;
        physics_->dispatch_contacts();
        --walking_;
        flush_destroyed();
    }
    clock_.delta_time = frame_delta;
}

void Engine::frame(double real_seconds) {
    ++clock_.frame;
    clock_.real_time += real_seconds;
    clock_.unscaled_delta_time = std::min(real_seconds, Clock::max_delta_time);
    clock_.delta_time = clock_.unscaled_delta_time * clock_.time_scale;
    clock_.time += clock_.delta_time;
    trace_.set_time(clock_.real_time, clock_.frame);

    if (pending_scene_ != nullptr) switch_scene();
    physics_steps();
    // In play nearly every behaviour has started long ago: a walk over thousands of them to find none
    // would cost a look at each.
    if (unstarted_ > 0) {
        walk(0, [this](Behaviour& b) {
            if (!b.started_) {
                b.started_ = true;
                --unstarted_;
                b.start();
            }
        });
    } else {
        flush_destroyed();
    }
    walk(Behaviour::idle_update, [](Behaviour& b) {
        if (b.started_) b.update();
    });
    ++walking_;
    ads_->deliver();
    scheduler_.run_due();
    --walking_;
    flush_destroyed();
    walk(Behaviour::idle_late_update, [](Behaviour& b) {
        if (b.started_) b.late_update();
    });
    store_->tick(clock_.real_time);
    pointer_.end_frame();
}

}  // namespace bw
