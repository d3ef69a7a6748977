// KxUtils: the product the SDK is built for. A tree configured with -DALTRIX_OPEN_AD=OFF compiles
// this file alone with ALTRIX_OPEN_AD=0 and builds the closed-ad product.
#include "sdk/core/KxUtils.h"

#ifndef ALTRIX_OPEN_AD
#define ALTRIX_OPEN_AD 1
#endif

const bool KxUtils::openAd = ALTRIX_OPEN_AD != 0;
