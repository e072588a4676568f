#pragma once

#include "platform/ads/AdSdk.h"
#include "platform/time/Random.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bw {

struct AdNetworkSettings;
struct Clock;
class Trace;

/// An ad network simulated on the machine: a load finds an ad at the settings' fill rate after their
/// load delay, failing otherwise with their error texts in turn; a shown ad is a test card that runs
/// for its length in frame time (unscaled, so a paused game does not freeze it). A rewarded video
/// raises the settings' reward events at its end, then closes; an interstitial closes by itself at its
/// end headless, and in a window when the player closes it, from its end on. Every load, answer, show,
/// reward and close is traced as `ad` (`event`, `placement`).
class LocalAdNetwork : public AdSdk {
public:
    /// `settings` and `clock` are read at each use, so they must outlive the network.
    LocalAdNetwork(const AdNetworkSettings& settings, const Clock& clock, Trace& trace, std::uint64_t seed,
                   bool headless);
    ~LocalAdNetwork() override;

    AdId create(AdKind kind, std::string placement) override;
    void register_host(AdId ad, ObjectRef host) override;
    void set_callbacks(AdId ad, AdCallbacks callbacks) override;
    void load(AdId ad) override;
    bool show(AdId ad) override;
    void dispose(AdId ad) override;
    void set_personalised(bool personalised) override { personalised_ = personalised; }
    void deliver() override;
    std::optional<AdOnScreen> on_screen() const override;
    bool close_on_screen() override;

    /// What the player last agreed to (not personalised until told).
    bool personalised() const { return personalised_; }
    /// Ad objects not yet freed.
    std::size_t live_ads() const { return ads_.size(); }

private:
    enum class State { idle, loading, ready, showing };
    enum class Event { loaded, failed, impression, completed, validated, closed };
    struct Ad;
    struct Pending {
        double due = 0.0;
        std::uint64_t order = 0;
        AdId ad = 0;
        Event event = Event::loaded;
        std::string error;
    };

    Ad* find(AdId ad) const;
    void queue(AdId ad, Event event, double delay, std::string error = {});
    void drop_queued(AdId ad);
    void dispatch(const Pending& pending);
    void free(AdId ad);
    void trace(const char* event, const Ad& ad);
    double now() const;

    const AdNetworkSettings& settings_;
    const Clock& clock_;
    Trace& trace_;
    Random random_;
    bool headless_;
    bool personalised_ = false;
    std::vector<std::unique_ptr<Ad>> ads_;
    std::vector<Pending> queue_;
    AdId next_id_ = 1;
    std::uint64_t next_order_ = 0;
    std::size_t failures_ = 0;
    AdId showing_ = 0;
    double shown_at_ = 0.0;
    AdId delivering_ = 0;
};

}  // namespace bw
