#pragma once

#include "platform/core/Registry.h"

#include <type_traits>
#include <typeinfo>

namespace bw {

class Object;
class Component;

[[noreturn]] void fail_stale_ref(const char* what);

/// A non-owning handle to an object or component. It resolves through the registry, so once the
/// target is destroyed `get()` returns nullptr instead of a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            registry_ = &target->registry();
            id_ = target->id();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (registry_ == nullptr) return nullptr;
        void* occupant = registry_->find(id_);
        if (occupant == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(occupant));
        } else {
            return static_cast<T*>(occupant);
        }
    }
    /// Dereferencing a stale or empty handle stops the game with a message, never touches memory.
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* target = get();
        if (target == nullptr) fail_stale_ref(typeid(T).name());
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    /// True while the handle names something, live or not.
    bool empty() const { return registry_ == nullptr; }
    void reset() { *this = Ref{}; }
    Id id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.registry_ == b.registry_ && a.id_ == b.id_; }

private:
    const Registry* registry_ = nullptr;
    Id id_{};
};

using ObjectRef = Ref<Object>;

}  // namespace bw
