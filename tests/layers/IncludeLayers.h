#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bw::layers {

/// A folder of sources (relative to the project's root, e.g. "platform/store") and the folders it may
/// include besides itself. The arrows carry through: a folder may also include what those may.
/// A file belongs to the layer with the longest folder that holds it.
struct Layer {
    std::string folder;
    std::vector<std::string> uses;
};

/// One include that its file's layer may not make.
struct LayerBreak {
    std::string file;  ///< relative to the root
    int line = 0;      ///< 1-based
    std::string include;
    std::string reason;
};

struct LayerScan {
    std::vector<LayerBreak> breaks;
    int files_read = 0;
};

/// The layer that holds `file` (relative to the root, with '/'); nullptr when none does.
const Layer* layer_of(const std::vector<Layer>& layers, const std::string& file);

/// The folders that `folder` may include: itself first, then every folder its arrows reach.
std::vector<std::string> may_include(const std::vector<Layer>& layers, const std::string& folder);

/// A chain of arrows that comes back to where it started, as "a -> b -> a"; nothing when there is none.
std::optional<std::string> find_cycle(const std::vector<Layer>& layers);

/// Whether `file` is C++ source or header by its extension.
bool is_source(const std::filesystem::path& file);

/// Reads every source under the layers' folders and checks each `#include` that names a file of the
/// project, resolved as the compiler does with the root on the include path (quotes look beside the
/// including file first). Includes of files the project does not hold are the compiler's business.
LayerScan scan_layers(const std::filesystem::path& root, const std::vector<Layer>& layers);

/// "platform/core/Engine.cpp:3: #include "play/GameManager_ZR.h": ..." for a failure message.
std::string describe(const LayerBreak& layer_break);

}  // namespace bw::layers
