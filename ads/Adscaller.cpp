#include "ads/Adscaller.h"

#include "ads/Consent.h"
#include "ads/FBEventHandler.h"
#include "platform/core/Engine.h"

namespace busway {

namespace {

constexpr int level_selection_order = 0;
constexpr int fail_success_order = 1;
constexpr int exit_order = 2;
constexpr int pause_orders = 3;
// The network the game reaches through its adapter; any other name in the order is not served.
constexpr const char* adapter_network = "fb";

enum class Kind { interstitial, rewarded };

// One network's answer: shown when it has one ready, else it starts loading one for next time.
bool ask_adapter(Kind kind) {
    FBEventHandler* fb = FBEventHandler::instance.get();
    if (fb == nullptr) return false;
    if (kind == Kind::interstitial) {
        if (fb->is_Available_Interest) {
            fb->ShowInterstitial();
            return true;
        }
        fb->LoadInterstitial();
        return false;
    }
    if (fb->is_Available_RewardVideo) {
        fb->ShowRewardedVideo();
        return true;
    }
    fb->LoadRewardedVideo();
    return false;
}

bool walk(const std::vector<AdOrderData>& rows, int order, Kind kind) {
    for (int place = 0;; ++place) {
        const std::string network = ad_network_at(rows, order, place);
        if (network == "null") return false;
        if (network == adapter_network && ask_adapter(kind)) return true;
    }
}

}  // namespace

void Adscaller::describe(bw::ScriptBuilder<Adscaller>& s) {
    s.method("on_levelselection", &Adscaller::on_levelselection)
        .method("on_exit_AD", &Adscaller::on_exit_AD)
        .method("on_fail_sucess_commercial_AD", &Adscaller::on_fail_sucess_commercial_AD)
        .method("on_pause_AD", &Adscaller::on_pause_AD)
        .instance(&instance);
}

void Adscaller::awake() {
    instance = bw::Ref<Adscaller>(this);
    // The player's answer holds from the first scene of the run on, whichever it is.
    Consent::stored(engine()).apply(engine());
    const std::optional<std::filesystem::path>& folder = engine().services().data_folder();
    if (!folder) return;
    std::vector<std::string> problems;
    config_ = AdOrderConfig::read(*folder / AdOrderConfig::file_name, problems);
    // The file is outside input: a fault in it is told, and ads go on with what could be read.
    for (const std::string& problem : problems) engine().log(problem);
}

void Adscaller::on_levelselection() { moment(config_.level_selection, level_selection_order); }
void Adscaller::on_exit_AD() { moment(config_.exit, exit_order); }
void Adscaller::on_fail_sucess_commercial_AD() { moment(config_.fail_success, fail_success_order); }

void Adscaller::on_pause_AD() {
    const int order = next_pause_order_;
    next_pause_order_ = (next_pause_order_ + 1) % pause_orders;
    moment(config_.pause, order);
}

void Adscaller::moment(bool on, int order) {
    if (!on || engine().services().platform() != bw::RunningPlatform::android) return;
    show_interstitial(order);
}

bool Adscaller::show_interstitial(int order) { return walk(config_.rows, order, Kind::interstitial); }

bool Adscaller::show_rewarded_video() { return walk(config_.rows, level_selection_order, Kind::rewarded); }

}  // namespace busway
