#pragma once

namespace bw {

/// What a button stands for beyond its handlers, so that keys and controller buttons can find the
/// one they press without knowing any script: `back` closes what is on top, `confirm` is a panel's
/// main answer (OK, continue, next), `pause` pauses, the others work the bus.
enum class ButtonRole { none, back, confirm, horn, door, pause, reset };

}  // namespace bw
