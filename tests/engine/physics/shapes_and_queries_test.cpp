// Shapes that change at run time, scale, raycasts, registered component types and components
// that were running before the world existed.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/physics/physics_registry.h"
#include "engine/scene/registry.h"
#include "engine/scene/template.h"
#include "physics_test_support.h"

namespace engine::testing {
namespace {

TEST(ShapeChanges, ARestingBallGrowsAndShrinksOnTheFloor) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node& ball = s.ball("Ball", {0, 0.5f, 0}, 0.5f, 3);
    auto& sphere = *ball.getComponent<SphereCollider>();
    s.run(1);
    // The centre is at 0.5, so a radius of 1 puts the ball's bottom at y = -0.5, inside the floor.
    // It has to be pushed up to 1 and come to rest there, not be thrown off.
    sphere.setRadius(1);
    s.run(1);
    EXPECT_NEAR(ball.position().y, 1, 0.02f);
    EXPECT_NEAR(glm::length(s.body(ball).velocity()), 0, 0.05f);
    // Shrinking around a centre at 1 leaves the bottom at y = 0.75, so the ball has to fall again
    // instead of staying at its old height.
    sphere.setRadius(0.25f);
    s.run(1);
    EXPECT_NEAR(ball.position().y, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(sphere.radius(), 0.25f);
}

TEST(ShapeChanges, CollidersFollowTheLossyScale) {
    PhysicsScene s;
    Node& stage = s.scene.createNode("Stage");
    stage.setLocalScale({2, 3, 2});
    // The position is a world position even under the scaled parent: a centre at -1.5 and a height
    // of 1 x 3 put the top at 0.
    s.box("Floor", {0, -1.5f, 0}, {5, 1, 5}, &stage);  // 10 x 3 x 10, top at y = 0
    Node& ball = s.ball("Ball", {0, 2, 0}, 0.5f);
    s.run(2);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
    // The radius field stays 0.5; the scale of 2 makes it count as 1, so the ball has to rest at y
    // = 1.
    ball.setLocalScale(Vec3(2));
    s.run(1);
    EXPECT_NEAR(ball.position().y, 1, 0.02f);
}

TEST(Raycast, FindsTheClosestSolidColliderAndOptionallyTriggers) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node& zone = s.box("Zone", {0, 2, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);

    // No frame has run yet, so the ray has to find colliders that were only just created. The
    // direction has length 2, but the distance is still in world units: 10 from the origin to the
    // floor's top.
    auto solid = s.world.raycast({0, 10, 0}, {0, -2, 0});
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->node->name(), "Floor");
    EXPECT_NEAR(solid->distance, 10, 1e-3f);
    EXPECT_NEAR(solid->point.y, 0, 1e-3f);
    EXPECT_NEAR(solid->normal.y, 1, 1e-4f);

    // Zone spans y from 1 to 3, so with triggers included the ray meets its top first, at 10 - 3 =
    // 7.
    auto withTriggers = s.world.raycast({0, 10, 0}, {0, -1, 0}, 100, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->node->name(), "Zone");
    EXPECT_NEAR(withTriggers->distance, 7, 1e-3f);

