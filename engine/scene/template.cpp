/*
 * Turns a JSON document into a tree of node specs once, then builds any number of node trees from
 * it. Parsing checks each value it reads, looks up component types, loads placed templates through
 * Resources, and turns field values into appliers, stopping at the first error. Building walks the
 * specs, creates nodes and components, and runs the appliers; steps that need the finished tree
 * wait in the build context's deferred list. The result is not part of the scene until the caller
 * links and activates it.
 */
#include "engine/scene/template.h"

#include "engine/base/json_input.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace engine {

class Template::Parser {
public:
    Parser(const std::string& source, Resources& resources) : source_(source), resources_(resources) {}

    // Fills one spec and recurses into children. On false one error has been logged here and out
    // may be half filled; parse then drops the whole template.
    bool node(const Json& j, NodeSpec& out, const std::string& where) {
        if (!j.is_object()) return fail(where, "a node must be an object");
        if (j.contains("name")) {
            if (!j["name"].is_string()) return fail(where + ".name", "expected string");
            out.name = j["name"].get<std::string>();
        }
        // Labels error messages: the third child named Door reads "root.children[2](Door)", and an
        // unnamed node keeps the bare index.
        const std::string at = where + (out.name.empty() ? "" : "(" + out.name + ")");
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return fail(at + ".tag", "expected string");
            out.tag = j["tag"].get<std::string>();
        }
        // Values missing from the document stay unset in the spec, so buildNode can tell them from
        // given ones and leave a placed template's own values alone.
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return fail(at + ".active", "expected bool");
            out.active = j["active"].get<bool>();
        }
        if (!vector(j, "position", out.position, at) || !vector(j, "rotation", out.rotation, at))
            return false;
        // A bare number is accepted as a scale for the whole node; any other value must pass as a
        // vector.
        if (j.contains("scale") && j["scale"].is_number()) {
            out.scale = Vec3(j["scale"].get<float>());
        } else if (!vector(j, "scale", out.scale, at)) {
            return false;
        }

        if (j.contains("template")) {
            if (!j["template"].is_string()) return fail(at + ".template", "expected template path");
            const std::string path = j["template"].get<std::string>();
            // Placed templates load while this one is still being parsed. If this template is
            // loading through Resources and places itself, directly or through another, that load
            // returns null and parsing fails here instead of recursing forever.
            out.placed = resources_.load<Template>(path);
            if (!out.placed) return fail(at + ".template", "cannot load template " + path);
            // buildNode always renames the placed copy to this name, so an empty one takes over
            // the placed template's name.
            if (out.name.empty()) out.name = out.placed->name();
            if (j.contains("fields") && !overrides(j["fields"], *out.placed, out.overrides, at + ".fields"))
                return false;
        }

        if (j.contains("components")) {
            const Json& list = j["components"];
            if (!list.is_array()) return fail(at + ".components", "expected a list");
            for (size_t i = 0; i < list.size(); ++i) {
                ComponentSpec entry;
                if (!component(list[i], entry, at + ".components[" + std::to_string(i) + "]")) return false;
                out.components.push_back(std::move(entry));
            }
        }
        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array()) return fail(at + ".children", "expected a list");
            for (size_t i = 0; i < list.size(); ++i) {
                NodeSpec child;
                if (!node(list[i], child, at + ".children[" + std::to_string(i) + "]")) return false;
                out.children.push_back(std::move(child));
            }
        }
        return true;
    }

private:
    bool fail(const std::string& where, const std::string& what) {
        log::error("template " + source_ + ": " + where + ": " + what);
        return false;
    }

    // A missing key is a success that leaves out empty; false means the key is there but its value
    // is malformed.
    bool vector(const Json& j, const char* key, std::optional<Vec3>& out, const std::string& at) {
        if (!j.contains(key)) return true;
        out = fields::toVec3(j[key]);
        return out ? true : fail(at + "." + key, "expected 3-vector");
    }

    // Parses each value once into an applier that later builds run on their own component. Any
    // unknown key fails the template, so a misspelled field is reported at load. skipType passes
    // over the "type" key of a component entry; overrides name the type in their own key and pass
    // false.
    bool fieldValues(const ComponentType& type, const Json& values, std::vector<FieldApplier>& out,
                     const std::string& at, bool skipType) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (skipType && it.key() == "type") continue;
            const FieldCodec* codec = type.field(it.key());
            if (!codec) return fail(at + "." + it.key(), "unknown field of " + type.name());
            auto applier = codec->parse(it.value());
            if (!applier) return fail(at + "." + it.key(), "expected " + codec->kind);
            out.push_back(std::move(*applier));
        }
        return true;
    }

    bool component(const Json& j, ComponentSpec& out, const std::string& at) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return fail(at, "a component needs a \"type\"");
        const std::string typeName = j["type"].get<std::string>();
        out.type = ComponentRegistry::shared().find(typeName);
        if (!out.type) return fail(at, "unknown component type " + typeName);
        return fieldValues(*out.type, j, out.fields, at + "(" + typeName + ")", true);
    }

    bool overrides(const Json& j, const Template& placed, std::vector<Override>& out, const std::string& at) {
        if (!j.is_object()) return fail(at, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            Override o;
            const std::string& key = it.key();
            // The last slash splits node path from component type: "Body/Arm/Sprite" gives path
            // "Body/Arm" and type "Sprite", while plain "Sprite" gives an empty path. Type and
            // fields are checked here; whether the node exists is found out in buildNode.
            const size_t slash = key.rfind('/');
            o.typeName = slash == std::string::npos ? key : key.substr(slash + 1);
            o.path = slash == std::string::npos ? "" : key.substr(0, slash);
            const ComponentType* type = ComponentRegistry::shared().find(o.typeName);
            if (!type) return fail(at + "." + key, "unknown component type " + o.typeName);
            if (!it.value().is_object()) return fail(at + "." + key, "expected an object of fields");
            if (!fieldValues(*type, it.value(), o.fields, at + "." + key, false)) return false;
            (void)placed;
            out.push_back(std::move(o));
        }
        return true;
    }

    // References, not copies: a parser must not outlive the arguments of the parse call that
    // creates it.
    const std::string& source_;
    Resources& resources_;
};

