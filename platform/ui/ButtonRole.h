#pragma once

namespace bw {

/// What a button stands for beyond its handlers, so that keys and controller buttons can find the
/// one they press without knowing any script: `back` closes what is on top, `pause` pauses, the
/// others work the bus.
enum class ButtonRole { none, back, horn, door, pause, reset };

}  // namespace bw
