/*
 * Parses JSON text under a size cap and a nesting cap. parseJson checks the byte count first, then
 * has the library's parser send its events to LimitedBuilder, which passes them on to the
 * library's tree builder and returns false to stop the parse. The reason for a refusal stays in
 * the builder until parseJson copies it out.
 */
#include "engine/base/json_input.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the tree like the library's own parser, but stops at the first value that breaks a
// limit, so a refused document is never built in full.
class LimitedBuilder {
public:
    // The false turns off exceptions in the library's builder.
    LimitedBuilder(Json& result, int maxDepth) : dom_(result, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    // The library's parser already refuses a number past the double range (1e999).
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return dom_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return dom_.string(value); }
    bool binary(Json::binary_t& value) { return dom_.binary(value); }
    bool start_object(std::size_t size) { return enter() && dom_.start_object(size); }
    bool key(Json::string_t& value) { return dom_.key(value); }
    bool end_object() { return leave() && dom_.end_object(); }
    bool start_array(std::size_t size) { return enter() && dom_.start_array(size); }
    bool end_array() { return leave() && dom_.end_array(); }
    // The library's own message can quote the document, so only the byte position is kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        return refuse("not JSON (at byte " + std::to_string(position) + ")");
    }

    const std::string& error() const { return error_; }

private:
    // Depth is counted before the container is built: with maxDepth 64 the 64th nested array
    // passes, and the 65th is refused without reaching dom_.
    bool enter() {
        if (++depth_ > maxDepth_) return refuse("nested deeper than " + std::to_string(maxDepth_));
        return true;
    }
    bool leave() {
        --depth_;
        return true;
    }
    bool refuse(std::string why) {
        // The first reason stands; a later refusal does not replace it.
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    DomBuilder dom_;
    int maxDepth_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    Json result;
    LimitedBuilder builder(result, limits.maxDepth);
    // The last argument asks for strict parsing: text left over after the document, as in "{} x",
    // is a failure too.
    if (!Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true)) {
        error = builder.error().empty() ? std::string("not JSON") : builder.error();
        return std::nullopt;
    }
    return result;
}

Json parseJsonOrDiscarded(std::string_view text, const JsonLimits& limits) {
    std::string error;
    auto parsed = parseJson(text, error, limits);
    // Discarded differs from JSON null, so a document that is just "null" still reads as accepted.
    return parsed ? std::move(*parsed) : Json(Json::value_t::discarded);
}

}  // namespace engine
