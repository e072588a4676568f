/*
 * Writes each distinct text to the log once, remembering those already written.
 */
#include "bus/MissingLinks.h"

#include "platform/core/Engine.h"

namespace busway {

void MissingLinks::report(bw::Engine& engine, const std::string& text) {
    if (reported_.insert(text).second) engine.log(text);
}

}  // namespace busway
