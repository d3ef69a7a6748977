/*
 * Converts authored JSON into typed values and creates components by registered name. The
 * conversions report a wrong type as nullopt rather than throwing, which lets a field codec reject
 * a value before any component is touched. Node paths are resolved separately through the build
 * context, once the whole tree exists.
 */
#include "engine/scene/registry.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine {

Node* BuildContext::resolve(const std::string& path) const {
    // Without this case "." would be searched for as a child's name.
    if (path.empty() || path == ".") return root;
    return root->find(path);
}

namespace fields {

std::optional<int> toInt(const Json& j) {
    if (j.is_number_integer()) return j.get<int>();
    // Authoring tools write whole numbers as 3.0 at times.
    if (j.is_number_float() &&
        j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>())))
        return static_cast<int>(j.get<double>());
    return std::nullopt;
}

std::optional<float> toFloat(const Json& j) {
    // Integers are accepted too, so an authored 3 becomes 3.0f.
    if (j.is_number()) return j.get<float>();
    return std::nullopt;
}

std::optional<bool> toBool(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    return std::nullopt;
}

std::optional<std::string> toString(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    return std::nullopt;
}

// An empty array succeeds without a visit. After a refusal, the effects of earlier visits remain,
// so callers discard what they collected.
bool forEachElement(const Json& j, const std::function<bool(const Json&)>& visit) {
    if (!j.is_array()) return false;
    for (const Json& element : j)
        if (!visit(element)) return false;
    return true;
}

namespace {
template <int N>
std::optional<glm::vec<N, float>> toVector(const Json& j) {
    // The length must match exactly; nothing is padded or cut.
    if (!j.is_array() || j.size() != N) return std::nullopt;
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return std::nullopt;
        v[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return v;
}

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}
}  // namespace

std::optional<Vec2> toVec2(const Json& j) {
    return toVector<2>(j);
}
std::optional<Vec3> toVec3(const Json& j) {
    return toVector<3>(j);
}

std::optional<Vec4> toColor(const Json& j) {
    if (j.is_array() && j.size() == 3) {
        auto rgb = toVector<3>(j);
        if (!rgb) return std::nullopt;
        return Vec4(*rgb, 1.0f);
    }
    if (j.is_array()) return toVector<4>(j);
    if (!j.is_string()) return std::nullopt;
    const std::string s = j.get<std::string>();
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return std::nullopt;
    // Starting at 1 makes the colour opaque when the text has no alpha pair. "#FF8000" runs three
    // rounds: FF is 255/255 = 1, 80 is 128/255, about 0.502, and 00 is 0.
    Vec4 c(1.0f);
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        auto hi = hexDigit(s[1 + i * 2]);
        auto lo = hexDigit(s[2 + i * 2]);
        if (!hi || !lo) return std::nullopt;
        c[static_cast<int>(i)] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return c;
}

}  // namespace fields

std::shared_ptr<Component> ComponentType::create() const {
    auto c = factory_();
    return c;
}

const FieldCodec* ComponentType::field(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::shared() {
    // Built on the first call, so registration during static initialisation of other code finds it
    // ready.
    static ComponentRegistry registry;
    return registry;
}

// Map entries do not move, so the returned pointer survives the registration of other types.
const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

Component* ComponentRegistry::addTo(Node& node, std::string_view typeName) const {
    const ComponentType* type = find(typeName);
    if (!type) return nullptr;
    auto c = type->create();
    // Taken before the move empties c; the node owns the component from then on. On an active node
    // attach activates it at once, before the caller can set fields through the returned pointer.
    Component* raw = c.get();
    node.attach(std::move(c), type->name());
    return raw;
}

}  // namespace engine
