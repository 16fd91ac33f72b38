/*
 * Checks which cameras a scene has and what they draw. Named nodes with camera masks are put into
 * a scene, and the draw lists it builds are compared by name. A camera takes the visible nodes
 * whose mask shares a bit with its flag, and the lists follow camera depth, lowest first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/Camera.h"
#include "engine/scene/Scene.h"

using engine::Camera;
using engine::CameraFlag;
using engine::Node;
using engine::Scene;
using engine::Vec3;

namespace {

std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) out.push_back(n->getName());
    return out;
}

Node* named(const std::string& name, unsigned short mask) {
    Node* n = Node::create();
    n->setName(name);
    n->setCameraMask(mask);
    return n;
}

TEST(SceneTest, TheDefaultCameraProjectsTheSceneOntoItself) {
    Scene* scene = Scene::create();
    Camera* camera = scene->getDefaultCamera();
    ASSERT_NE(camera, nullptr);
    const engine::Size size = scene->getContentSize();
    EXPECT_EQ(camera->getCameraFlag(), CameraFlag::DEFAULT);
    // The point lies off the centre on both axes, so a wrong scale or a flipped axis shows; the
    // centre would hide both.
    const Vec3 s = camera->project(Vec3(size.width * 0.25f, size.height * 0.75f, 0));
    EXPECT_NEAR(s.x, size.width * 0.25f, 1e-2f);
    EXPECT_NEAR(s.y, size.height * 0.75f, 1e-2f);
}

TEST(SceneTest, EachCameraDrawsTheVisibleNodesOfItsFlagByDepth) {
    Scene* scene = Scene::create();
    // Mask 1 goes with the default camera and 2 with USER1, so 3 is drawn by both. No mask here
    // holds the USER2 bit, which leaves that camera's list present but empty.
    Node* flat = named("flat", 1);
    Node* model = named("model", 2);
    Node* hiddenGroup = named("hiddenGroup", 2);
    Node* underHidden = named("underHidden", 2);
    Node* both = named("both", 3);
    scene->addChild(flat);
    scene->addChild(model);
    scene->addChild(hiddenGroup);
    hiddenGroup->addChild(underHidden);
    hiddenGroup->setVisible(false);
    scene->addChild(both);

    Camera* stage = Camera::createPerspective(60, 1, 1, 1000);
    stage->setCameraFlag(CameraFlag::USER1);
    stage->setDepth(1);
    scene->addChild(stage);
    Camera* behind = Camera::createPerspective(60, 1, 1, 1000);
    behind->setCameraFlag(CameraFlag::USER2);
    behind->setDepth(-1);
    scene->addChild(behind);
    Camera* hiddenCamera = Camera::createPerspective(60, 1, 1, 1000);
    hiddenCamera->setCameraFlag(CameraFlag::USER1);
    hiddenGroup->addChild(hiddenCamera);

    const std::vector<Camera*> cameras = scene->getCameras();
    // The camera under the hidden group is still listed here; only the draw lists leave it out.
    // With its depth unset it sorts ahead of stage at 1.
    EXPECT_EQ(cameras, (std::vector<Camera*>{behind, scene->getDefaultCamera(), hiddenCamera, stage}));

    const std::vector<Scene::DrawList> lists = scene->getDrawLists();
    ASSERT_EQ(lists.size(), 3u);  // the camera under the hidden group draws nothing
    EXPECT_EQ(lists[0].camera, behind);
    EXPECT_TRUE(lists[0].nodes.empty());
    EXPECT_EQ(lists[1].camera, scene->getDefaultCamera());
    EXPECT_EQ(names(lists[1].nodes), (std::vector<std::string>{"flat", "both"}));
    EXPECT_EQ(lists[2].camera, stage);
    EXPECT_EQ(names(lists[2].nodes), (std::vector<std::string>{"model", "both"}));

    // Hiding the scene removes even the empty lists.
    scene->setVisible(false);
    EXPECT_TRUE(scene->getDrawLists().empty());
}

}  // namespace
