#include "engine/app/runtime.h"

#include <charconv>
#include <cstdlib>

#include "engine/anim/animation.h"
#include "engine/anim/register.h"
#include "engine/app/headless.h"
#include "engine/app/screenshot.h"
#include "engine/app/windowed.h"
#include "engine/audio/audio.h"
#include "engine/audio/register.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/base/uuid.h"
#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/net/http_service.h"
#include "engine/physics/physics_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/render/scene/register.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/registry.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

std::filesystem::path dataFolderOf(const RunOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "altrix";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/altrix";
    return "altrix-data";
}

// `--set KEY=VALUE`: an integer when the whole value is one, else a float, else the text.
void applyAssignment(SettingsStore& store, const SettingAssignment& a) {
    const char* begin = a.text.data();
    const char* end = begin + a.text.size();
    int i = 0;
    if (auto r = std::from_chars(begin, end, i); r.ec == std::errc{} && r.ptr == end)
        return store.setInt(a.key, i);
    float f = 0;
    if (auto r = std::from_chars(begin, end, f); r.ec == std::errc{} && r.ptr == end)
        return store.setFloat(a.key, f);
    store.setString(a.key, a.text);
}

}  // namespace

void registerEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::shared();
    registerPhysicsComponents(registry);
    ui::registerUiComponents(registry);
    registerAudioComponents(registry);
    registerAnimationComponents(registry);
    registerRenderComponents(registry);
}

Runtime::Runtime(const RunOptions& options) : options_(options), scene_(std::make_unique<Scene>()) {}

Runtime::~Runtime() {
    scene_->shutdown();
    log::removeSink(logSink_);
    trace::close();
    trace::setClock({});
    clock::setSource({});
    uuid::useSystemSource();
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

    registerEngineComponents();
    Random::shared().seed(options.seed);
    if (options.headless) {
        const int64_t epoch = options.epochMs.value_or(clock::realNowMs());
        clock::setSource(
            [&scene, epoch] { return epoch + static_cast<int64_t>(scene.time().unscaledTime * 1000.0); });
        uuid::seedDeterministic(options.seed);
    }

    // Systems in frame order: input first, HTTP completions before the per-frame hooks,
    // routines and tweens (the physics-step tweens before the physics step), stored settings
    // committed after deferred destruction.
    auto& input = scene.addService<Input>();
    if (!options.input.empty()) {
        auto script = InputScript::load(options.input, error);
        if (!script) return nullptr;
        script->setClickResolver([&scene](const std::string& path) { return ui::clickPoint(scene, path); });
        input.addSource(script);
    }
    scene.addService<ui::UiSystem>(scene);
    scene.addService<Http>();
    addAnimationServices(scene);
    scene.addService<render::RenderSystem>(scene);
    scene.addService<PhysicsWorld>();
    scene.addService<Audio>(options.headless ? AudioBackendKind::Recording : AudioBackendKind::Device);
    auto& settings = scene.addService<StoredSettings>(rt->dataFolder() / "settings.db");
    for (const auto& text : options.sets) applyAssignment(settings.store(), *parseAssignment(text));
    settings.store().commit();
    return rt;
}

std::filesystem::path Runtime::dataFolder() const {
    return dataFolderOf(options_);
}

int Runtime::run(const std::function<bool()>& until) {
    if (!options_.headless) return runWindowed(*scene_, options_, until);
    if (!options_.screenshot.empty()) return runHeadlessScreenshot(*scene_, options_, until);
    HeadlessLimits limits{options_.frames, options_.seconds, until};
    runHeadless(*scene_, static_cast<float>(options_.dt), limits);
    return 0;
}

}  // namespace engine
