#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bw::test {

/// Writes what its object hears from physics into a shared journal, as "Listener enter Other",
/// "Listener stay Other" or "Listener hit Other"; the step marker writes "step" in each fixed update,
/// so each step's reports follow its marker.
class Recorder : public Script<Recorder> {
public:
    static constexpr const char* script_name = "Recorder";
    static void describe(ScriptBuilder<Recorder>&) {}

    std::vector<std::string>* journal = nullptr;
    bool marks_steps = false;
    std::function<void()> on_enter;
    Collision last_hit;

    void fixed_update() override {
        if (marks_steps) journal->push_back("step");
    }
    void on_trigger_enter(Collider& other) override {
        note("enter", other);
        if (on_enter) on_enter();
    }
    void on_trigger_stay(Collider& other) override { note("stay", other); }
    void on_collision_enter(const Collision& collision) override {
        note("hit", *collision.collider);
        last_hit = collision;
    }

private:
    void note(const std::string& what, const Collider& other) {
        journal->push_back(object().name() + " " + what + " " + other.object().name());
    }
};

/// A headless engine and helpers to build a scene in code.
class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        engine.trace().set_listener([this](const Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"].get<std::string>());
        });
    }

    Object& make(const std::string& name, glm::vec3 position, Object* parent = nullptr) {
        Object& object = engine.create(name, parent);
        object.set_position(position);
        return object;
    }
    Collider& box(Object& object, glm::vec3 size, bool trigger = false) {
        return object.add_with<Collider>([&](Collider& c) {
            c.set_box(size);
            c.set_trigger(trigger);
        });
    }
    RigidBody& body(Object& object, BodyType type) {
        return object.add_with<RigidBody>([&](RigidBody& b) { b.set_type(type); });
    }
    Recorder& listen(Object& object) {
        return object.add_with<Recorder>([&](Recorder& r) { r.journal = &journal; });
    }
    /// A static ground whose top is at y = 0.
    Object& ground(glm::vec3 size = {40.0f, 1.0f, 40.0f}) {
        Object& object = make("Ground", {0.0f, -size.y / 2, 0.0f});
        box(object, size);
        return object;
    }
    void mark_steps() {
        make("Steps", {0.0f, 0.0f, 0.0f}).add_with<Recorder>([&](Recorder& r) {
            r.journal = &journal;
            r.marks_steps = true;
        });
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(1.0 / 60);
    }
    /// The journal lines that are not step markers.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(out), [](const auto& l) { return l != "step"; });
        return out;
    }
    long count(const std::string& line) const { return std::count(journal.begin(), journal.end(), line); }
    bool logged(const std::string& part) const {
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }

    std::vector<std::string> journal;
    std::vector<std::string> logs;
    Engine engine;
};

}  // namespace bw::test
