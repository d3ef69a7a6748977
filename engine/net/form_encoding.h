#pragma once
// The body of an HTML form POST (application/x-www-form-urlencoded), fields in the given order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Letters, digits and "*-._" stay, a space becomes '+', every other byte (UTF-8 included) is
// %XX; fields are joined as name=value with '&'.
std::string encodeFormComponent(std::string_view text);
std::string encodeForm(const FormFields& fields);

}  // namespace engine
