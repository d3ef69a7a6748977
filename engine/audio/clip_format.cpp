/*
 * Reads sample rate, channel count and duration from WAV and Ogg Vorbis files without decoding any
 * samples. Both readers check the file's signature, then return a filled ClipFormat, or nullopt
 * with a reason in `error`. The WAV reader walks the chunks forward and divides the data size by
 * the byte rate; the Ogg reader takes the format from the first page and the length from the last
 * pages. Numbers are put together byte by byte, so the result does not depend on the host's byte
 * order.
 */
#include "engine/audio/clip_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {
namespace {

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const unsigned char* p) {
    return le16(p) | (static_cast<uint32_t>(le16(p + 2)) << 16);
}
uint64_t le64(const unsigned char* p) {
    return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}

bool read(std::ifstream& in, unsigned char* out, std::streamsize size) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), size));
}

// A range that runs past the end of the file comes back shorter, cut to the bytes actually read,
// so callers test the size before they index.
std::vector<unsigned char> readRange(std::ifstream& in, uint64_t offset, uint64_t size) {
    std::vector<unsigned char> bytes(size);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool tagIs(const unsigned char* p, std::string_view tag) {
    return std::memcmp(p, tag.data(), tag.size()) == 0;
}

}  // namespace

std::optional<ClipFormat> readWavFormat(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    unsigned char riff[12];
    if (!read(in, riff, 12) || !tagIs(riff, "RIFF") || !tagIs(riff + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<ClipFormat> format;
    uint32_t byteRate = 0;
    unsigned char header[8];
    while (read(in, header, 8)) {
        const uint32_t size = le32(header + 4);
        const uint64_t start = static_cast<uint64_t>(in.tellg());
        if (tagIs(header, "fmt ")) {
            unsigned char fmt[16];
            if (size < 16 || !read(in, fmt, 16)) {
                error = "short fmt chunk";
                return std::nullopt;
            }
            byteRate = le32(fmt + 8);
            format = ClipFormat{static_cast<int>(le32(fmt + 4)), le16(fmt + 2), 0};
            if (format->channels == 0 || format->sampleRate == 0 || byteRate == 0) {
                error = "fmt chunk without channels, rate or byte rate";
                return std::nullopt;
            }
        } else if (tagIs(header, "data")) {
            // Bytes become seconds through the byte rate in fmt, so samples that come before it
            // end the search.
            if (!format) break;
            // A file cut short still plays what it holds.
            const uint64_t bytes = std::min<uint64_t>(size, fileSize - start);
            format->duration = static_cast<double>(bytes) / byteRate;
            return format;
        }
        // Chunks are padded to an even length: after one of 5 bytes starting at 20, the next
        // header is at 26. Counting from start also skips fmt bytes beyond the 16 already read.
        in.seekg(static_cast<std::streamoff>(start + size + (size & 1)));
    }
    error = format ? "no data chunk" : "no fmt chunk before the samples";
    return std::nullopt;
}

std::optional<ClipFormat> readOggFormat(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    // The first page carries exactly the Vorbis identification packet.
    const auto head = readRange(in, 0, std::min<uint64_t>(fileSize, 4096));
    if (head.size() < 27 || !tagIs(head.data(), "OggS")) {
        error = "not an Ogg file";
        return std::nullopt;
    }
    // A page header is 27 bytes plus a segment table whose length is in byte 26, so with one
    // segment the packet starts at 28.
    const size_t packet = 27 + head[26];
    if (head.size() < packet + 16 || head[packet] != 1 || !tagIs(head.data() + packet + 1, "vorbis")) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    ClipFormat format{static_cast<int>(le32(head.data() + packet + 12)), head[packet + 11], 0};
    if (format.channels == 0 || format.sampleRate == 0) {
        error = "Vorbis header without channels or rate";
        return std::nullopt;
    }
    // The granule position of the last page that ends a packet is the stream's sample count.
    const uint64_t tailStart = fileSize > 65536 ? fileSize - 65536 : 0;
    // An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so a final page that ends the
    // file starts inside this tail.
    const auto tail = readRange(in, tailStart, fileSize - tailStart);
    // Runs backwards so that the last page wins. The first index tried is size - 14, which leaves
    // room for the granule in bytes 6 to 13.
    for (size_t i = tail.size() >= 14 ? tail.size() - 13 : 0; i-- > 0;) {
        if (!tagIs(tail.data() + i, "OggS")) continue;
        const uint64_t granule = le64(tail.data() + i + 6);
        // All bits set marks a page on which no packet ends; an earlier page has the count.
        if (granule == ~uint64_t{0}) continue;
        format.duration = static_cast<double>(granule) / format.sampleRate;
        return format;
    }
    error = "no Ogg page with a granule position";
    return std::nullopt;
}

}  // namespace engine
