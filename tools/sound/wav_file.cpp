/*
 * Builds the whole WAV image in memory, then writes it to a sibling file and renames that to the
 * final name. The header states sizes ahead of the samples, so the data length is computed first.
 * Failures to write or rename come back as false.
 */
#include "tools/sound/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace tools::sound {
namespace {

class LittleEndian {
public:
    // The array type accepts just four-letter literals; the terminating zero is not written.
    void text(const char (&fourCharacters)[5]) {
        bytes_.insert(bytes_.end(), fourCharacters, fourCharacters + 4);
    }
    void u16(uint32_t value) { put(value, 2); }
    void u32(uint32_t value) { put(value, 4); }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    void put(uint32_t value, int count) {
        // Lowest byte first whatever the host's byte order: 0x1234 as u16 becomes 34 12.
        for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    std::vector<char> bytes_;
};

}  // namespace

bool writeWav(const std::filesystem::path& path, const Audio& audio) {
    const auto channels = static_cast<uint32_t>(audio.channels);
    const auto rate = static_cast<uint32_t>(audio.sampleRate);
    const auto dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    LittleEndian out;
    out.text("RIFF");
    // The 36 bytes are "WAVE" (4), the format chunk (24) and the data chunk's header (8).
    out.u32(36 + dataBytes);
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);
    out.u16(1);  // integer PCM
    out.u16(channels);
    out.u32(rate);
    out.u32(rate * channels * 2);
    out.u16(channels * 2);
    out.u16(16);
    out.text("data");
    out.u32(dataBytes);
    for (const float sample : audio.samples)
        out.u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f))));

    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(out.bytes().data(), static_cast<std::streamsize>(out.bytes().size()));
        // Flushing first makes a failed buffered write show in the stream state. The enclosing
        // block then closes the file before the rename.
        file.flush();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace tools::sound
