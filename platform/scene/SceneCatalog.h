#pragma once

#include "platform/core/Input.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class Engine;

/// The per-scene driver behind `autopilot on`: asked for the driving input once per frame.
class Bot {
public:
    virtual ~Bot() = default;
    virtual DriveInput drive(Engine& engine) = 0;
};

/// A scene as registered by the game: its name, its build index and the code that builds it.
struct SceneEntry {
    std::string name;
    int build_index = 0;
    std::function<void(Engine&)> build;
    /// Empty when the scene has no autopilot.
    std::function<std::unique_ptr<Bot>(Engine&)> make_bot;
};

/// The scenes the game can load, by name and by build index.
class SceneCatalog {
public:
    /// Adds a scene; the name and the index must both be new (a programming error otherwise).
    void add(SceneEntry entry);
    const SceneEntry* find(std::string_view name) const;
    const SceneEntry* find(int build_index) const;
    const std::vector<SceneEntry>& entries() const { return entries_; }
    /// "A, B, C": for error messages.
    std::string names() const;

private:
    std::vector<SceneEntry> entries_;
};

}  // namespace bw
