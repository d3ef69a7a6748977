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

    explicit AdEventParameter(std::string id) : adId(std::move(id)) {}
    AdEventParameter(std::string id, std::int32_t resultCode, std::string message)
        : code(resultCode), msg(std::move(message)), adId(std::move(id)) {}
    AdEventParameter(std::string id, std::int32_t resultCode, std::string message, std::string adTag)
        : code(resultCode), msg(std::move(message)), tag(std::move(adTag)), adId(std::move(id)) {}
};
