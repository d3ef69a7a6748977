#include "engine/app/runtime.h"

#include "engine/app/headless.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/input/input.h"
#include "engine/input/script.h"

namespace engine {

Runtime::Runtime(const RunOptions& options) : options_(options), scene_(std::make_unique<Scene>()) {}

Runtime::~Runtime() {
    scene_->shutdown();
    log::removeSink(logSink_);
    trace::close();
    trace::setClock({});
    clock::setSource({});
}

std::unique_ptr<Runtime> Runtime::create(const RunOptions& options, std::string& error) {
    std::unique_ptr<Runtime> rt(new Runtime(options));
    Scene& scene = *rt->scene_;

    if (!options.trace.empty() && !trace::open(options.trace)) {
        error = "cannot write the trace file " + options.trace;
        return nullptr;
    }
    trace::setClock([&scene] { return trace::Stamp{scene.time().frameCount, scene.time().unscaledTime}; });
    rt->logSink_ = log::addSink([](LogLevel level, std::string_view text) {
        trace::record("log", {{"level", level == LogLevel::Error ? "error" : "info"}, {"text", text}});
    });

    Random::shared().seed(options.seed);
    if (options.headless) {
        const int64_t epoch = options.epochMs.value_or(clock::realNowMs());
        clock::setSource([&scene, epoch] { return epoch + static_cast<int64_t>(scene.time().unscaledTime * 1000.0); });
    }

    auto& input = scene.addService<Input>();
    if (!options.input.empty()) {
        auto script = InputScript::load(options.input, error);
        if (!script) return nullptr;
        input.addSource(script);
    }
    return rt;
}

int Runtime::run(const std::function<bool()>& until) {
    HeadlessLimits limits{options_.frames, options_.seconds, until};
    runHeadless(*scene_, static_cast<float>(options_.dt), limits);
    return 0;
}

}  // namespace engine
