#pragma once
// Assets by path without extension under the asset roots, loaded once and shared.
//
// An asset type T provides
//   static std::vector<std::string> extensions();            // tried in order: {".json"}
//   static std::shared_ptr<T> loadFile(const std::filesystem::path&, Resources&);
// and returns null (after logging what is wrong) when the file is malformed.
#include <concepts>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/read_file.h"

namespace engine {

class Resources;

// An asset built from a JSON document (a template), which a prefetch can read ahead of time.
template <class T>
concept BuiltFromJson = requires(const nlohmann::ordered_json& json, const std::string& source,
                                 Resources& resources) {
    { T::parse(json, source, resources) } -> std::same_as<std::shared_ptr<T>>;
};

class Resources {
public:
    void addRoot(std::filesystem::path root);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The first existing file "<root>/<path><ext>" over the roots, in order.
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                const std::vector<std::string>& extensions) const;

    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        const Key key{typeid(T), std::string(path)};
        if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
        if (failed_.count(key) > 0) return nullptr;
        // A prefetched document was read when the prefetch began, whatever became of its file.
        std::optional<Prefetched> prefetched;
        if constexpr (BuiltFromJson<T>) prefetched = takePrefetched(key.second);
        const auto file = prefetched ? std::optional(prefetched->file) : locate(path, T::extensions());
        if (!file) {
            log::error("missing asset: " + std::string(path));
            return nullptr;
        }
        if (!loading_.insert(key).second) {
            log::error("asset refers to itself: " + std::string(path));
            return nullptr;
        }
        std::shared_ptr<T> asset;
        if constexpr (BuiltFromJson<T>) {
            if (prefetched)
                asset = prefetched->document.is_discarded()
                            ? nullptr
                            : T::parse(prefetched->document, file->string(), *this);
            else
                asset = T::loadFile(*file, *this);
        } else {
            asset = T::loadFile(*file, *this);
        }
        loading_.erase(key);
        if (!asset) {
            log::error("cannot load asset: " + file->string());
            failed_.insert(key);
            return nullptr;
        }
        cache_[key] = asset;
        return asset;
    }

    // Reads the JSON file at `path` and starts parsing it on the worker pool, so that loading the
    // asset built from it soon after (a large template) only has to build it from the document.
    // Nothing when the file does not exist, is already being read or its asset is cached.
    void prefetchJson(std::string_view path);

    // Frees cached assets that nothing else references; returns how many were freed.
    size_t releaseUnused();
    // The same at the end of this frame, once the nodes destroyed in it are gone: a screen that
    // opens as another closes frees what only the closed one used.
    void releaseUnusedAtFrameEnd() { releaseAtFrameEnd_ = true; }
    // What the scene calls after the frame's deferred destruction.
    void endFrame() {
        if (std::exchange(releaseAtFrameEnd_, false)) releaseUnused();
    }
    size_t cachedCount() const { return cache_.size(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    std::vector<std::filesystem::path> roots_;
    std::map<Key, std::shared_ptr<void>> cache_;
    std::set<Key> loading_;
    bool releaseAtFrameEnd_ = false;
    // Assets whose file is broken: asked for again (a prop in every frame), they fail at once
    // instead of being parsed and logged again.
    std::set<Key> failed_;
    // A document read ahead: a file that could not be read or parsed gives a discarded document.
    struct Prefetched {
        std::filesystem::path file;
        nlohmann::ordered_json document;
    };
    struct Prefetching {
        std::filesystem::path file;
        std::future<nlohmann::ordered_json> document;
    };
    std::map<std::string, Prefetching, std::less<>> prefetched_;

    // The prefetched document of `path`, waiting for its parsing to end; nothing when none was
    // asked for.
    std::optional<Prefetched> takePrefetched(const std::string& path);
};

// A JSON document asset (objects keep member order).
struct JsonAsset;
// A plain text asset.
struct TextAsset {
    std::string text;
    static std::vector<std::string> extensions() { return {".txt", ".json", ""}; }
    static std::shared_ptr<TextAsset> loadFile(const std::filesystem::path& file, Resources&);
};

}  // namespace engine
