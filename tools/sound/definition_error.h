#pragma once
#include <stdexcept>

namespace tools::sound {

// A definition that cannot be rendered; the message names the clip and the field.
class DefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tools::sound
