#pragma once
// Reading the hazard props (see HazardProp) from the "meta" block of each prop template.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/definitions.h"

namespace levelgen {

// The hazard props among `names` read from `folder`/<name>.json; nullopt with `error` naming the
// faulty file or member.
std::optional<std::vector<HazardProp>> loadHazardProps(const std::string& folder,
                                                       const std::vector<std::string>& names,
                                                       std::string& error);
std::optional<HazardProp> parseHazardProp(const std::string& name, const nlohmann::json& meta,
                                          std::string& error);

}  // namespace levelgen
