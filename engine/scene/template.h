#pragma once
// Templates: node trees authored as JSON under the asset roots.
//
//   { "name": "Axe", "tag": "...", "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z] | s,
//     "components": [ { "type": "Axe", "<field>": value, ... } ],
//     "children": [ <node>, ... ],
//     "meta": { ... }                       (root only: data for tools, never instantiated) }
//
// A node may instead place another template: { "template": "Props/Axe", "name": ..., transform
// and "active"/"tag" overrides, "fields": { "Axe": {...}, "Blade/Collider": {...} } } where a
// fields key is the component type, optionally after the path of a node inside the placed
// template.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/registry.h"
#include "engine/scene/resources.h"

namespace engine {

class Scene;

class Template {
public:
    static std::vector<std::string> extensions() { return {".json"}; }
    static std::shared_ptr<Template> loadFile(const std::filesystem::path& file, Resources& resources);
    // Parses a template from JSON; null with an error line naming `source` and the field.
    static std::shared_ptr<Template> parse(const Json& json, const std::string& source, Resources& resources);

    const std::string& name() const { return root_.name; }
    const Json& meta() const { return meta_; }
    // A detached copy of the tree, components created with their fields but no hooks run. The
    // assets the first copy loads are kept with the template from then on.
    std::shared_ptr<Node> build(Scene& scene) const;
    // Loads what an instance uses (its images start decoding) and keeps it with the template,
    // ahead of the first instance and without making one.
    void preload(Scene& scene) const;

private:
    struct ComponentSpec {
        const ComponentType* type = nullptr;
        std::vector<FieldApplier> fields;
    };
    struct Override {
        std::string path;
        std::string typeName;
        std::vector<FieldApplier> fields;
    };
    struct NodeSpec {
        std::string name;
        std::optional<std::string> tag;
        std::optional<bool> active;
        std::optional<Vec3> position, rotation, scale;
        std::vector<ComponentSpec> components;
        std::vector<NodeSpec> children;
        std::shared_ptr<Template> placed;  // set when the node places another template
        std::vector<Override> overrides;
    };
    class Parser;

    std::shared_ptr<Node> buildNode(Scene& scene, const NodeSpec& entry, BuildContext& ctx) const;

    NodeSpec root_;
    Json meta_;
    // What the first instance loaded; none before the first build.
    mutable std::unique_ptr<Resources::Held> keptAssets_;
};

}  // namespace engine
