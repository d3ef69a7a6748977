#pragma once
// The per-location advert switches of the configuration key "ad_location_configs", shared by both
// ad agents.
#include <cstdint>
#include <map>

#include "sdk/ads/KxAdTypes.h"
#include "sdk/core/KxJson.h"

using KxAdConfigs = std::map<std::int32_t, KxAdConfig>;

// One switch entry per element, in order; an element whose members do not read as a boolean or an
// integer is a configuration error: logged and left out, so its location keeps both kinds allowed.
KxAdConfigs KxReadAdLocationConfigs(const KxJson& list);

// The switches stored for a location, or a fresh entry (both kinds allowed).
KxAdConfig KxAdConfigFor(const KxAdConfigs& adConfigs, std::int32_t location);

// The JSON text of a configuration value is empty: a missing key (null) or an empty text.
bool KxJsonTextIsEmpty(const KxJson& value);
