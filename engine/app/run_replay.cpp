/*
 * Turns a recording back into a run and finds the first place where the new run departs from it.
 * replayOptions() comes first: it rebuilds the run's options and fills a data folder with the
 * recorded settings before a scene exists. RunReplay then puts callbacks in place of the outside
 * sources, and these look up the recorded frame by the scene's current frame count. run() drives
 * the frames while check() and endOfFrame() compare the trace. The lookups share one cursor that
 * moves forward, so frames have to be asked for in rising order.
 */
#include "engine/app/run_replay.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/base/uuid.h"
#include "engine/net/http_service.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings_store.h"

namespace engine {
namespace {

// Two lowercase hex digits make one byte, the high one first, with no separators between them:
// "a7" gives 10 * 16 + 7 = 167.
uuid::Bytes bytesOf(const std::string& hex) {
    uuid::Bytes bytes{};
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]));
    return bytes;
}

}  // namespace

std::optional<RunOptions> replayOptions(const RunOptions& given, const Recording& recording,
                                        std::filesystem::path& createdFolder, std::string& error) {
    if (!given.input.empty() || !given.record.empty()) {
        error = "a replay plays its recorded input: --input and --record cannot be given with --replay";
        return std::nullopt;
    }
    RunOptions options = given;
    const RecordingHeader& h = recording.header;
    options.headless = true;
    options.seed = h.seed;
    options.epochMs = h.epochMs;
    options.platform = h.platform;
    options.dt = h.dt;
    options.frames = recording.frameCount;
    options.seconds.reset();
    options.sets = h.sets;
    std::filesystem::path folder = given.dataDir;
    std::error_code ec;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "altrix-replay-XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a data folder for the replay";
            return std::nullopt;
        }
        // Set as soon as the folder exists, so the caller can remove it even when a later step
        // here fails. It stays untouched for a given data folder, which is not the replay's to
        // delete.
        folder = createdFolder = pattern;
    } else if (std::filesystem::exists(folder / "settings.db", ec)) {
        error = "a replay starts from its recorded settings: the data folder " + folder.string() +
                " already holds stored settings";
        return std::nullopt;
    }
    options.dataDir = folder.string();
    if (h.config) {
        options.config = (folder / "replayed-config.json").string();
        std::ofstream out(options.config, std::ios::binary | std::ios::trunc);
        if (!(out << *h.config)) {
            error = "cannot write the recorded configuration to " + options.config;
            return std::nullopt;
        }
    } else {
        // Without a recorded configuration, one given for the replay is dropped, as it could
        // change the run.
        options.config.clear();
    }
    // Filled before the runtime opens the same database. The recorded --set values are not written
    // here: Runtime::create applies them once the replay is installed, so their trace records are
    // compared too.
    SettingsStore store(folder / "settings.db");
    for (const RecordedSetting& s : h.settings)
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>)
                    store.setInt(s.key, v);
                else if constexpr (std::is_same_v<T, float>)
                    store.setFloat(s.key, v);
                else
                    store.setString(s.key, v);
            },
            s.value);
    store.commit();
    return options;
}

// recording_ is declared before lastClock_, so the epoch is read from the member already filled,
// not from the moved-from parameter.
RunReplay::RunReplay(Scene& scene, Recording recording)
    : scene_(scene), recording_(std::move(recording)), lastClock_(recording_.header.epochMs) {}

RunReplay::~RunReplay() {
    uninstall();
}

// Null is a normal answer: a frame may have no entry. With entries for frames 0, 3 and 7, asking
// for 5 moves the cursor to 7 and gives null, and asking for 7 then finds it.
const RecordedFrame* RunReplay::recorded(int64_t frame) {
    // Frames are asked for in order, so the cursor only moves forward.
    while (cursor_ < recording_.frames.size() && recording_.frames[cursor_].frame < frame) ++cursor_;
    if (cursor_ < recording_.frames.size() && recording_.frames[cursor_].frame == frame)
        return &recording_.frames[cursor_];
    return nullptr;
}

