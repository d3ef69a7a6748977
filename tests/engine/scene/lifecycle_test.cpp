#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Writes every hook it receives into a shared journal.
struct Recorder : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    void note(const std::string& what) { journal->push_back(id + ":" + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onPhysicsStep() override { note("physics"); }
    void onDestroy() override { note("destroy"); }
};

struct RecorderWithJournal : Recorder {
    explicit RecorderWithJournal(std::vector<std::string>& j, std::string name) {
        journal = &j;
        id = std::move(name);
    }
};

}  // namespace

TEST(Lifecycle, CreationAndEnableRunAtOnceStartBeforeFirstUpdate) {
    std::vector<std::string> j;  // outlives the scene, whose shutdown still reports
    Scene scene;
    Node& n = scene.createNode("a");
    n.addComponent<RecorderWithJournal>(j, "a");
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable"}));
    j.clear();
    scene.frame(0.001f);  // far shorter than one physics step
    EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
}

TEST(Lifecycle, StartRunsBeforeTheFirstPhysicsStep) {
    std::vector<std::string> j;  // outlives the scene, whose shutdown still reports
    Scene scene;
    scene.createNode("a").addComponent<RecorderWithJournal>(j, "a");
    j.clear();
    scene.frame(0.02f);
    EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:physics", "a:update", "a:late"}));
}

TEST(Lifecycle, InactiveNodeDefersCreationUntilActivated) {
    std::vector<std::string> j;  // outlives the scene, whose shutdown still reports
    Scene scene;
    Node& n = scene.createNode("a");
    n.setActive(false);
    n.addComponent<RecorderWithJournal>(j, "a");
    scene.frame(0.001f);
    EXPECT_TRUE(j.empty());
    n.setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable"}));
    j.clear();
    n.setActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"a:disable"}));
    scene.frame(0.001f);
    EXPECT_EQ(j, (std::vector<std::string>{"a:disable"}));  // no updates while inactive
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> j;  // outlives the scene, whose shutdown still reports
    Scene scene;
    Node& parent = scene.createNode("parent");
    Node& child = parent.addChild("child");
    child.addComponent<RecorderWithJournal>(j, "child");
    NodeRef parentRef(parent), childRef(child);
    scene.frame(0.001f);
    j.clear();

    parent.destroy();
    EXPECT_EQ(scene.find("child"), &child) << "still found until the end of the frame";
    EXPECT_TRUE(childRef);
    scene.frame(0.001f);
    EXPECT_EQ(j, (std::vector<std::string>{"child:update", "child:late", "child:disable", "child:destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_EQ(scene.find("child"), nullptr);
}

TEST(Lifecycle, ComponentHandleReadsEmptyAfterDestruction) {
    std::vector<std::string> j;  // outlives the scene, whose shutdown still reports
    Scene scene;
    Node& n = scene.createNode("a");
    Ref<RecorderWithJournal> ref(n.addComponent<RecorderWithJournal>(j, "a"));
    ref->destroy();
    EXPECT_TRUE(ref);
    scene.frame(0.001f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(n.getComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    std::vector<std::string> j;  // outlives the scene, whose shutdown still reports
    Scene scene;
    Node& n = scene.createNode("a");
    auto& r = n.addComponent<RecorderWithJournal>(j, "a");
    r.setEnabled(false);
    j.clear();
    scene.frame(0.001f);
    EXPECT_TRUE(j.empty());
    r.setEnabled(true);
    scene.frame(0.001f);
    EXPECT_EQ(j, (std::vector<std::string>{"a:enable", "a:start", "a:update", "a:late"}));
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* j;
        bool done = false;
        explicit Spawner(std::vector<std::string>& journal) : j(&journal) {}
        void onUpdate() override {
            if (done) return;
            done = true;
            node().scene().createNode("b").addComponent<RecorderWithJournal>(*j, "b");
        }
    };
    std::vector<std::string> j;  // outlives the scene, whose shutdown still reports
    Scene scene;
    scene.createNode("a").addComponent<Spawner>(j);
    scene.frame(0.001f);
    // b was created during the update pass: it has not started, so it neither updates nor
    // receives the late hook this frame.
    EXPECT_EQ(j, (std::vector<std::string>{"b:create", "b:enable"}));
    j.clear();
    scene.frame(0.001f);
    EXPECT_EQ(j, (std::vector<std::string>{"b:start", "b:update", "b:late"}));
}
