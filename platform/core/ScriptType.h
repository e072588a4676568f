#pragma once

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bw {

class Behaviour;
class Object;

/// What a script class declares about itself by name: the fields a scene binds, the handlers that
/// buttons and delayed calls reach, the routines it starts, and its static instance. Built once per
/// class from the class's `describe`, then read-only.
class ScriptType {
public:
    struct Field {
        std::string name;
        /// Calls `visit` with every object the field currently refers to.
        std::function<void(const Behaviour&, const std::function<void(const Object&)>&)> visit;
        /// Binds an object to the field (appends for arrays); false when the object lacks the
        /// component the field wants.
        std::function<bool(Behaviour&, Object&)> bind;
        /// Where the field lives in a behaviour of the class: how a member pointer finds its name.
        std::function<const void*(const Behaviour&)> address;
    };
    struct Method {
        std::string name;
        bool takes_int = false;
        std::function<void(Behaviour&, int)> call;
    };
    struct RoutineEntry {
        std::string name;
        std::function<Routine(Behaviour&)> make;
    };

    std::string name;
    std::vector<Field> fields;
    std::vector<Method> methods;
    std::vector<RoutineEntry> routines;
    /// Clears the class's static instance when it refers to this behaviour.
    std::function<void(const Behaviour&)> clear_instance;
    /// The class's static instance slot, nullptr when it declares none.
    const void* instance_slot = nullptr;

    const Field* find_field(std::string_view field_name) const;
    const Method* find_method(std::string_view method_name) const;
    const RoutineEntry* find_routine(std::string_view routine_name) const;
    /// The declared field stored at `address` in `behaviour`, nullptr when there is none.
    const Field* field_at(const Behaviour& behaviour, const void* address) const;

    template <class T>
    static const ScriptType& of();
};

template <class T>
struct IsRefVector : std::false_type {};
template <class T>
struct IsRefVector<std::vector<Ref<T>>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

/// Handed to a script's `static void describe(ScriptBuilder<T>&)`.
template <class T>
class ScriptBuilder {
public:
    explicit ScriptBuilder(ScriptType& type) : type_(type) {}

    /// A bound field: `Ref<Object>`, `Ref<SomeComponent>`, or a vector of either.
    template <class M>
    ScriptBuilder& field(std::string name, M T::*member);
    ScriptBuilder& method(std::string name, void (T::*handler)()) {
        type_.methods.push_back({std::move(name), false, [handler](Behaviour& b, int) { (cast(b).*handler)(); }});
        return *this;
    }
    ScriptBuilder& method(std::string name, void (T::*handler)(int)) {
        type_.methods.push_back({std::move(name), true, [handler](Behaviour& b, int arg) { (cast(b).*handler)(arg); }});
        return *this;
    }
    ScriptBuilder& routine(std::string name, Routine (T::*body)()) {
        type_.routines.push_back({std::move(name), [body](Behaviour& b) { return (cast(b).*body)(); }});
        return *this;
    }
    /// The class's static instance, cleared when the behaviour it names is destroyed.
    ScriptBuilder& instance(Ref<T>* slot) {
        type_.clear_instance = [slot](const Behaviour& b) {
            if (slot->get() == &static_cast<const T&>(b)) slot->reset();
        };
        type_.instance_slot = slot;
        return *this;
    }

private:
    static T& cast(Behaviour& b) { return static_cast<T&>(b); }
    static const T& cast(const Behaviour& b) { return static_cast<const T&>(b); }
    ScriptType& type_;
};

}  // namespace bw

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace bw {

template <class T>
template <class M>
ScriptBuilder<T>& ScriptBuilder<T>::field(std::string name, M T::*member) {
    ScriptType::Field field{std::move(name), {}, {}, {}};
    field.address = [member](const Behaviour& b) -> const void* { return &(cast(b).*member); };
    if constexpr (IsRef<M>::value) {
        using Target = typename IsRef<M>::Target;
        field.visit = [member](const Behaviour& b, const std::function<void(const Object&)>& visit) {
            if (const Target* target = (cast(b).*member).get()) {
                if constexpr (std::is_same_v<Target, Object>) visit(*target);
                else visit(target->object());
            }
        };
        field.bind = [member](Behaviour& b, Object& object) {
            if constexpr (std::is_same_v<Target, Object>) {
                cast(b).*member = Ref<Object>(object);
                return true;
            } else {
                Target* component = object.get<Target>();
                cast(b).*member = Ref<Target>(component);
                return component != nullptr;
            }
        };
    } else if constexpr (IsRefVector<M>::value) {
        using Target = typename IsRefVector<M>::Target;
        field.visit = [member](const Behaviour& b, const std::function<void(const Object&)>& visit) {
            for (const Ref<Target>& ref : cast(b).*member) {
                if (const Target* target = ref.get()) {
                    if constexpr (std::is_same_v<Target, Object>) visit(*target);
                    else visit(target->object());
                }
            }
        };
        field.bind = [member](Behaviour& b, Object& object) {
            if constexpr (std::is_same_v<Target, Object>) {
                (cast(b).*member).emplace_back(object);
                return true;
            } else {
                Target* component = object.get<Target>();
                if (component == nullptr) return false;
                (cast(b).*member).emplace_back(*component);
                return true;
            }
        };
    } else {
        static_assert(IsRef<M>::value, "a bound field is a Ref or a vector of Refs");
    }
    type_.fields.push_back(std::move(field));
    return *this;
}

template <class T>
const ScriptType& ScriptType::of() {
    static const ScriptType type = [] {
        ScriptType built;
        built.name = T::script_name;
        ScriptBuilder<T> builder(built);
        T::describe(builder);
        return built;
    }();
    return type;
}

}  // namespace bw
