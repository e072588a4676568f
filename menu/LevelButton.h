#pragma once

#include <cstddef>

namespace bw {
class Object;
}  // namespace bw

namespace busway {

/// A level button's third child is its lock icon; a button is built locked.
inline constexpr std::size_t lock_child = 2;

/// Opens a level button: enables its button component and hides its lock icon. False, with nothing
/// changed, for an object that lacks either.
bool open_level_button(bw::Object& button);

}  // namespace busway
