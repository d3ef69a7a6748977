/*
 * Checks how nodes are looked up by name, slash path and child index, and how local and world
 * transforms convert through a moved, turned and scaled parent. Each test builds a small tree and
 * then changes it, so the later checks depend on the earlier edits.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"

using namespace engine;

TEST(Hierarchy, FindByNamePathAndIndex) {
    Scene scene;
    Node& level = scene.createNode("Level1");
    Node& begin = level.addChild("BeGin");
    Node& start = begin.addChild("StartPoint");
    Node& second = begin.addChild("Other");
    EXPECT_EQ(level.find("BeGin/StartPoint"), &start);
    EXPECT_EQ(level.find("BeGin/#1"), &second);
    // Indices count from zero: with two children, #1 is the last and #2 gives null.
    EXPECT_EQ(level.find("BeGin/#2"), nullptr);
    EXPECT_EQ(level.find("Missing/StartPoint"), nullptr);
    EXPECT_EQ(scene.find("StartPoint"), &start);
    EXPECT_EQ(scene.find("Level1/BeGin/StartPoint"), &start);

    // Only the parent is switched off; StartPoint drops out of the global find because an ancestor
    // is inactive.
    begin.setActive(false);
    EXPECT_EQ(scene.find("StartPoint"), nullptr) << "global find sees active nodes only";
    EXPECT_EQ(level.find("BeGin/StartPoint"), &start) << "path lookup sees inactive ones";
}

TEST(Hierarchy, WorldTransformThroughParents) {
    Scene scene;
    Node& parent = scene.createNode("p");
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Node& child = parent.addChild("c");
    child.setLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0,0,1) doubles to (0,0,2), the 90 degree yaw makes it (2,0,0),
    // and the parent's position gives (12,0,0).
    EXPECT_TRUE(approxEqual(child.position(), {12, 0, 0}));
    EXPECT_TRUE(approxEqual(child.forward(), {1, 0, 0}));

    child.setPosition({10, 4, 0});
    // The world offset (0,4,0) lies on the yaw axis, so only the scale of 2 is undone.
    EXPECT_TRUE(approxEqual(child.localPosition(), {0, 2, 0}));

    // Re-parenting keeps the world pose by default.
    child.setParent(nullptr);
    EXPECT_TRUE(approxEqual(child.position(), {10, 4, 0}));
    EXPECT_TRUE(approxEqual(child.forward(), {1, 0, 0}));
    // With no parent left to supply the factor 2, the node's own scale has to take it over.
    EXPECT_TRUE(approxEqual(child.localScale(), {2, 2, 2}));
}
