#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace busway {

/// Opens a row of level buttons once, when its object starts: every button up to the highest open
/// index that the saved progress keeps ("UnlockStatus", raised to a requested "Unlock"). So a fresh
/// install opens the first button of the row.
class unlock : public bw::Script<unlock> {
public:
    static constexpr const char* script_name = "unlock";
    static void describe(bw::ScriptBuilder<unlock>& s);

    /// The live instance; set when its object is created.
    static inline bw::Ref<unlock> u_inst;

    std::vector<bw::ObjectRef> Locks;  ///< bound: the buttons it opens, in order

    void awake() override;
    void start() override;
};

}  // namespace busway
