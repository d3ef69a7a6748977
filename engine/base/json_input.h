#pragma once
// The one way JSON from outside the program is read: configuration documents, native messages,
// HTTP replies, stored values, templates and catalogues, input scripts and recordings. Besides
// the syntax it enforces limits that keep a hostile or broken document harmless: a size cap, a
// nesting cap (a tree nested thousands deep overflows the stack when it is later copied or
// written), and finite numbers only (the library itself refuses 1e999).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = std::size_t{32} << 20;
    int maxDepth = 64;
};

// The document, or nothing with the reason in `error` (one short line, no document text).
std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string& error,
                                                const JsonLimits& limits = {});

// The same for callers that only need to know whether the text was acceptable: a refused
// document reads as a discarded value.
nlohmann::ordered_json parseJsonOrDiscarded(std::string_view text, const JsonLimits& limits = {});

}  // namespace engine
