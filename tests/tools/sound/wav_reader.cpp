/*
 * Reads a WAV file whole, checks its RIFF header and then walks its chunks in file order. The
 * format chunk has to come before the data chunk, since its fields decide whether and how the
 * samples are decoded; reading ends at the first data chunk. The first inconsistency stops the
 * reader with a message in `error`. Success leaves `error` untouched, so callers pass in an empty
 * string.
 */
#include "wav_reader.h"

#include <fstream>
#include <iterator>

namespace sound_test {
namespace {

// Builds a little-endian number from its highest byte down: 44 AC becomes 0xAC44, or 44100. The
// caller must have checked that the bytes are there.
uint32_t le(const std::vector<unsigned char>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

bool tagAt(const std::vector<unsigned char>& bytes, size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::equal(tag, tag + 4, bytes.begin() + static_cast<long>(at));
}

}  // namespace

// Takes every `channels`-th sample starting at `index`, which must be below `channels`. Dividing
// by 32768 maps the lowest sample to exactly -1 and the highest to just under 1.
std::vector<double> WavFile::channel(int index) const {
    std::vector<double> values;
    values.reserve(frames());
    for (size_t frame = 0; frame < frames(); ++frame)
        values.push_back(samples[frame * channels + index] / 32768.0);
    return values;
}

WavFile readWav(const std::filesystem::path& path, std::string& error) {
    WavFile wav;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "missing";
        return wav;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        error = "no RIFF/WAVE header";
        return wav;
    }
    // The RIFF size leaves out its own field and the tag before it, 8 bytes together: a 48-byte
    // file stores 40.
    if (le(bytes, 4, 4) + 8 != bytes.size()) {
        error = "RIFF size does not match the file size";
        return wav;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = le(bytes, at + 4, 4);
        const size_t body = at + 8;
        // Checked before the body is touched, so the reads below stay inside the buffer.
        if (body + size > bytes.size()) {
            error = "chunk runs past the end of the file";
            return wav;
        }
        if (tagAt(bytes, at, "fmt ")) {
            // The fields read below take up the first 16 bytes of the body.
            if (size < 16) {
                error = "short fmt chunk";
                return wav;
            }
            wav.format = static_cast<int>(le(bytes, body, 2));
            wav.channels = static_cast<int>(le(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(le(bytes, body + 4, 4));
            const uint32_t byteRate = le(bytes, body + 8, 4);
            const uint32_t blockAlign = le(bytes, body + 12, 2);
            wav.bitsPerSample = static_cast<int>(le(bytes, body + 14, 2));
            // For 16-bit mono at 44100 Hz the block is 2 bytes and the byte rate 88200. Requiring
            // at least one channel also keeps the divisor in the data check above zero.
            if (wav.channels < 1 ||
                blockAlign != static_cast<uint32_t>(wav.channels * wav.bitsPerSample / 8) ||
                byteRate != blockAlign * static_cast<uint32_t>(wav.sampleRate)) {
                error = "inconsistent fmt chunk";
                return wav;
            }
            haveFormat = true;
        } else if (tagAt(bytes, at, "data")) {
            // Format 1 is plain PCM. A data chunk that precedes the format chunk is refused here
            // too.
            if (!haveFormat || wav.format != 1 || wav.bitsPerSample != 16) {
                error = "data is not 16-bit PCM";
                return wav;
            }
            if (size % (2 * wav.channels) != 0) {
                error = "data ends inside a frame";
                return wav;
            }
            // Two bytes a sample; the cast restores the sign, so FF FF becomes -1.
            for (size_t i = 0; i < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(le(bytes, body + i, 2)));
            return wav;
        }
        // Chunks start at even offsets and the padding byte is not counted in the size: a body of
        // 5 bytes is followed by one more to skip.
        at = body + size + (size & 1);
    }
    error = "no data chunk";
    return wav;
}

}  // namespace sound_test