void RunReplay::install() {
    installed_ = true;
    // A headless recording keeps the clock that Runtime::create derives from the epoch and the
    // scene time.
    if (recording_.header.windowed)
        clock::setSource([this] {
            // A frame without a recorded clock value repeats the last one, at first the epoch.
            if (const RecordedFrame* f = recorded(scene_.time().frameCount); f && f->clockMs)
                lastClock_ = *f->clockMs;
            return lastClock_;
        });
    uuid::setSource([this] {
        const int64_t frame = scene_.time().frameCount;
        // The count restarts with each new frame, so the n-th UUID asked for in a frame is the
        // n-th recorded there.
        if (frame != uuidFrame_) uuidFrame_ = frame, uuidsTaken_ = 0;
        const RecordedFrame* f = recorded(frame);
        if (f && uuidsTaken_ < f->uuids.size()) return bytesOf(f->uuids[uuidsTaken_++]);
        return uuid::fromBuiltInSource();  // the run has already left the recording
    });
    if (auto* http = scene_.service<Http>())
        http->client().replayFrom([this] {
            std::vector<std::pair<uint64_t, HttpResponse>> due;
            const int64_t frame = scene_.time().frameCount;
            // A frame's replies are handed out once; asking again in the same frame gives an empty
            // list.
            if (frame == repliesServed_) return due;
            repliesServed_ = frame;
            if (const RecordedFrame* f = recorded(frame))
                for (const RecordedReply& r : f->replies) due.emplace_back(r.request, r.response);
            return due;
        });
    trace::setObserver([this](const trace::Stamp& stamp, std::string_view kind, std::string_view line) {
        check(stamp.frame, kind, line);
    });
}

void RunReplay::uninstall() {
    if (!installed_) return;
    installed_ = false;
    if (recording_.header.windowed) clock::setSource({});
    uuid::setSource({});
    trace::setObserver({});
}

void RunReplay::feed(Input& input, const Scene& scene) {
    if (const RecordedFrame* f = recorded(scene.time().frameCount))
        for (const InputEvent& e : f->events) input.feed(e);
}

void RunReplay::check(int64_t frame, std::string_view kind, std::string_view line) {
    if (frame >= recording_.frameCount) return;
    if (frame != checkedFrame_) checkedFrame_ = frame, checkedRecords_ = 0;
    const size_t place = checkedRecords_++;
    ++recordsChecked_;
    // After the first difference records are still counted but no longer compared, since later
    // ones often differ just because of it.
    if (difference_) return;
    const RecordedFrame* f = recorded(frame);
    const bool recordedHere = f && place < f->trace.size();
    if (recordedHere && f->trace[place].kind == kind && f->trace[place].hash == traceHash(line)) return;
    // If the recording has 3 records for a frame, a fourth one made here has place 3 and is
    // reported as record 4 with no expected kind.
    difference_ = Difference{frame, place + 1, recordedHere ? f->trace[place].kind : "", std::string(line)};
}

// Catches records that are missing at the end of a frame, which check() cannot see because it runs
// when a record is made. With 5 recorded and 3 made, record 4 is the difference. A checkedFrame_
// other than this frame means it made none.
void RunReplay::endOfFrame(int64_t frame) {
    if (difference_) return;
    const RecordedFrame* f = recorded(frame);
    const size_t made = frame == checkedFrame_ ? checkedRecords_ : 0;
    if (f && made < f->trace.size()) difference_ = Difference{frame, made + 1, f->trace[made].kind, ""};
}

int RunReplay::run() {
    Input* input = scene_.service<Input>();
    // Kept across frames: a recorded delta stays in force until another frame brings a new one.
    float dt = static_cast<float>(recording_.header.dt);
    for (int64_t frame = scene_.time().frameCount; frame < recording_.frameCount; ++frame) {
        if (const RecordedFrame* f = recorded(frame)) {
            if (f->screen && input) input->setScreenSize(*f->screen);
            for (bool paused : f->pauses) scene_.applicationPause(paused);
            if (f->dt) dt = *f->dt;
        }
        scene_.frame(dt);
        endOfFrame(frame);
    }
    // Done before the result is logged, because the runtime turns log lines into trace records and
    // the observer would compare this one as well.
    uninstall();
    if (!difference_) {
        log::info("the replay matches its recording: " + std::to_string(recording_.frameCount) + " frames, " +
                  std::to_string(recordsChecked_) + " trace records");
        return 0;
    }
    const Difference& d = *difference_;
    std::string what = "the replay differs from its recording at frame " + std::to_string(d.frame) +
                       ", record " + std::to_string(d.record) + " of that frame: ";
    if (d.expected.empty())
        what += "the recording has no record there, the replay made " + d.got;
    else if (d.got.empty())
        what += "the recording has a \"" + d.expected + "\" record there, the replay made none";
    else
        what += "the recording has a \"" + d.expected + "\" record there, the replay made " + d.got;
    log::error(what);
    return 1;
}

}  // namespace engine
