/*
 * Encodes name and value pairs as a form body, escaping each part separately so that an '&' or '='
 * in the data cannot be taken for a separator.
 */
#include "engine/net/form_encoding.h"

namespace engine {
namespace {

bool keepsItself(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string encodeFormComponent(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case: each byte becomes three characters.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, so that bytes above 0x7F give valid table indexes: 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (keepsItself(c)) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string encodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += encodeFormComponent(name);
        body.push_back('=');
        body += encodeFormComponent(value);
    }
    return body;
}

}  // namespace engine