std::shared_ptr<Template> Template::parse(const Json& json, const std::string& source, Resources& resources) {
    auto t = std::make_shared<Template>();
    Parser parser(source, resources);
    if (!parser.node(json, t->root_, "root")) return nullptr;
    // Reached when neither the document nor a placed template gave a name: "ui/shop.json" becomes
    // "shop". instantiate builds the clone's name from the template's name.
    if (t->root_.name.empty()) t->root_.name = std::filesystem::path(source).stem().string();
    if (json.is_object() && json.contains("meta")) t->meta_ = json["meta"];
    return t;
}

// Reads and parses the file, then hands over to parse, which Resources calls directly when the
// document was prefetched. Both ways therefore give the same template.
std::shared_ptr<Template> Template::loadFile(const std::filesystem::path& file, Resources& resources) {
    auto text = readFile(file);
    if (!text) return nullptr;
    std::string error;
    const auto json = parseJson(*text, error);
    if (!json) {
        log::error("template " + file.string() + ": malformed JSON (" + error + ")");
        return nullptr;
    }
    return parse(*json, file.string(), resources);
}

std::shared_ptr<Node> Template::build(Scene& scene) const {
    // The assets the first instance loads (its sprites' images) stay with the template, as a
    // loaded prefab keeps what it refers to: while something keeps the template, a screen built
    // from it again finds its images decoded and on the GPU instead of reading them anew.
    Resources& resources = scene.resources();
    Resources::Held used;
    // A null keptAssets_ means no instance has been finished yet, so recording happens for the
    // first build and later ones skip it. The recorder that was active before is put back below,
    // because a placed template builds inside its owner's build.
    Resources::Held* outer = keptAssets_ ? nullptr : resources.recordLoadsInto(&used);
    BuildContext ctx;
    auto root = buildNode(scene, root_, ctx);
    ctx.root = root.get();
    // Node references resolve once the whole tree exists; a deferred step may queue no more.
    for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
    if (!keptAssets_) {
        resources.recordLoadsInto(outer);
        // A template that its own instance loads must not keep itself alive.
        std::erase_if(used, [this](const auto& asset) { return asset.get() == this; });
        // Set even when nothing was recorded, since the pointer also marks the first build as done
        // for preload.
        keptAssets_ = std::make_unique<Resources::Held>(std::move(used));
    }
    return root;
}

void Template::preload(Scene& scene) const {
    // A copy that never joins the scene runs no hooks; it is dropped as soon as it is built.
    if (!keptAssets_) build(scene);
}

std::shared_ptr<Node> Template::buildNode(Scene& scene, const NodeSpec& entry, BuildContext& ctx) const {
    std::shared_ptr<Node> node;
    if (entry.placed) {
        // The placed template runs its own deferred steps inside this call, so the overrides below
        // act on a finished tree.
        node = entry.placed->build(scene);
        // Override paths and node references resolve against the placed copy's root, not against
        // the tree around it.
        BuildContext placedCtx;
        placedCtx.root = node.get();
        for (const auto& o : entry.overrides) {
            Node* target = placedCtx.resolve(o.path);
            Component* c = target ? target->getComponent(o.typeName) : nullptr;
            if (!c) {
                log::error("template " + name() + ": no " + o.typeName + " at '" + o.path + "' in " +
                           entry.placed->name());
                // A missing target costs this one override; the remaining ones and the rest of the
                // tree are still built.
                continue;
            }
            for (const auto& apply : o.fields) apply(*c, placedCtx);
        }
        // Run before leaving this block, while placedCtx still exists. Going by index allows a
        // step to queue more.
        for (size_t i = 0; i < placedCtx.deferred.size(); ++i) placedCtx.deferred[i]();
        node->setName(entry.name);
    } else {
        node = std::make_shared<Node>(scene, entry.name);
    }
    // The first node built becomes the root, set before any field is applied so appliers already
    // find it in the context.
    if (!ctx.root) ctx.root = node.get();
    if (entry.tag) node->tag_ = *entry.tag;
    // Only the node's own flag is set; activeInHierarchy_ is worked out by the scene's markActive
    // once the tree has a parent.
    if (entry.active) node->activeSelf_ = *entry.active;
    if (entry.position) node->localPosition_ = *entry.position;
    if (entry.rotation) node->localRotation_ = fromEuler(*entry.rotation);
    if (entry.scale) node->localScale_ = *entry.scale;
    for (const auto& cs : entry.components) {
        auto c = cs.type->create();
        Component& ref = *c;
        // Attached before its fields are applied, so an applier works on a component that already
        // belongs to its node. On a placed node these come on top of the components its template
        // made.
        node->attach(std::move(c), cs.type->name());
        for (const auto& apply : cs.fields) apply(ref, ctx);
    }
    for (const auto& childSpec : entry.children) {
        auto child = buildNode(scene, childSpec, ctx);
        // Linked directly, with no activation, so no creation hook runs during the build. Children
        // listed here follow those a placed template already has.
        child->parent_ = node.get();
        node->children_.push_back(std::move(child));
    }
    return node;
}

}  // namespace engine
