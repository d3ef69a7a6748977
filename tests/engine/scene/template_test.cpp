/*
 * Writes JSON files to a temporary folder, loads them through a scene's resources, and checks the
 * nodes, component fields and log lines that result. The fixture registers a component with
 * several kinds of field, makes the folder a resource root and removes it afterwards. A file has
 * to be written before the load or prefetch that reads it. The later tests follow the asset cache:
 * what keeps an entry alive, when a release frees it, and which contents a prefetch uses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/scene/json_asset.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

using namespace engine;

namespace {

// Carries one field for each kind of value the tests read from JSON: numbers, flag, text, vector,
// node reference and lists.
struct Spinner : Component {
    int times = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    Vec3 axis{0};
    NodeRef blade;
    std::vector<NodeRef> spots;
    std::vector<float> pauses;
    // Set from inside onCreate, because a check made after instantiate could not tell whether the
    // reference was resolved before or after the hook.
    bool sawBladeAtCreation = false;
    void onCreate() override { sawBladeAtCreation = static_cast<bool>(blade); }
};

// Holds an asset the way a widget holds its image.
struct AssetHolder : Component {
    // The shared pointer counts as a use, so the asset cannot be released while this component
    // lives or until the pointer is reset.
    std::shared_ptr<const JsonAsset> asset;
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names given here are the JSON keys. A key without a registered field fails the load,
        // as the "tims" case below shows.
        ComponentRegistry::shared()
            .add<Spinner>("Spinner")
            .field("times", &Spinner::times)
            .field("speed", &Spinner::speed)
            .field("on", &Spinner::on)
            .field("label", &Spinner::label)
            .field("axis", &Spinner::axis)
            .field("blade", &Spinner::blade)
            .field("spots", &Spinner::spots)
            .field("pauses", &Spinner::pauses);
        // The test's name in the path keeps the tests' files apart. The folder is cleared of
        // leftovers first and does not exist yet when it becomes a root; write() creates it.
        dir = std::filesystem::temp_directory_path() /
              ("altrix-templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        scene.resources().addRoot(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Takes the name used for loading, without extension: "Props/Spin" becomes Props/Spin.json,
    // with the folder Props made on the way.
    void write(const std::string& path, const std::string& text) {
        auto file = dir / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path dir;
    Scene scene;
};

}  // namespace

TEST_F(TemplateTest, NestedTemplateWithOverridesRoundTrips) {
    write("Props/Spin", R"({"name": "Spin", "tag": "Collision_obstacle",
        "components": [{"type": "Spinner", "times": 2, "speed": 1.5, "blade": "Arm/Blade", "spots": ["Arm", ""]}],
        "children": [{"name": "Arm", "position": [0, 1, 0], "children": [{"name": "Blade", "tag": "broken"}]}]})");
    write("Levels/Level1", R"({"name": "Level1",
        "children": [
          {"template": "Props/Spin", "name": "SpinA", "position": [5, 0, 0], "rotation": [0, 90, 0],
           "fields": {"Spinner": {"times": 7, "label": "快", "on": true, "axis": [0, 1, 0], "pauses": [0.5, 1]}}},
          {"template": "Props/Spin", "active": false}
        ]})");

    Node* level = scene.instantiate("Levels/Level1");
    ASSERT_NE(level, nullptr);
    // The node made by instantiate gets the suffix "(Clone)"; templates nested inside keep their
    // plain names, as the lookups below rely on.
    EXPECT_EQ(level->name(), "Level1(Clone)");
    Node* a = level->find("SpinA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Collision_obstacle");
    EXPECT_TRUE(approxEqual(a->position(), {5, 0, 0}));
    auto* s = a->getComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->typeName(), "Spinner");
    EXPECT_EQ(s->times, 7) << "override wins";
    EXPECT_FLOAT_EQ(s->speed, 1.5f) << "template value kept";
    EXPECT_TRUE(s->on);
    EXPECT_EQ(s->label, "快");
    EXPECT_EQ(s->pauses, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(s->blade.get(), a->find("Arm/Blade")) << "node path resolves inside the placed template";
    ASSERT_EQ(s->spots.size(), 2u);
    // The empty path in "spots" means the node that carries the component.
    EXPECT_EQ(s->spots[1].get(), a);
    EXPECT_TRUE(s->sawBladeAtCreation) << "references resolve before creation hooks";
    // Arm sits at (0,1,0) under SpinA at (5,0,0); the 90 degree yaw leaves a vertical offset as it
    // is, so Blade ends at (5,1,0).
    EXPECT_TRUE(approxEqual(a->find("Arm/Blade")->position(), {5, 1, 0}));

    // The second entry gives no name, so it keeps the template's own, and the path lookup finds it
    // although it is inactive.
    Node* b = level->find("Spin");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->activeSelf());
    // The first entry's override of 7 must not reach its sibling, which still has the template's
    // 2.
    EXPECT_EQ(b->getComponent<Spinner>()->times, 2);

    // Each instantiation is a deep copy.
    Node* again = scene.instantiate("Levels/Level1");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->find("SpinA"), a);
    // Writing to the second copy would show up in the first if the two shared component state.
    again->find("SpinA")->getComponent<Spinner>()->times = 99;
    EXPECT_EQ(s->times, 7);
}

// Each case breaks one rule of the format. The load must return null as a whole, not a partly
// built tree, and log both the cause and the file.
TEST_F(TemplateTest, LoadErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "unknown component type Nope"},
        {R"({"components": [{"type": "Spinner", "tims": 1}]})", "tims"},
        {R"({"components": [{"type": "Spinner", "times": "three"}]})", "times: expected int"},
        {R"({"components": [{"type": "Spinner", "axis": [1, 2]}]})", "axis: expected 3-vector"},
        {R"({"children": [{"template": "Missing/Thing"}]})", "Missing/Thing"},
        {R"({"position": "here"})", "position"},
        {R"({"components": [ {"type": "Spinner"}, )", "malformed JSON"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file, so nothing loaded for an earlier case can answer for it.
        const std::string path = "Bad/T" + std::to_string(n++);
        write(path, c.json);
        // A new capture per case: a line logged by an earlier case cannot satisfy these checks.
        LogCapture logs;
        EXPECT_EQ(scene.instantiate(path), nullptr) << c.json;
        EXPECT_TRUE(logs.contains(c.fragment)) << logs.text();
        // Holds for the missing nested template too: the log names the file that refers to it as
        // well as the one not found.
        EXPECT_TRUE(logs.contains(path)) << "names the file: " << logs.text();
    }
}

// Both files are well formed by themselves; the circle A, B, A shows only while the nested
// templates are being resolved.
TEST_F(TemplateTest, SelfReferenceIsAnErrorNotARecursion) {
    write("Loop/A", R"({"children": [{"template": "Loop/B"}]})");
    write("Loop/B", R"({"children": [{"template": "Loop/A"}]})");
    LogCapture logs;
    EXPECT_EQ(scene.instantiate("Loop/A"), nullptr);
    EXPECT_TRUE(logs.contains("refers to itself"));
}

// A screen that opens while the one it replaces is destroyed asks for the release in the same
// frame: what only the destroyed screen used is freed once that screen is gone.
TEST_F(TemplateTest, ReleaseAtFrameEndFreesWhatNodesDestroyedInTheFrameUsed) {
    write("Data/Closing", R"({"a": 1})");
    write("Data/Opening", R"({"b": 2})");
    Node& closing = scene.createNode("Closing");
    closing.addComponent<AssetHolder>().asset = scene.resources().load<JsonAsset>("Data/Closing");
    Node& opening = scene.createNode("Opening");
    opening.addComponent<AssetHolder>().asset = scene.resources().load<JsonAsset>("Data/Opening");
    // A weak pointer watches the asset without counting as a use of it.
    std::weak_ptr<const JsonAsset> closed = closing.getComponent<AssetHolder>()->asset;

    closing.destroy();
    // destroy() takes effect at the end of the frame, so an immediate release finds the holder
    // alive and frees nothing.
    EXPECT_EQ(scene.resources().releaseUnused(), 0u) << "the closing node still holds its asset";
    // Only places a request. The next frame() carries it out after the destroyed nodes are gone;
    // in the other order the closing asset would survive.
    scene.resources().releaseUnusedAtFrameEnd();
    scene.frame(1.0f / 60);
    EXPECT_TRUE(closed.expired());
    EXPECT_EQ(scene.resources().cachedCount(), 1u) << "the open screen's asset stays";
    // The remaining asset now has no user, yet the next frame must leave it cached because no new
    // request was made.
    opening.getComponent<AssetHolder>()->asset.reset();
    scene.frame(1.0f / 60);
    EXPECT_EQ(scene.resources().cachedCount(), 1u) << "one request, one release";
}

TEST_F(TemplateTest, ResourcesAreCachedAndReleasedWhenUnused) {
    write("Data/Config", R"({"a": 1})");
    auto first = scene.resources().load<JsonAsset>("Data/Config");
    auto second = scene.resources().load<JsonAsset>("Data/Config");
    ASSERT_TRUE(first);
    // The same pointer twice shows that the second load came from the cache.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(scene.resources().releaseUnused(), 0u) << "still referenced";
    first.reset();
    second.reset();
    // The cache's own reference does not count as a use; the result is the number of assets freed.
    EXPECT_EQ(scene.resources().releaseUnused(), 1u);
    EXPECT_EQ(scene.resources().cachedCount(), 0u);

    LogCapture logs;
    EXPECT_FALSE(scene.resources().load<JsonAsset>("Data/Missing"));
    EXPECT_TRUE(logs.contains("Data/Missing"));
    EXPECT_FALSE(scene.resources().load<JsonAsset>("../outside")) << "paths stay inside the roots";
}

// A prefetched template is the file as it was when the prefetch began, parsed on a worker
// thread, and builds the same tree as a plain load; a malformed file is reported by the load that
// takes it.
TEST_F(TemplateTest, PrefetchedTemplateBuildsTheSameTreeAndReportsAMalformedFile) {
    write("Levels/Level2", R"({"name": "Level2", "children": [{"name": "Floor", "position": [0, -1, 0],
        "components": [{"type": "Spinner", "times": 4}]}]})");
    write("Levels/Broken", R"({"name": "Broken", "children": [)");
    scene.resources().prefetchJson("Levels/Level2");
    scene.resources().prefetchJson("Levels/Broken");
    scene.resources().prefetchJson("Levels/Missing");
    // Overwrites the file after its prefetch began. Getting "Level2(Clone)" below, and not
    // "Changed(Clone)", proves that the earlier contents were used.
    write("Levels/Level2", R"({"name": "Changed"})");

    Node* level = scene.instantiate("Levels/Level2");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level2(Clone)");
    ASSERT_NE(level->find("Floor"), nullptr);
    EXPECT_EQ(level->find("Floor")->getComponent<Spinner>()->times, 4);

    // Capturing starts after the prefetch calls, so a report made during those calls would not be
    // seen here; the load itself has to give one.
    LogCapture logs;
    EXPECT_EQ(scene.instantiate("Levels/Broken"), nullptr);
    EXPECT_TRUE(logs.contains("malformed JSON")) << logs.text();
    EXPECT_EQ(scene.instantiate("Levels/Missing"), nullptr);
    EXPECT_TRUE(logs.contains("Levels/Missing"));
}
