/*
 * Fetches one image and turns it into a bitmap in stages, each of which can end the routine with
 * an error text instead of a texture. The reply's size and image header are checked first, then
 * the pixels are decoded on a worker thread while the routine polls once per frame. The result is
 * written on the routine's side, not by the worker.
 */
#include "sdk/core/KxPrivacyImages.h"

#include <stb_image.h>

#include <future>
#include <span>
#include <vector>

#include "engine/base/worker_pool.h"
#include "engine/net/http_service.h"
#include "engine/scene/scene.h"

namespace {

constexpr engine::HttpTimeouts kTimeouts{std::chrono::seconds(5), std::chrono::seconds(15)};

// The pixels of a reply already checked by its header, or why they could not be decoded.
KxPrivacyImage decodePixels(const std::string& bytes) {
    int width = 0, height = 0, channels = 0;
    // The final 4 forces RGBA whatever the file holds, which is why the copy below takes width *
    // height * 4 bytes.
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (rgba == nullptr) return {nullptr, std::string("图片无法解码: ") + stbi_failure_reason()};
    // Widened before multiplying; the largest accepted image, 4096 x 4096, takes 67108864 bytes.
    // The copy lets the decoder's buffer be freed right away.
    std::vector<std::uint8_t> pixels(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(rgba);
    return {std::make_shared<engine::Bitmap>(width, height, std::move(pixels)), {}};
}

// Why the reply cannot be an agreement page, or the empty text when its header says it can.
std::string headerProblem(const engine::HttpResponse& response) {
    if (!response.ok) return response.error.empty() ? "下载失败" : response.error;
    // Must precede the casts of the size to int, here and in decodePixels.
    if (response.body.size() > KxPrivacyImages::MaxBytes) {
        return "图片超过 " + std::to_string(KxPrivacyImages::MaxBytes) + " 字节";
    }
    int width = 0, height = 0, channels = 0;
    if (response.body.empty() ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(response.body.data()),
                               static_cast<int>(response.body.size()), &width, &height, &channels)) {
        return "回复不是图片";
    }
    // Bounds the memory that decoding will need, since a small file can declare huge sides. A side
    // of 4096 passes, 4097 is refused.
    if (width <= 0 || height <= 0 || width > KxPrivacyImages::MaxSide || height > KxPrivacyImages::MaxSide) {
        return "图片尺寸 " + std::to_string(width) + "x" + std::to_string(height) + " 超出范围";
    }
    return {};
}

}  // namespace

engine::HttpTimeouts KxPrivacyImages::timeouts = kTimeouts;

engine::Routine KxPrivacyImages::Download(std::string url, KxPrivacyImage& result) {
    engine::Scene* scene = engine::Scene::current();
    engine::Http* http = scene != nullptr ? scene->service<engine::Http>() : nullptr;
    if (http == nullptr) {
        result = {nullptr, "no HTTP service in this run"};
        co_return;
    }
    const std::shared_ptr<engine::HttpOperation> request = http->client().downloadImage(url, {}, timeouts);
    co_await request;
    const engine::HttpResponse& response = request->response();
    if (std::string problem = headerProblem(response); !problem.empty()) {
        result = {nullptr, std::move(problem)};
        co_return;
    }
    // The job captures its own copy of the bytes, so it does not depend on the request or this
    // routine's frame staying alive.
    std::future<KxPrivacyImage> decoding =
        engine::WorkerPool::shared().submit([bytes = response.body] { return decodePixels(bytes); });
    // A zero wait only asks whether the job is done, so the frame is not blocked.
    co_await engine::WaitUntil(
        [&decoding] { return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    result = decoding.get();
}

void KxPrivacyImages::reset() {
    timeouts = kTimeouts;
}
