/*
 * Builds a disposable game world for one test and tears it down again. The constructor writes
 * small sounds and templates into a temp folder, makes that folder a resource root, then adds
 * animation, physics, audio and settings services to a fresh scene. A test places its props,
 * teleports the ball and moves the clock on with runTo. What was heard can be read in two ways:
 * slots still sounding now, or Play calls recorded so far.
 */
#include "tests/game/props/prop_scene.h"

#include <unistd.h>

#include <fstream>

#include "engine/anim/animation.h"
#include "engine/anim/register.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/scene/register.h"
#include "engine/scene/registry.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/props/Register.h"
#include "game/ui/RegisterUi.h"
#include "tests/engine/audio/test_wav.h"

namespace game::test {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::filesystem::path caseDir(const std::string& caseName) {
    // The process id keeps test processes running side by side out of each other's folders. Within
    // one process the case name must differ, because a repeated name wipes the folder just below.
    auto dir = std::filesystem::temp_directory_path() /
               ("altrix-props-" + std::to_string(::getpid()) + "-" + caseName);
    std::filesystem::remove_all(dir);
    return dir;
}

bool registerOnce() {
    using namespace engine;
    auto& registry = ComponentRegistry::shared();
    registerPhysicsComponents(registry);
    registerAnimationComponents(registry);
    registerRenderComponents(registry);
    registerUiPanels(registry);
    registerPropComponents(registry);
    return true;
}

}  // namespace

PropScene::PropScene(const std::string& caseName)
    : dir(caseDir(caseName)), owned(std::make_unique<engine::Scene>()), scene(*owned) {
    // The component registry is shared by the whole process while a scene is built per test, so a
    // function-local static limits registration to the first construction.
    static const bool registered = registerOnce();
    (void)registered;
    const auto assets = dir / "assets";
    for (const char* clip : {"cz", "Dao", "Citie", "Dianji", "yyj", "TongClip", "eatCoin", "eatKey",
                             "spawnPoint", "obstacle", "SpringClip", "Elasticforce", "FengClip"}) {
        testwav::Options half;
        // Half a second is long enough for a strike at 3.0 s to be still sounding at 3.3 s, and
        // short enough that a clip heard 1.5 s after its start must be looping.
        half.seconds = 0.5;
        testwav::writeWav(assets / "Audio" / (std::string(clip) + ".wav"), half);
    }
    write(assets / "GameObj/Game_UIPanel.json", R"({"TipsUIPanel": "UI/TipsUIPanel"})");
    write(assets / "GameObj/Game_BallSkin.json",
          R"({"Ball_Skin": ["Skins/Sky0"], "Ball_Skin_water": ["Skins/Water0"]})");
    write(assets / "UI/TipsUIPanel.json",
          R"({"name": "TipsUIPanel", "children": [{"name": "TipsImg"}, {"name": "Nogold"}]})");
    write(
        assets / "Skins/Water0.json",
        R"({"name": "Water0", "rotation": [0, 30, 0], "children": [{"name": "Ball"}, {"name": "_bodyRoot"}]})");

    PlayerPrefsMgr::Reset();
    scene.resources().addRoot(assets);
    engine::addAnimationServices(scene);
    scene.addService<engine::PhysicsWorld>();
    audio = dynamic_cast<engine::RecordingAudioBackend*>(
        &scene.addService<engine::Audio>(engine::AudioBackendKind::Recording).backend());
    settings = &scene.addService<engine::StoredSettings>(dir / "settings.db");
    scene.createNode("UIPanel");
}

PropScene::~PropScene() {
    // Members would be destroyed only after this body ends, so the scene is released by hand: its
    // settings store must be gone before the folder holding settings.db is deleted.
    owned.reset();
    PlayerPrefsMgr::Reset();
    std::filesystem::remove_all(dir);
}

// Runs no frame when the clock is already at the target, so a test must pass rising times.
// Counting from zero, runTo(1.0) ends once the clock reads 0.9975 or more, which is after 200
// frames.
void PropScene::runTo(double seconds) {
    // Half a frame of slack keeps float sums from adding a frame.
    while (scene.time().time < seconds - 0.0025) scene.frame(0.005f);
}

engine::Node& PropScene::ball() {
    if (ball_) return *ball_;
    engine::Node& node = scene.createNode("Ball_Rg");
    node.setTag("PlayerBall");
    node.setPosition({0, 500, 0});
    node.addComponent<engine::SphereCollider>().setRadius(0.5f);
    // Without gravity the ball stays where putBall leaves it; a test that wants it to rest on a
    // floor turns gravity on.
    node.addComponent<engine::Rigidbody>().setUseGravity(false);
    ball_ = &node;
    return node;
}

void PropScene::putBall(Vec3 position) {
    engine::Node& node = ball();
    node.setPosition(position);
    // Clears the motion gained at the last place. A test that throws the ball must therefore set
    // its velocity after this call.
    node.getComponent<engine::Rigidbody>()->setVelocity({0, 0, 0});
}

void PropScene::addTriggerBox(engine::Node& node, Vec3 size) {
    auto& zone = node.addComponent<engine::BoxCollider>();
    zone.setSize(size);
    zone.setIsTrigger(true);
}

int PropScene::slotsPlaying(const std::string& clip) const {
    int count = 0;
    for (const auto& slot : AudionSoundMgr::Instance().sounds) {
        const auto& channel = audio->channel(slot->channel());
        // A channel may hold no clip, so the pointer is tested before the name is read.
        if (channel.playing && channel.clip && channel.clip->name == clip) ++count;
    }
    return count;
}

// Counts from the backend's recorded calls, so a clip that has already finished still counts,
// unlike in slotsPlaying.
int PropScene::plays(const std::string& clip) const {
    int count = 0;
    for (const auto& call : audio->calls())
        if (call.kind == engine::AudioCall::Kind::Play && call.clip == clip) ++count;
    return count;
}

float angleBetween(engine::Quat a, engine::Quat b) {
    // A quaternion and its negative are the same orientation, hence the absolute value. The cap at
    // 1 stops rounding from pushing acos outside its domain and giving NaN. A dot of 0.7071 gives
    // 45 degrees, doubled to 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace game::test
