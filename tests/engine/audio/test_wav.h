#pragma once
// Writes small 16-bit PCM WAV files for the audio tests: a quiet sine tone, optionally with an
// extra chunk before the samples or a data size that claims more than the file holds.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testwav {

struct Options {
    double seconds = 0.25;
    int sampleRate = 22050;
    int channels = 1;
    std::string extraChunk;         // written as a "LIST" chunk before "data" (odd sizes get a pad byte)
    uint32_t claimedDataBytes = 0;  // when set, the data chunk's size field
};

inline void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
inline void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

inline std::string wavBytes(const Options& o) {
    const auto frames = static_cast<uint32_t>(o.seconds * o.sampleRate);
    const uint32_t dataBytes = frames * static_cast<uint32_t>(o.channels) * 2;
    std::string samples;
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < o.channels; ++c)
            put16(samples, static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.06))));
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, 16);
    put16(body, 1);
    put16(body, static_cast<uint16_t>(o.channels));
    put32(body, static_cast<uint32_t>(o.sampleRate));
    put32(body, static_cast<uint32_t>(o.sampleRate * o.channels * 2));
    put16(body, static_cast<uint16_t>(o.channels * 2));
    put16(body, 16);
    if (!o.extraChunk.empty()) {
        body += "LIST";
        put32(body, static_cast<uint32_t>(o.extraChunk.size()));
        body += o.extraChunk;
        if (o.extraChunk.size() % 2) body += '\0';
    }
    body += "data";
    put32(body, o.claimedDataBytes ? o.claimedDataBytes : dataBytes);
    body += samples;
    std::string file = "RIFF";
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void writeWav(const std::filesystem::path& path, const Options& o = {}) {
    writeFile(path, wavBytes(o));
}

}  // namespace testwav
