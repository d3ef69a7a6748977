#pragma once
// The details of one advert event: the advert's id and, when the advert network gave them, its
// result code, message and tag.
#include <cstdint>
#include <string>
#include <utility>

struct AdEventParameter {
    // -999: no code.
    static constexpr std::int32_t NoCode = -999;

    std::int32_t code = NoCode;
    std::string msg;
    std::string tag;
    std::string adId;

    explicit AdEventParameter(std::string adId) : adId(std::move(adId)) {}
    AdEventParameter(std::string adId, std::int32_t code, std::string msg)
        : code(code), msg(std::move(msg)), adId(std::move(adId)) {}
    AdEventParameter(std::string adId, std::int32_t code, std::string msg, std::string tag)
        : code(code), msg(std::move(msg)), tag(std::move(tag)), adId(std::move(adId)) {}
};
