#include "engine/app/runtime.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/anim/animation.h"
#include "engine/anim/register.h"
#include "engine/app/bug_reports.h"
#include "engine/app/headless.h"
#include "engine/app/run_recorder.h"
#include "engine/app/run_replay.h"
#include "engine/app/screenshot.h"
#include "engine/app/windowed.h"
#include "engine/audio/audio.h"
#include "engine/audio/register.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/base/uuid.h"
#include "engine/base/worker_pool.h"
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

// The game runs on the main thread, but a few helper threads (a prefetched piece parsed off the
// main thread, an image decoded, the settings log folded back, libcurl's name lookups) would each
// get a malloc arena of their own; a piece's tree built in one arena and freed from the main thread
// left its pages with that arena, and over a long run the resident memory grew by about 200 kB a
// level while the heap in use stayed flat. One arena keeps it flat; the helpers are too few to
// contend for it.
// Blocks of 128 kB and more (decoded images, their upload copies, the GL driver's buffers) are
// mapped apart and given back when freed. glibc would otherwise raise that threshold to the size
// of the first such block freed and carve the later ones from the heap, where the holes they leave
// stay resident: some 5 MB of the windowed game's peak.
void configureHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// `--set KEY=VALUE`: an integer when the whole value is one, else a float, else the text. A
// number beyond a float's range is refused: stored as text, the float setting would silently
// read as its default.
void applyAssignment(SettingsStore& store, const SettingAssignment& a) {
    const char* begin = a.text.data();
    const char* end = begin + a.text.size();
    int i = 0;
    if (auto r = std::from_chars(begin, end, i); r.ec == std::errc{} && r.ptr == end)
        return store.setInt(a.key, i);
    float f = 0;
    if (auto r = std::from_chars(begin, end, f); r.ptr == end && r.ec == std::errc{})
        return store.setFloat(a.key, f);
    else if (r.ptr == end && r.ec == std::errc::result_out_of_range)
        return log::error("--set " + a.key + "=" + a.text + ": beyond the range of a float, not stored");
    store.setString(a.key, a.text);
}

std::optional<std::string> fileText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RecordingHeader headerOf(const RunOptions& options, int64_t epochMs, const SettingsStore& store) {
    RecordingHeader h{.seed = options.seed,
                      .epochMs = epochMs,
                      .platform = options.platform,
                      .dt = options.dt,
                      .windowed = !options.headless,
                      .config = options.config.empty() ? std::nullopt : fileText(options.config),
                      .sets = options.sets,
                      .settings = {}};
    for (const auto& [key, value] : store.values()) h.settings.push_back({key, value});
    return h;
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
    WorkerPool::shared().shutdown();
    replay_.reset();
    bugReports_.reset();
    log::removeSink(logSink_);
    trace::close();
    trace::setClock({});
    clock::setSource({});
    uuid::useSystemSource();
    std::error_code ec;
    if (!replayFolder_.empty()) std::filesystem::remove_all(replayFolder_, ec);
}

std::unique_ptr<Runtime> Runtime::create(const RunOptions& given, std::string& error) {
    configureHeap();
    // A replay runs with the recorded run's options in a data folder of its own.
    RunOptions options = given;
    std::optional<Recording> replayed;
    std::filesystem::path replayFolder;
    if (!given.replay.empty()) {
        replayed = Recording::load(given.replay, error);
        auto replayOpts = replayed ? replayOptions(given, *replayed, replayFolder, error) : std::nullopt;
        if (!replayOpts) {
            std::error_code ec;
            if (!replayFolder.empty()) std::filesystem::remove_all(replayFolder, ec);
            return nullptr;
        }
        options = *replayOpts;
    }
    std::unique_ptr<Runtime> rt(new Runtime(options));
    rt->replayFolder_ = replayFolder;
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
    const int64_t epoch = options.epochMs.value_or(clock::realNowMs());
    if (options.headless) {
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
    // Recording and replay start here, so both see the same records from the --set writes on.
    if (replayed) {
        rt->replay_ = std::make_shared<RunReplay>(scene, std::move(*replayed));
        input.addSource(rt->replay_);
        rt->replay_->install();
    } else if (!options.record.empty() || !options.headless) {
        std::filesystem::path file = options.record;
        if (!options.headless) {
            rt->bugReports_ = std::make_unique<BugReports>(rt->dataFolder());
            rt->bugReports_->startRun();
            if (file.empty()) file = rt->bugReports_->recordingFile();
        }
        auto& recorder = scene.addService<RunRecorder>(scene);
        if (recorder.start(file, headerOf(options, epoch, settings.store()), error)) {
            rt->recorder_ = &recorder;
            RunRecorder::installCrashEnd();
        } else if (!options.record.empty()) {
            return nullptr;
        } else {
            log::error(error + ": this run makes no bug reports");
            error.clear();
        }
    }
    for (const auto& text : options.sets) applyAssignment(settings.store(), *parseAssignment(text));
    settings.store().commit();
    return rt;
}

std::filesystem::path Runtime::dataFolder() const {
    return dataFolderOf(options_);
}

const nlohmann::ordered_json* Runtime::replayedSection(const std::string& name) const {
    if (!replay_) return nullptr;
    const auto& sections = replay_->recording().sections;
    return sections.contains(name) ? &sections[name] : nullptr;
}

int Runtime::run(const std::function<bool()>& until) {
    if (replay_) return replay_->run();
    if (!options_.headless)
        return runWindowed(*scene_, options_, until, [this] {
            if (bugReports_ && recorder_) bugReports_->report(*recorder_);
        });
    if (!options_.screenshot.empty()) return runHeadlessScreenshot(*scene_, options_, until);
    HeadlessLimits limits{options_.frames, options_.seconds, until};
    runHeadless(*scene_, static_cast<float>(options_.dt), limits);
    return 0;
}

}  // namespace engine
