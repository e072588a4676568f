/*
 * Looks up a script class's declared entries by linear search, by name or by the address a field
 * has inside one behaviour, giving nullptr when nothing matches.
 */
#include "platform/core/ScriptType.h"

#include <algorithm>

namespace bw {

namespace {
template <class Entries>
auto find_named(const Entries& entries, std::string_view name) -> decltype(&entries.front()) {
    auto it = std::find_if(entries.begin(), entries.end(), [name](const auto& e) { return e.name == name; });
    // With duplicate names the first declared wins. The pointer aims into the vector itself, so
    // adding entries later may leave it dangling.
    return it == entries.end() ? nullptr : &*it;
}
}  // namespace

const ScriptType::Field* ScriptType::find_field(std::string_view field_name) const {
    return find_named(fields, field_name);
}
const ScriptType::Method* ScriptType::find_method(std::string_view method_name) const {
    return find_named(methods, method_name);
}
const ScriptType::RoutineEntry* ScriptType::find_routine(std::string_view routine_name) const {
    return find_named(routines, routine_name);
}
const ScriptType::Field* ScriptType::field_at(const Behaviour& behaviour, const void* address) const {
    // Each field works out its own address in this behaviour, so the address asked for must come
    // from the same one.
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const Field& f) { return f.address(behaviour) == address; });
    return it == fields.end() ? nullptr : &*it;
}

}  // namespace bw
