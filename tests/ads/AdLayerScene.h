#pragma once

#include "ads/Adscaller.h"
#include "ads/FBEventHandler.h"
#include "ads/MainAdsManagerController.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "scenes/prefabs/AdLayerBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace busway::test {

/// The ad layer on the headless clock with the local network, as the first scene of a run makes it.
/// Frames are 1/60 s; the network answers a load after `load_delay` seconds.
struct AdLayerScene {
    explicit AdLayerScene(bw::RunningPlatform platform = bw::RunningPlatform::android, double fill_rate = 1.0,
                          double load_delay = 0.0)
        : engine(bw::EngineOptions{.seed = 0, .headless = true, .platform = platform}) {
        bw::AdNetworkSettings network;
        network.fill_rate = fill_rate;
        network.load_delay = load_delay;
        network.failure_texts = {"No fill"};
        bw::Settings settings;
        settings.set_ad_network(network);
        engine.set_settings(settings);
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"]);
            if (line["ev"] == "ad") ads.push_back(line["event"].get<std::string>() + " " + line["placement"].get<std::string>());
        });
        ensure_ad_layer(engine);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    void run_for(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// The trace's `ad` events of one kind ("load", "show", ...), with their placements.
    std::vector<std::string> ad_events(const std::string& event) const {
        std::vector<std::string> found;
        for (const std::string& line : ads) {
            if (line.starts_with(event + " ")) found.push_back(line.substr(event.size() + 1));
        }
        return found;
    }
    long count_log(const std::string& text) const { return std::ranges::count(logs, text); }

    FBEventHandler& fb() { return *FBEventHandler::instance; }
    Adscaller& caller() { return *Adscaller::instance; }
    MainAdsManagerController& manager() { return *MainAdsManagerController::instance; }

    std::vector<std::string> logs;
    std::vector<std::string> ads;
    bw::Engine engine;
};

}  // namespace busway::test
