/*
 * Turns an event value into text by visiting the variant, with one overload for each alternative.
 */
#include "engine/scene/value.h"

#include <sstream>

#include "engine/scene/node.h"

namespace engine {

std::string toText(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        // Stream formatting keeps six significant digits and drops trailing zeros: 0.5f gives
        // "0.5", where std::to_string gives "0.500000".
        std::string operator()(float f) const {
            std::ostringstream out;
            out << f;
            return out.str();
        }
        std::string operator()(const NodeRef& n) const { return n ? n->name() : "null"; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace engine
