/*
 * Checks that C++ sources include only headers from layers their own folder may reach. The scan
 * gathers the sources under the layer folders, picks out include lines with a regex, resolves each
 * to a project file and compares that file's layer with the transitive closure of the including
 * layer's uses. The cycle search works on the table alone and reads no files. Layers are passed
 * around as pointers into the caller's vector, so it must stay alive and unchanged while they are
 * in use.
 */
#include "layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

namespace bw::layers {
namespace {

namespace fs = std::filesystem;

// Paths here are relative to the root and written with '/', so a folder holds a file when it is a
// whole-component prefix of it: "play" holds "play/WinPoint.h", not "player/Seat.h".
bool holds(const std::string& folder, const std::string& file) {
    // The size test comes first so that the index stays in range; a path equal to the folder
    // itself is not held.
    return file.size() > folder.size() && file.starts_with(folder) && file[folder.size()] == '/';
}

const Layer* find_layer(const std::vector<Layer>& layers, const std::string& folder) {
    const auto found = std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.folder == folder; });
    return found == layers.end() ? nullptr : &*found;
}

// The file an include names, relative to the root; nothing when the project holds no such file (a
// system or package header) or when it lies outside the root.
std::optional<std::string> resolve(const fs::path& root, const fs::path& file, bool quoted, const std::string& name) {
    std::vector<fs::path> candidates;
    // A quoted include tries the including file's own folder first, so a sibling header wins over
    // the same name under the root.
    if (quoted) candidates.push_back(file.parent_path() / name);
    candidates.push_back(root / name);
    for (const fs::path& candidate : candidates) {
        const fs::path normal = candidate.lexically_normal();
        if (!fs::is_regular_file(normal)) continue;
        const fs::path relative = normal.lexically_relative(root);
        // The first candidate that exists settles the answer: if it lies outside the root, the
        // next one is not tried.
        if (relative.empty() || *relative.begin() == "..") return std::nullopt;
        return relative.generic_string();
    }
    return std::nullopt;
}

std::string folder_list(const std::vector<std::string>& folders) {
    std::string list;
    for (const std::string& folder : folders) list += (list.empty() ? "" : ", ") + folder + "/";
    return list;
}

}  // namespace

// The match is exact, dot and letter case included, so ".H" does not count.
bool is_source(const fs::path& file) {
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".inl"};
    return extensions.contains(file.extension().string());
}

const Layer* layer_of(const std::vector<Layer>& layers, const std::string& file) {
    const Layer* owner = nullptr;
    for (const Layer& layer : layers) {
        // The longest folder wins, whatever the table's order: "platform/store/Store.h" is held by
        // both "platform" and "platform/store" and goes to the latter.
        if (holds(layer.folder, file) && (owner == nullptr || layer.folder.size() > owner->folder.size())) {
            owner = &layer;
        }
    }
    return owner;
}

// A breadth-first walk in which the result is its own queue: with game_layers(), "bus" first adds
// play and platform, then play adds menu, ads and play/vocabulary. Each folder enters once, so the
// walk ends even on a cyclic table.
std::vector<std::string> may_include(const std::vector<Layer>& layers, const std::string& folder) {
    std::vector<std::string> reached{folder};
    // Goes by index because push_back may reallocate the vector and would invalidate iterators.
    for (std::size_t next = 0; next < reached.size(); ++next) {
        const Layer* layer = find_layer(layers, reached[next]);
        if (layer == nullptr) continue;
        for (const std::string& used : layer->uses) {
            if (std::find(reached.begin(), reached.end(), used) == reached.end()) reached.push_back(used);
        }
    }
    return reached;
}

std::optional<std::string> find_cycle(const std::vector<Layer>& layers) {
    // Open means the folder is on the current path, so meeting it again closes a cycle; done means
    // everything below it was searched without finding one.
    enum class Mark { open, done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::function<std::optional<std::string>(const std::string&)> visit =
        [&](const std::string& folder) -> std::optional<std::string> {
        if (const auto mark = marks.find(folder); mark != marks.end()) {
            if (mark->second == Mark::done) return std::nullopt;
            std::string cycle;
            // Drops the lead-in: if a uses b, b uses c and c uses b, the path is a, b, c and the
            // result "b -> c -> b".
            for (auto at = std::find(path.begin(), path.end(), folder); at != path.end(); ++at) cycle += *at + " -> ";
            return cycle + folder;
        }
        marks[folder] = Mark::open;
        path.push_back(folder);
        if (const Layer* layer = find_layer(layers, folder)) {
            for (const std::string& used : layer->uses) {
                if (auto cycle = visit(used)) return cycle;
            }
        }
        path.pop_back();
        marks[folder] = Mark::done;
        return std::nullopt;
    };
    for (const Layer& layer : layers) {
        if (auto cycle = visit(layer.folder)) return cycle;
    }
    return std::nullopt;
}

LayerScan scan_layers(const std::filesystem::path& root, const std::vector<Layer>& layers) {
    // lexically_relative compares text only, so the base must be absolute and normalized before
    // paths are cut against it.
    const fs::path base = fs::absolute(root).lexically_normal();
    // Sorted, and each file once although "platform" and "platform/store" both reach it.
    std::set<fs::path> files;
    for (const Layer& layer : layers) {
        const fs::path folder = base / layer.folder;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && is_source(entry.path())) files.insert(entry.path());
        }
    }

    static const std::regex include_line(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    LayerScan scan;
    for (const fs::path& file : files) {
        const std::string from = file.lexically_relative(base).generic_string();
        // Never null, since every file was gathered from under some layer's folder.
        const Layer& owner = *layer_of(layers, from);
        const std::vector<std::string> allowed = may_include(layers, owner.folder);
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        ++scan.files_read;
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, include_line)) continue;
            const bool quoted = match[1] == "\"";
            const std::string include = quoted ? "\"" + match[2].str() + "\"" : "<" + match[2].str() + ">";
            const std::optional<std::string> target = resolve(base, file, quoted, match[2].str());
            if (!target) continue;
            const Layer* target_owner = layer_of(layers, *target);
            if (target_owner == nullptr) {
                scan.breaks.push_back({from, line, include, *target + " is in no layer; give its folder one first"});
            } else if (std::find(allowed.begin(), allowed.end(), target_owner->folder) == allowed.end()) {
                const std::string reason = owner.folder + "/ may not include " + target_owner->folder +
                                           "/ (it may include " + folder_list(allowed) + ")";
                scan.breaks.push_back({from, line, include, reason});
            }
        }
    }
    return scan;
}

std::string describe(const LayerBreak& layer_break) {
    return layer_break.file + ":" + std::to_string(layer_break.line) + ": #include " + layer_break.include + ": " +
           layer_break.reason;
}

}  // namespace bw::layers