    // Three misses: a range of 9.5 ends half a unit above the floor, the upward ray points away
    // from both boxes, and a zero direction gives no hit.
    EXPECT_FALSE(s.world.raycast({0, 10, 0}, {0, -1, 0}, 9.5f));
    EXPECT_FALSE(s.world.raycast({0, 10, 0}, {0, 1, 0}));
    EXPECT_FALSE(s.world.raycast({0, 10, 0}, {0, 0, 0}));
}

TEST(Raycast, NamesThePartOfACompoundBody) {
    PhysicsScene s;
    Node& cart = s.scene.createNode("Cart");
    cart.addComponent<Rigidbody>().setIsKinematic(true);
    s.box("Left", {-2, 0, 0}, {1, 1, 1}, &cart);
    s.box("Right", {2, 0, 0}, {1, 1, 1}, &cart);
    // The ray at x = 2 passes only through the right box. The hit names the node that holds the
    // collider, not the one with the body, which is reached through attachedRigidbody().
    auto hit = s.world.raycast({2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), "Right");
    EXPECT_EQ(hit->collider->attachedRigidbody(), cart.getComponent<Rigidbody>());
}

TEST(WorldLifetime, ComponentsRunningBeforeTheWorldJoinAtItsFirstStep) {
    Scene scene;
    Node& floor = scene.createNode("Floor");
    floor.setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({10, 1, 10});
    Node& ball = scene.createNode("Ball");
    ball.setPosition({0, 3, 0});
    ball.addComponent<SphereCollider>();
    ball.addComponent<Rigidbody>();
    // The world is added after the nodes have their components, so it has to pick up what already
    // exists; the 120 frames give the ball two seconds to fall and settle.
    auto& world = scene.addService<PhysicsWorld>();
    for (int i = 0; i < 120; ++i) scene.frame(1.0f / 60);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
    EXPECT_EQ(world.colliders().size(), 2u);
    // The floor was created first, so the box has to come first in the world's list too.
    EXPECT_EQ(world.colliders()[0]->shape(), ColliderShape::Box);
}

TEST(Registry, TemplatesCreateBodiesAndCollidersWithTheirFields) {
    // Registration comes before the template is parsed and instantiated, so that the component
    // type names in the JSON can be resolved.
    registerPhysicsComponents(ComponentRegistry::shared());
    PhysicsScene s;
    const Json json = Json::parse(R"({
        "name": "Course",
        "children": [
            { "name": "Ball_Rg", "tag": "PlayerBall", "position": [0, 3, 0],
              "components": [
                { "type": "Rigidbody", "mass": 200, "drag": 0.1, "angularDrag": 0.5, "useGravity": true,
                  "isKinematic": false, "maxAngularVelocity": 50, "continuous": true },
                { "type": "SphereCollider", "radius": 0.55, "friction": 0.8 } ] },
            { "name": "Ground", "position": [0, -0.5, 0],
              "components": [ { "type": "BoxCollider", "size": [20, 1, 20], "restitution": 0 } ] },
            { "name": "Ramp",
              "components": [ { "type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                "indices": [0, 2, 1, 0, 1, 7] } ] },
            { "name": "Post", "position": [5, 1, 5],
              "components": [ { "type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 1 },
                              { "type": "CylinderCollider", "radius": 0.4, "height": 1, "isTrigger": true } ] }
        ] })");
    auto tmpl = Template::parse(json, "Course", s.scene.resources());
    ASSERT_TRUE(tmpl);
    // Capturing starts before the nodes exist, so the mesh's line is kept whether it is logged on
    // creation or in a later frame.
    LogCapture logs;
    Node* course = s.scene.instantiate(*tmpl);
    ASSERT_TRUE(course);
    Node& ball = *course->find("Ball_Rg");
    Rigidbody& rb = *ball.getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb.mass(), 200);
    EXPECT_FLOAT_EQ(rb.drag(), 0.1f);
    EXPECT_FLOAT_EQ(rb.angularDrag(), 0.5f);
    EXPECT_FLOAT_EQ(rb.maxAngularVelocity(), 50);
    EXPECT_FLOAT_EQ(ball.getComponent<SphereCollider>()->friction(), 0.8f);
    // Post carries two colliders; asking for the cylinder by type picks the one that the template
    // marks as a trigger.
    EXPECT_TRUE(course->find("Post")->getComponent<CylinderCollider>()->isTrigger());
    s.run(2);
    // Ground's top is at -0.5 + 0.5 = 0, so resting at 0.55 shows that the sphere's radius came
    // from the template.
    EXPECT_NEAR(ball.position().y, 0.55f, 0.02f);
    // The mesh's second triangle names a missing vertex: dropped, with a line naming the node.
    EXPECT_TRUE(logs.contains("MeshCollider on Ramp"));
}

}  // namespace
}  // namespace engine::testing
