/*
 * Renders one location's advert switches as a single line of text.
 */
#include "sdk/ads/KxAdTypes.h"

std::string KxAdConfig::ToString() const {
    return "#location=" + std::to_string(location) + " #show_banner_ad=" + KxBoolText(show_banner_ad) +
           " #show_intersitial_ad=" + KxBoolText(show_intersitial_ad);
}
