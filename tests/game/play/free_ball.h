/*
 * Builds a small scene around a Player_Ball and drives it by hand, one sixtieth of a second per
 * frame. SetUp registers the types and services first, then creates the nodes, wires them into the
 * ball and starts it. Tests then call press before dragFrame, because a drag moves a pointer that
 * is already down. Both helpers share the stored pointer position and run a frame, so the input is
 * consumed before they return. Static game state outlives a test, so it is set before the scene is
 * built and put back after the scene is gone.
 */
#pragma once
// A ball floating without gravity in an empty world, with its camera rig and follow model, so that
// the steering and camera numbers are seen without floor friction.
#include "engine/physics/primitive_colliders.h"
#include "engine/render/scene/camera.h"
#include "game/core/AudionSoundMgr.h"
#include "tests/engine/audio/test_wav.h"
#include "tests/game/play/sky_course.h"

namespace skytest {

using namespace game;
using engine::Vec3;

class FreeBall : public ::testing::Test {
protected:
    void SetUp() override {
        skytest::registerTypes();
        PlayerPrefsMgr::Reset();
        Common::isGame = true;
        GameRoot_Taye::NowGameName = GameName::Altrix;
        testwav::writeWav(assets.dir() / "Audio" / "ballcollision.wav");
        scene = std::make_unique<engine::Scene>();
        scene->resources().addRoot(assets.dir());
        scene->addService<engine::StoredSettings>(assets.dir() / "settings.db");
        input = &scene->addService<engine::Input>();
        scene->addService<engine::PhysicsWorld>();
        engine::addAnimationServices(*scene);
        scene->addService<engine::Audio>(engine::AudioBackendKind::Recording);

        rig = &scene->createNode("CameraRoot");
        engine::Node& cam = scene->createNode("Camera", rig);
        cam.addComponent<engine::render::Camera>().fieldOfView = 90;
        follow = &scene->createNode("Ball");
        engine::Node& intact = scene->createNode("Intact", follow);
        // Shares its name with the follow node two levels up, which is why it is later taken as a
        // child of Intact and not looked up by name.
        scene->createNode("Ball", &intact);

        ballNode = &scene->createNode("Ball_Rg");
        ballNode->setTag("PlayerBall");
        ballNode->setPosition({0, 10, 0});
        body = &ballNode->addComponent<engine::Rigidbody>();
        body->setMass(200);
        body->setUseGravity(false);
        ballNode->addComponent<engine::SphereCollider>().setRadius(0.55f);
        ball = &ballNode->addComponent<Player_Ball>();
        ball->_cameraRoot = engine::NodeRef(rig);
        ball->_followBall = engine::NodeRef(follow);
        ball->_followBall_Son = engine::NodeRef(intact.child(0));
        // Comes after the three node references, which are assigned by hand here.
        ball->StartInfo();
        frame();
    }
    void TearDown() override {
        scene.reset();
        PlayerPrefsMgr::Reset();
        Common::isGame = false;
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) scene->frame(1.0f / 60);
    }
    // Runs frames until the next physics step has run.
    void untilStep() {
        // Runs at least one frame. A frame lasts about 0.0167 s, so with steps of 0.02 s some
        // frames carry no step and a fixed frame count would not do.
        const int64_t before = scene->time().physicsStepCount;
        while (scene->time().physicsStepCount == before) frame();
    }
    // Moves the held pointer by `delta` screen pixels this frame: a drag of the first touch.
    void dragFrame(engine::Vec2 delta) {
        // Adds up across calls: from {540, 900}, a drag of {0, 150} leaves the pointer at {540,
        // 1050}, and the next drag starts there.
        pointer += delta;
        input->move(pointer);
        frame();
    }
    void press() {
        input->press(pointer);
        frame();
    }
    float fov() const { return scene->find("Camera")->getComponent<engine::render::Camera>()->fieldOfView; }

    skytest::TempAssets assets;
    std::unique_ptr<engine::Scene> scene;
    engine::Input* input = nullptr;
    engine::Node* rig = nullptr;
    engine::Node* follow = nullptr;
    engine::Node* ballNode = nullptr;
    engine::Rigidbody* body = nullptr;
    Player_Ball* ball = nullptr;
    engine::Vec2 pointer{540, 900};
};

}  // namespace skytest
