#pragma once
// Downloading one page image of the privacy agreement: the reply is capped in size and time, its
// header is checked before any pixel is decoded, and decoding runs on the worker pool, so neither
// a slow server nor a large or hostile reply can hold a frame or exhaust memory.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/anim/routine.h"
#include "engine/base/bitmap.h"
#include "engine/net/http_client.h"

struct KxPrivacyImage {
    std::shared_ptr<const engine::Bitmap> texture;  // null when the download failed
    std::string error;                              // why it failed
};

class KxPrivacyImages {
public:
    static constexpr std::size_t MaxBytes = 4 * 1024 * 1024;
    static constexpr int MaxSide = 4096;
    // The run's limits on one download; tests shorten them.
    static engine::HttpTimeouts timeouts;

    // Downloads and decodes the image at url into `result` (which must outlive the routine).
    static engine::Routine Download(std::string url, KxPrivacyImage& result);

    static void reset();
};
