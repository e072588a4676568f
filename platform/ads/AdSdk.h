#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace bw {

/// The two kinds of full-screen ad the game shows.
enum class AdKind { interstitial, rewarded };

/// An ad object of the SDK, by number; 0 is none.
using AdId = std::uint64_t;

/// What an ad object reports. Every callback runs on the main thread during a frame update of the
/// engine, never from inside `load` or `show`; one left empty is not called.
struct AdCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> closed;
    /// Rewarded videos only: the video played to its end.
    std::function<void()> completed;
    /// Rewarded videos only: the network's server confirmed the reward.
    std::function<void()> validated;
};

/// The ad on screen, for the renderer and the window's close button.
struct AdOnScreen {
    AdKind kind = AdKind::interstitial;
    std::string placement;
    double shown_seconds = 0.0;   ///< seconds of frame time since it appeared
    double length_seconds = 0.0;  ///< seconds it runs (an interstitial's until it can be closed)
    bool closable = false;        ///< the player may close it now
};

/// The ad network's SDK as the game sees it: ad objects made for a placement id, loaded, shown and
/// disposed by the game, reporting through callbacks that the SDK delivers during frame updates.
class AdSdk {
public:
    virtual ~AdSdk() = default;

    /// A new ad object of `kind` for the placement id `placement`.
    virtual AdId create(AdKind kind, std::string placement) = 0;
    /// Ties the ad's callbacks to `host`: they are delivered while it lives and dropped once it is gone.
    virtual void register_host(AdId ad, ObjectRef host) = 0;
    virtual void set_callbacks(AdId ad, AdCallbacks callbacks) = 0;
    /// Starts loading; the answer (loaded or failed) comes on a later frame.
    virtual void load(AdId ad) = 0;
    /// Puts a loaded ad on screen; false (refused) when it is not loaded, is already showing, or
    /// another ad is on screen.
    virtual bool show(AdId ad) = 0;
    /// Frees the ad object. Safe inside the ad's own callback: the object goes once the callback
    /// returns, and its queued callbacks are dropped.
    virtual void dispose(AdId ad) = 0;
    /// Whether the player agreed to ads chosen for them.
    virtual void set_personalised(bool personalised) = 0;

    /// Delivers the callbacks that are due; the engine calls it once a frame.
    virtual void deliver() = 0;
    /// The ad on screen, if any.
    virtual std::optional<AdOnScreen> on_screen() const = 0;
    /// The player closes the ad on screen; false when it cannot be closed yet.
    virtual bool close_on_screen() = 0;
};

}  // namespace bw
