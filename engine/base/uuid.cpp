/*
 * Makes 16-byte UUIDs. random asks the installed source if there is one, else the built-in one,
 * which is the seeded generator after seedDeterministic and libuuid otherwise.
 */
#include "engine/base/uuid.h"

#include <optional>
#include <random>

#include <uuid/uuid.h>

namespace engine::uuid {
namespace {
std::optional<std::mt19937_64>& seeded() {
    static std::optional<std::mt19937_64> gen;
    return gen;
}
std::function<Bytes()>& installed() {
    static std::function<Bytes()> source;
    return source;
}
}  // namespace

Bytes random() {
    // fromBuiltInSource does not consult installed(), so an installed source can call it without
    // recursing.
    return installed() ? installed()() : fromBuiltInSource();
}

void setSource(std::function<Bytes()> source) {
    installed() = std::move(source);
}

Bytes fromBuiltInSource() {
    Bytes bytes{};
    if (auto& gen = seeded()) {
        for (size_t i = 0; i < bytes.size(); i += 8) {
            const uint64_t v = (*gen)();
            // Shifts take the low byte first, so a seed gives the same bytes whatever the
            // machine's byte order.
            for (size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
        }
        // For example, 0xab becomes 0x4b.
        bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
        bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
        return bytes;
    }
    uuid_t id;
    uuid_generate_random(id);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = id[i];
    return bytes;
}

void seedDeterministic(uint64_t seed) {
    seeded().emplace(seed ^ 0x9E3779B97F4A7C15ull);
}

void useSystemSource() {
    seeded().reset();
}

}  // namespace engine::uuid
