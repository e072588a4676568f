#include "platform/settings/Settings.h"

#include <stdexcept>

namespace bw {

Settings::Settings() = default;

Settings Settings::load(const std::filesystem::path&, std::vector<std::string>&) { return Settings(); }

std::filesystem::path Settings::default_file() { return "settings.json"; }

const std::string& Settings::text(std::string_view key) const {
    for (const Entry& e : entries_) {
        if (e.key == key) return e.value;
    }
    throw std::logic_error("unknown setting " + std::string(key));
}

}  // namespace bw
