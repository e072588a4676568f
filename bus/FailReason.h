#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <string>

namespace busway {

/// The fail panel's line that tells the player why the level was lost. Each time the panel shows,
/// it reads what the level left behind (an empty tank, a wrecked bus, a blown mine, a burning bus,
/// a suspect's car, a rival at the finish, the level's clock run out) and words the first that holds.
class FailReason : public bw::Script<FailReason> {
public:
    static constexpr const char* script_name = "FailReason";
    static void describe(bw::ScriptBuilder<FailReason>& s);

    bw::Ref<bw::Label> reason;  ///< the words; empty when no cause is found

    void on_enable() override;

    /// Why the level was lost, in the words the panel shows; empty when no cause is found.
    std::string cause() const;

private:
    /// The rival bus that crossed a finish first; none when no rival did.
    const bw::Object* winning_rival() const;
    /// The words for `rival`'s win: which rival it was when the race has two.
    std::string rival_words(const bw::Object& rival) const;
    bool timed_out() const;
    bool out_of_fuel() const;
    bool wrecked() const;
    bool mine_blew() const;
    bool bus_burnt() const;
    bool suspect_escaped() const;
};

}  // namespace busway
