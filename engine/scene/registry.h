#pragma once
// The component registry: type names to factories and typed fields, so that templates create
// components and set their placement parameters by name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"
#include "engine/scene/node.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Collects work that needs the whole instantiated tree: node references by path.
struct BuildContext {
    Node* root = nullptr;
    std::vector<std::function<void()>> deferred;
    Node* resolve(const std::string& path) const;
};

// Sets one parsed field value on a component of the right type.
using FieldApplier = std::function<void(Component&, BuildContext&)>;

// Parses a field's JSON value once at load time; nullopt with an error text on a type mismatch.
struct FieldCodec {
    std::string kind;  // for error messages: "int", "float", "3-vector", ...
    std::function<std::optional<FieldApplier>(const Json&)> parse;
};

namespace fields {
// JSON → value conversions shared by the field codecs; nullopt on the wrong JSON type.
std::optional<int> toInt(const Json& j);
std::optional<float> toFloat(const Json& j);
std::optional<bool> toBool(const Json& j);
std::optional<std::string> toString(const Json& j);
std::optional<Vec2> toVec2(const Json& j);
std::optional<Vec3> toVec3(const Json& j);
// [r, g, b] / [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
std::optional<Vec4> toColor(const Json& j);
// Visits the elements of an array in order while `visit` returns true; false when `j` is not an
// array or a visit refused its element.
bool forEachElement(const Json& j, const std::function<bool(const Json&)>& visit);

template <class V>
struct Traits;
template <>
struct Traits<int> {
    static constexpr const char* kind = "int";
    static std::optional<int> from(const Json& j) { return toInt(j); }
};
template <>
struct Traits<float> {
    static constexpr const char* kind = "float";
    static std::optional<float> from(const Json& j) { return toFloat(j); }
};
template <>
struct Traits<bool> {
    static constexpr const char* kind = "bool";
    static std::optional<bool> from(const Json& j) { return toBool(j); }
};
template <>
struct Traits<std::string> {
    static constexpr const char* kind = "string";
    static std::optional<std::string> from(const Json& j) { return toString(j); }
};
template <>
struct Traits<Vec2> {
    static constexpr const char* kind = "2-vector";
    static std::optional<Vec2> from(const Json& j) { return toVec2(j); }
};
template <>
struct Traits<Vec3> {
    static constexpr const char* kind = "3-vector";
    static std::optional<Vec3> from(const Json& j) { return toVec3(j); }
};
template <>
struct Traits<Vec4> {
    static constexpr const char* kind = "colour";
    static std::optional<Vec4> from(const Json& j) { return toColor(j); }
};
}  // namespace fields

class ComponentType {
public:
    ComponentType(std::string name, std::function<std::shared_ptr<Component>()> factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}
    const std::string& name() const { return name_; }
    std::shared_ptr<Component> create() const;
    const FieldCodec* field(std::string_view name) const;
    void addField(std::string name, FieldCodec codec) { fields_[std::move(name)] = std::move(codec); }

private:
    std::string name_;
    std::function<std::shared_ptr<Component>()> factory_;
    std::map<std::string, FieldCodec, std::less<>> fields_;
};

// Declares the fields of one registered type: `registry.add<Axe>("Axe").field("times", &Axe::times)`.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // Plain value members: int, float, bool, string, 2/3-vectors, colours (Vec4).
    template <class V>
    ComponentTypeBuilder& field(std::string name, V T::*member) {
        return setter<V>(std::move(name), [member](T& c, V v) { c.*member = std::move(v); });
    }
    // A value set through a function (properties that must react to a change).
    template <class V>
    ComponentTypeBuilder& setter(std::string name, std::function<void(T&, V)> set) {
        type_.addField(
            std::move(name),
            FieldCodec{fields::Traits<V>::kind, [set](const Json& j) -> std::optional<FieldApplier> {
                           auto v = fields::Traits<V>::from(j);
                           if (!v) return std::nullopt;
                           return FieldApplier([set, value = *v](Component& c, BuildContext&) {
                               set(static_cast<T&>(c), value);
                           });
                       }});
        return *this;
    }
    template <class V>
    ComponentTypeBuilder& field(std::string name, std::vector<V> T::*member) {
        type_.addField(std::move(name),
                       FieldCodec{std::string("list of ") + fields::Traits<V>::kind,
                                  [member](const Json& j) -> std::optional<FieldApplier> {
                                      std::vector<V> values;
                                      if (!fields::forEachElement(j, [&values](const Json& e) {
                                              auto v = fields::Traits<V>::from(e);
                                              if (v) values.push_back(*v);
                                              return v.has_value();
                                          }))
                                          return std::nullopt;
                                      return FieldApplier([member, values](Component& c, BuildContext&) {
                                          static_cast<T&>(c).*member = values;
                                      });
                                  }});
        return *this;
    }
    // A node inside the template, by path from the template's root ("" or "." is the root).
    ComponentTypeBuilder& field(std::string name, NodeRef T::*member) {
        type_.addField(
            std::move(name),
            FieldCodec{"node path", [member](const Json& j) -> std::optional<FieldApplier> {
                           auto text = fields::toString(j);
                           if (!text) return std::nullopt;
                           return FieldApplier([member, path = *text](Component& c, BuildContext& ctx) {
                               ctx.deferred.push_back([&c, member, path, &ctx] {
                                   static_cast<T&>(c).*member = NodeRef(ctx.resolve(path));
                               });
                           });
                       }});
        return *this;
    }
    ComponentTypeBuilder& field(std::string name, std::vector<NodeRef> T::*member) {
        type_.addField(
            std::move(name),
            FieldCodec{"list of node paths", [member](const Json& j) -> std::optional<FieldApplier> {
                           std::vector<std::string> paths;
                           if (!fields::forEachElement(j, [&paths](const Json& e) {
                                   auto path = fields::toString(e);
                                   if (path) paths.push_back(*path);
                                   return path.has_value();
                               }))
                               return std::nullopt;
                           return FieldApplier([member, paths](Component& c, BuildContext& ctx) {
                               ctx.deferred.push_back([&c, member, paths, &ctx] {
                                   auto& list = static_cast<T&>(c).*member;
                                   list.clear();
                                   for (const auto& p : paths) list.emplace_back(ctx.resolve(p));
                               });
                           });
                       }});
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    // The registry of the process; libraries register their types into it at start.
    static ComponentRegistry& shared();

    template <class T>
    ComponentTypeBuilder<T> add(std::string name) {
        auto& type = types_.insert_or_assign(name, ComponentType(name, [] { return std::make_shared<T>(); }))
                         .first->second;
        return ComponentTypeBuilder<T>(type);
    }
    const ComponentType* find(std::string_view name) const;
    // Creates a registered component on a node (its creation hook runs when the node is active).
    Component* addTo(Node& node, std::string_view typeName) const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace engine
