// Sky boxes light the course by their mood: the controller gives the root's sun the sun of the
// sky box it shows, at the start and at every sky-box choice.
#include <gtest/gtest.h>

#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using skytest::SkyCourse;

namespace {

// Gives the first directional light under the root, which must have at least one, as front() needs
// a list that is not empty. The list is a temporary but holds pointers, so the reference outlives
// it.
engine::render::DirectionalLight& sunOf(engine::Node& root) {
    return *root.getComponentsInChildren<engine::render::DirectionalLight>().front();
}

}  // namespace

TEST_F(SkyCourse, EverySkyBoxOfBothCoursesCarriesTheLightOfItsMood) {
    build(1);
    const Game_SkyBox& catalogue = LoadMgr::Instance().game_SkyBox;
    ASSERT_EQ(catalogue.SkyBox_Skin.size(), 3u);
    ASSERT_EQ(catalogue.SkyBox_Skin_Water.size(), 3u);
    std::vector<std::string> paths = catalogue.SkyBox_Skin;
    paths.insert(paths.end(), catalogue.SkyBox_Skin_Water.begin(), catalogue.SkyBox_Skin_Water.end());
    std::vector<engine::Vec3> suns;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto sky = scene->resources().load<engine::render::SkyBox>(path);
        ASSERT_TRUE(sky);
        const engine::render::SkyLighting& mood = sky->lighting();
        ASSERT_TRUE(mood.sun && mood.ambient && mood.fog);
        EXPECT_GT(mood.sun->angles.x, 10) << "the sun shines down onto the course";
        // The new colour is compared before it joins the list, otherwise it would meet itself at
        // distance 0.
        for (const engine::Vec3& other : suns) EXPECT_GT(glm::distance(other, mood.sun->colour), 0.01f);
        suns.push_back(mood.sun->colour);
    }
}

TEST_F(SkyCourse, TheSunTakesTheMoodOfTheSkyBoxShownAtTheStartAndOnEachChoice) {
    // Set before build so that the course opens with the third box; choosing 0 and then 1 below is
    // a real change each time.
    PlayerPrefsMgr::Instance().NowGameSkyBox = 2;
    Game_Scene& sky = build(1);
    engine::render::DirectionalLight& sun = sunOf(sky.node());
    auto& camera = *sky._camera->getComponent<engine::render::Camera>();
    const auto expectMood = [&](const std::string& path) {
        SCOPED_TRACE(path);
        // A failed ASSERT leaves only this lambda, and the test goes on to the next box. The
        // comparison relies on load giving the same object for the same path.
        ASSERT_EQ(camera.skyBox(), scene->resources().load<engine::render::SkyBox>(path));
        const auto& mood = *camera.skyBox()->lighting().sun;
        EXPECT_EQ(sun.colour, mood.colour);
        EXPECT_FLOAT_EQ(sun.intensity, mood.intensity);
        // Directions are compared instead of angles, since different Euler angles can describe the
        // same rotation.
        EXPECT_TRUE(engine::approxEqual(sun.node().forward(),
                                        engine::fromEuler(mood.angles) * engine::Vec3(0, 0, 1)));
    };
    const auto& boxes = LoadMgr::Instance().game_SkyBox.SkyBox_Skin;
    expectMood(boxes[2]);
    for (int32_t i : {0, 1}) {
        EventMgr::Instance().Emit(EventName::updateSkyBox, i);
        expectMood(boxes[static_cast<size_t>(i)]);
    }
    // A choice outside the catalogue is logged and changes nothing.
    EventMgr::Instance().Emit(EventName::updateSkyBox, int32_t{7});
    // Box 1 was the last valid choice, and 7 lies beyond the highest index, 2.
    expectMood(boxes[1]);
}
