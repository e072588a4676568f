#pragma once

#include "ads/AdOrderFile.h"
#include "platform/core/Behaviour.h"

namespace busway {

/// The ad layer's moments: each asks for an interstitial, on Android only and unless the ad order
/// file switches that moment off, walking the moment's sequence of networks until one serves it.
class Adscaller : public bw::Script<Adscaller> {
public:
    static constexpr const char* script_name = "Adscaller";
    static void describe(bw::ScriptBuilder<Adscaller>& s);

    /// The live instance.
    static inline bw::Ref<Adscaller> instance;

    void awake() override;

    void on_levelselection();
    void on_exit_AD();
    void on_fail_sucess_commercial_AD();
    /// Successive pause requests walk sequences 0, 1, 2, 0, ...
    void on_pause_AD();

    /// Walks sequence `order` for an interstitial; true when a network served it.
    bool show_interstitial(int order);
    /// Walks the rewarded videos' sequence (the level selection's); true when a network served it.
    /// Rewarded videos are asked for by the player, so they show on every platform.
    bool show_rewarded_video();
    /// The configuration in use: the data folder's ad order file over the built-in one.
    const AdOrderConfig& config() const { return config_; }
    void set_config(AdOrderConfig config) { config_ = std::move(config); }

private:
    void moment(bool on, int order);

    AdOrderConfig config_;
    int next_pause_order_ = 0;
};

}  // namespace busway
