// Any bytes as outside JSON (a configuration document, a login or report reply, a native
// message), then what the readers do with an accepted document: look members up by path, read
// their text forms, copy the tree and write it out again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/json_input.h"

namespace {

using Json = nlohmann::ordered_json;

void visit(const Json& value, int depth) {
    if (value.is_object()) {
        for (const auto& item : value.items()) {
            (void)value.contains(item.key());
            visit(item.value(), depth + 1);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) visit(element, depth + 1);
    } else if (value.is_number()) {
        (void)value.get<double>();
    } else if (value.is_string()) {
        (void)value.get_ref<const std::string&>().size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto document = engine::parseJson(text, error, {.maxBytes = 1 << 20, .maxDepth = 64});
    if (!document) return 0;
    visit(*document, 0);
    const Json copy = *document;
    std::string written;
    try {
        written = copy.dump();
    } catch (const Json::type_error&) {
        return 0;  // a string that is not UTF-8: the readers write it with replacement characters
    }
    // What is written reads back as the same document.
    if (engine::parseJsonOrDiscarded(written) != copy) __builtin_trap();
    return 0;
}
