#include "engine/scene/resources.h"

#include "engine/base/json_input.h"
#include "engine/base/worker_pool.h"
#include "engine/scene/json_asset.h"

namespace engine {

void Resources::addRoot(std::filesystem::path root) {
    roots_.push_back(std::move(root));
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       const std::vector<std::string>& extensions) const {
    // Paths come from authored data: keep them inside the asset roots.
    const std::filesystem::path relative(path);
    if (relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    for (const auto& root : roots_)
        for (const auto& ext : extensions) {
            std::filesystem::path file = root / relative;
            file += ext;
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    return std::nullopt;
}

void Resources::prefetchJson(std::string_view path) {
    if (prefetched_.find(path) != prefetched_.end()) return;
    for (const auto& [key, asset] : cache_)
        if (key.second == path) return;
    const auto file = locate(path, {".json"});
    if (!file) return;
    // The file is read now, so that what is loaded later is the file as it was; only the parsing
    // goes to the worker, and errors are reported by the load that takes the document.
    auto text = readFile(*file);
    auto parsing = WorkerPool::shared().submit([text = std::move(text)] {
        if (!text) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
        return parseJsonOrDiscarded(*text);
    });
    prefetched_.emplace(std::string(path), Prefetching{*file, std::move(parsing)});
}

std::optional<Resources::Prefetched> Resources::takePrefetched(const std::string& path) {
    const auto it = prefetched_.find(path);
    if (it == prefetched_.end()) return std::nullopt;
    Prefetched taken{it->second.file, it->second.document.get()};
    prefetched_.erase(it);
    if (taken.document.is_discarded()) log::error("malformed JSON: " + taken.file.string());
    return taken;
}

size_t Resources::releaseUnused() {
    size_t freed = 0;
    // Freeing one asset (a template) can leave the assets it referenced unused in turn.
    for (bool again = true; again;) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++freed;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return freed;
}

std::shared_ptr<TextAsset> TextAsset::loadFile(const std::filesystem::path& file, Resources&) {
    auto text = readFile(file);
    if (!text) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
}

std::shared_ptr<JsonAsset> JsonAsset::loadFile(const std::filesystem::path& file, Resources&) {
    auto text = readFile(file);
    if (!text) return nullptr;
    std::string error;
    auto json = parseJson(*text, error);
    if (!json) {
        log::error("malformed JSON: " + file.string() + " (" + error + ")");
        return nullptr;
    }
    return std::make_shared<JsonAsset>(JsonAsset{std::move(*json)});
}

}  // namespace engine
