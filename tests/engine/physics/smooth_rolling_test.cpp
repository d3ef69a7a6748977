// A ball rolls across seams between boxes and across mesh triangles without hopping, still falls
// off real edges, and does not pass through thin floors and walls at speed.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_support.h"

namespace engine::testing {
namespace {

constexpr float kRadius = 0.55f;

// Sets a ball rolling along `direction` at `speed` without slipping.
void roll(Rigidbody& rb, Vec3 direction, float speed) {
    rb.setMaxAngularVelocity(50);
    rb.setVelocity(direction * speed);
    rb.setAngularVelocity(glm::cross(vec3::up, direction) * (speed / kRadius));
}

struct Track {
    float maxVerticalSpeed = 0;
    float maxHeightError = 0;
};

// Steps until the ball passes `endX`, watching its vertical motion.
Track follow(PhysicsScene& s, Node& ball, float endX, float restHeight) {
    Track t;
    for (int i = 0; i < 500 && ball.position().x < endX; ++i) {
        s.steps(1);
        t.maxVerticalSpeed = std::max(t.maxVerticalSpeed, std::abs(s.body(ball).velocity().y));
        t.maxHeightError = std::max(t.maxHeightError, std::abs(ball.position().y - restHeight));
    }
    return t;
}

// Regression: without the face-normal correction the ball hopped at almost every seam
// (vertical speeds up to 0.4 m/s at 6 m/s, and sideways drift on meshes).
TEST(SmoothRolling, CrossesSeamsBetweenAdjacentBoxesWithoutHopping) {
    PhysicsScene s;
    for (int i = 0; i < 40; ++i) s.box("Tile" + std::to_string(i), {i * 1.0f, -0.1f, 0}, {1, 0.2f, 4});
    Node& ball = s.ball("Ball", {1, kRadius, 0}, kRadius, 200);
    roll(s.body(ball), vec3::right, 6);
    const Track t = follow(s, ball, 36, kRadius);
    EXPECT_GT(ball.position().x, 36);
    EXPECT_LT(t.maxVerticalSpeed, 0.05f);
    EXPECT_LT(t.maxHeightError, 0.01f);
}

TEST(SmoothRolling, CrossesMeshTrianglesWithoutHoppingOrDrifting) {
    PhysicsScene s;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    const int columns = 40, rows = 8;
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x <= columns; ++x) vertices.push_back({x * 1.0f, 0, z * 1.0f - rows / 2.0f});
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            const int a = z * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    Node& floor = s.scene.createNode("Floor");
    floor.addComponent<MeshCollider>().setMesh(vertices, indices);
    Node& ball = s.ball("Ball", {1, kRadius, 0.3f}, kRadius, 200);
    const Vec3 heading = glm::normalize(Vec3(1, 0, 0.1f));
    roll(s.body(ball), heading, 6);
    const Track t = follow(s, ball, 36, kRadius);
    EXPECT_GT(ball.position().x, 36);
    EXPECT_LT(t.maxVerticalSpeed, 0.05f);
    EXPECT_LT(t.maxHeightError, 0.01f);
    // Still on its line: z = 0.3 + 0.1 (x - 1).
    EXPECT_NEAR(ball.position().z, 0.3f + 0.1f * (ball.position().x - 1), 0.05f);
}

TEST(SmoothRolling, StillRollsOffTheEndOfAPlatform) {
    PhysicsScene s;
    s.box("Platform", {0, -0.1f, 0}, {4, 0.2f, 4});
    Node& ball = s.ball("Ball", {1.5f, kRadius, 0}, kRadius, 200);
    roll(s.body(ball), vec3::right, 1);
    float highest = 0;
    for (int i = 0; i < 75; ++i) {
        s.steps(1);
        highest = std::max(highest, ball.position().y);
    }
    EXPECT_LT(ball.position().y, -1);
    EXPECT_LT(highest, kRadius + 0.005f);
}

struct TunnelCase {
    const char* name;
    Vec3 wallCentre;
    Vec3 wallSize;
    Vec3 velocity;
    float radius;
};

class NoTunnelling : public ::testing::TestWithParam<TunnelCase> {};

TEST_P(NoTunnelling, AtSixtyMetresPerSecondThroughAThinSlab) {
    const TunnelCase& c = GetParam();
    PhysicsScene s;
    s.box("Slab", c.wallCentre, c.wallSize);
    const Vec3 direction = glm::normalize(c.velocity);
    Node& ball = s.ball("Ball", c.wallCentre - direction * 6.0f, c.radius);
    s.body(ball).setUseGravity(false);
    s.body(ball).setVelocity(c.velocity);
    s.steps(30);
    // Distance of the ball's centre in front of the slab's middle plane.
    EXPECT_GT(glm::dot(c.wallCentre - ball.position(), direction), 0.1f) << "the ball passed the slab";
}

INSTANTIATE_TEST_SUITE_P(
    FastBall, NoTunnelling,
    ::testing::Values(TunnelCase{"DownOntoAFloor", {0, 0, 0}, {10, 0.2f, 10}, {0, -60, 0}, 0.55f},
                      TunnelCase{"IntoAWall", {0, 0, 0}, {0.2f, 10, 10}, {60, 0, 0}, 0.55f},
                      TunnelCase{"SmallBallSlanting", {0, 0, 0}, {10, 0.2f, 10}, {20, -57, 0}, 0.25f}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace engine::testing
