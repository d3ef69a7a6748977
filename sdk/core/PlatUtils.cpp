/*
 * Holds the shared platform state, Desktop until setPlatform changes it.
 */
#include "sdk/core/PlatUtils.h"

engine::Platform PlatUtils::platform_ = engine::Platform::Desktop;
std::string PlatUtils::native_channel;
