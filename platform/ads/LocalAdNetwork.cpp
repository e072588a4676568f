/*
 * Simulates an ad network inside the program: loads succeed or fail by a random draw, and shown
 * ads run on the clock. load, show and close_on_screen put timed events in queue_; deliver takes
 * the due ones, and dispatch changes the ad's state and calls the game's callback. An ad goes from
 * idle through loading, ready and showing back to idle, so each showing needs a load before it.
 * showing_ holds the one ad on screen, and delivering_ the one whose callback is running, which
 * delays its freeing.
 */
#include "platform/ads/LocalAdNetwork.h"

#include "platform/core/Object.h"
#include "platform/settings/AdNetworkSettings.h"
#include "platform/time/Clock.h"
#include "platform/trace/Trace.h"

#include <algorithm>

namespace bw {

// Held by unique_ptr, so a pointer to an ad stays valid when a callback creates more ads and the
// list grows.
struct LocalAdNetwork::Ad {
    AdId id = 0;
    AdKind kind = AdKind::interstitial;
    std::string placement;
    ObjectRef host;
    AdCallbacks callbacks;
    State state = State::idle;
    bool disposed = false;
};

namespace {

// Seeded apart from the game's generator, so that ads never shift the draws of play.
constexpr std::uint64_t ad_seed_mix = 0x9e3779b97f4a7c15ULL;

}  // namespace

LocalAdNetwork::LocalAdNetwork(const AdNetworkSettings& settings, const Clock& clock, Trace& trace,
                               std::uint64_t seed, bool headless)
    : settings_(settings), clock_(clock), trace_(trace), random_(seed ^ ad_seed_mix), headless_(headless) {}

// Defined here, where Ad is complete, because destroying a unique_ptr to it needs the full type.
LocalAdNetwork::~LocalAdNetwork() = default;

double LocalAdNetwork::now() const { return clock_.real_time; }

// A disposed ad counts as gone even while it still waits to be freed, so calls made on it later in
// its own callback do nothing.
LocalAdNetwork::Ad* LocalAdNetwork::find(AdId ad) const {
    const auto it = std::ranges::find(ads_, ad, [](const std::unique_ptr<Ad>& a) { return a->id; });
    return it == ads_.end() || (*it)->disposed ? nullptr : it->get();
}

AdId LocalAdNetwork::create(AdKind kind, std::string placement) {
    auto ad = std::make_unique<Ad>();
    ad->id = next_id_++;
    ad->kind = kind;
    ad->placement = std::move(placement);
    ads_.push_back(std::move(ad));
    return ads_.back()->id;
}

void LocalAdNetwork::register_host(AdId ad, ObjectRef host) {
    if (Ad* a = find(ad)) a->host = host;
}

void LocalAdNetwork::set_callbacks(AdId ad, AdCallbacks callbacks) {
    if (Ad* a = find(ad)) a->callbacks = std::move(callbacks);
}

void LocalAdNetwork::load(AdId ad) {
    Ad* a = find(ad);
    if (a == nullptr || a->state == State::showing) return;
    // An answer still queued from an earlier load must not arrive for this one.
    drop_queued(ad);
    a->state = State::loading;
    trace("load", *a);
    if (random_.unit() < settings_.fill_rate) {
        queue(ad, Event::loaded, settings_.load_delay);
    } else {
        // Failures walk through the texts in turn: with three texts the fourth failure has index 3
        // % 3 = 0 and gives the first again. The list must not be empty.
        const std::string& error = settings_.failure_texts[failures_++ % settings_.failure_texts.size()];
        queue(ad, Event::failed, settings_.load_delay, error);
    }
}

bool LocalAdNetwork::show(AdId ad) {
    Ad* a = find(ad);
    if (a == nullptr || a->state != State::ready || showing_ != 0) {
        if (a != nullptr) trace("refused", *a);
        return false;
    }
    a->state = State::showing;
    showing_ = ad;
    shown_at_ = now();
    trace("show", *a);
    queue(ad, Event::impression, 0.0);
    if (a->kind == AdKind::rewarded) {
        const double end = settings_.rewarded_seconds;
        const AdRewardEvents reward = settings_.reward;
        if (reward == AdRewardEvents::completed_and_validated || reward == AdRewardEvents::completed) {
            queue(ad, Event::completed, end);
        }
        if (reward == AdRewardEvents::completed_and_validated || reward == AdRewardEvents::validated) {
            queue(ad, Event::validated, end);
        }
        // Queued last with the same due time, so the queue order delivers the reward events before
        // the close.
        queue(ad, Event::closed, end);
    } else if (headless_) {
        // A headless run queues the interstitial's close itself; otherwise the close comes from
        // close_on_screen.
        queue(ad, Event::closed, settings_.interstitial_seconds);
    }
    return true;
}

void LocalAdNetwork::dispose(AdId ad) {
    Ad* a = find(ad);
    if (a == nullptr) return;
    drop_queued(ad);
    if (showing_ == ad) showing_ = 0;
    // The callback running now belongs to the ad object: free it once that callback returns.
    if (delivering_ == ad) a->disposed = true;
    else free(ad);
}

void LocalAdNetwork::free(AdId ad) {
    std::erase_if(ads_, [ad](const std::unique_ptr<Ad>& a) { return a->id == ad; });
}

void LocalAdNetwork::queue(AdId ad, Event event, double delay, std::string error) {
    queue_.push_back({now() + delay, next_order_++, ad, event, std::move(error)});
}

void LocalAdNetwork::drop_queued(AdId ad) {
    std::erase_if(queue_, [ad](const Pending& p) { return p.ad == ad; });
}

void LocalAdNetwork::deliver() {
    // Callbacks queued by the callbacks of this frame wait for the next one, so a chain of reloads
    // cannot hold the frame.
    const std::uint64_t queued_before = next_order_;
    const double at = now() + Clock::epsilon;
    while (true) {
        const auto due = std::ranges::min_element(queue_, [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == queue_.end() || due->due > at || due->order >= queued_before) break;
        // Taken out of the queue before dispatch, since the callback may add or drop entries and
        // invalidate the iterator.
        const Pending pending = std::move(*due);
        queue_.erase(due);
        dispatch(pending);
    }
    // An ad whose host is gone gives up the screen even before its next event is due; otherwise
    // show would refuse other ads until then.
    if (showing_ != 0) {
        const Ad* shown = find(showing_);
        if (shown == nullptr || !shown->host) showing_ = 0;
    }
}

void LocalAdNetwork::dispatch(const Pending& pending) {
    Ad* a = find(pending.ad);
    if (a == nullptr) return;
    if (!a->host) {
        // Nobody is left to hear it: the ad goes with its host.
        if (showing_ == a->id) showing_ = 0;
        drop_queued(a->id);
        free(a->id);
        return;
    }
    const AdCallbacks& on = a->callbacks;
    const std::function<void()>* call = nullptr;
    // The state changes come before the callback, so a loaded callback may call show, and a closed
    // one may load again or show another ad.
    switch (pending.event) {
        case Event::loaded:
            a->state = State::ready;
            trace("loaded", *a);
            call = &on.loaded;
            break;
        case Event::failed:
            a->state = State::idle;
            trace("failed", *a);
            break;
        case Event::impression:
            trace("impression", *a);
            call = &on.impression;
            break;
        case Event::completed:
            trace("completed", *a);
            call = &on.completed;
            break;
        case Event::validated:
            trace("validated", *a);
            call = &on.validated;
            break;
        case Event::closed:
            a->state = State::idle;
            if (showing_ == a->id) showing_ = 0;
            trace("close", *a);
            call = &on.closed;
            break;
    }
    delivering_ = a->id;
    if (pending.event == Event::failed) {
        if (on.failed) on.failed(pending.error);
    } else if (call != nullptr && *call) {
        (*call)();
    }
    delivering_ = 0;
    if (a->disposed) free(pending.ad);
}

std::optional<AdOnScreen> LocalAdNetwork::on_screen() const {
    const Ad* a = showing_ != 0 ? find(showing_) : nullptr;
    if (a == nullptr) return std::nullopt;
    AdOnScreen screen;
    screen.kind = a->kind;
    screen.placement = a->placement;
    screen.shown_seconds = now() - shown_at_;
    screen.length_seconds = a->kind == AdKind::rewarded ? settings_.rewarded_seconds : settings_.interstitial_seconds;
    // A rewarded ad cannot be closed by hand; an interstitial set to 5 seconds becomes closable
    // once 5 have passed, within epsilon.
    screen.closable = a->kind == AdKind::interstitial && screen.shown_seconds + Clock::epsilon >= screen.length_seconds;
    return screen;
}

bool LocalAdNetwork::close_on_screen() {
    const std::optional<AdOnScreen> screen = on_screen();
    if (!screen || !screen->closable) return false;
    // A second call before delivery replaces the queued close instead of adding another, so closed
    // is reported once.
    drop_queued(showing_);
    queue(showing_, Event::closed, 0.0);
    return true;
}

void LocalAdNetwork::trace(const char* event, const Ad& ad) {
    trace_.emit("ad", {{"event", event}, {"placement", ad.placement}});
}

}  // namespace bw
