/*
 * Checks how lights follow the scene graph: a directional light takes its world direction from the
 * camera it hangs under, and a light counts as lit while its whole chain of ancestors is visible.
 * The scene gathers the lit lights into a list and keeps lights out of its draw lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/AmbientLight.h"
#include "engine/3d/BaseLight.h"
#include "engine/3d/Camera.h"
#include "engine/3d/DirectionLight.h"
#include "engine/scene/Scene.h"

using engine::AmbientLight;
using engine::BaseLight;
using engine::Camera;
using engine::Color3B;
using engine::DirectionLight;
using engine::Vec3;

namespace {

TEST(LightTest, ADirectionLightTurnsWithTheCameraItHangsFrom) {
    Camera* camera = Camera::createPerspective(5, 4.0f / 3.0f, 0.1f, 1000000);
    DirectionLight* light = DirectionLight::create(Vec3(0, 0, -10), Color3B(200, 200, 200));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getLightType(), BaseLight::Kind::DIRECTIONAL);
    EXPECT_EQ(light->getColor(), Color3B(200, 200, 200));
    camera->addChild(light);
    // The camera has not been turned yet, so the local direction comes through exactly; after the
    // turn a small tolerance covers rounding.
    EXPECT_EQ(light->getDirectionInWorld(), Vec3(0, 0, -10));
    // The camera looks down -x: so does the light.
    camera->lookAt(Vec3(-1, 0, 0));
    const Vec3 d = light->getDirectionInWorld();
    // Turning -z onto -x carries (0, 0, -10) to (-10, 0, 0). The length of 10 stays, as the
    // direction is not normalised.
    EXPECT_NEAR(d.x, -10, 1e-4f);
    EXPECT_NEAR(d.y, 0, 1e-4f);
    EXPECT_NEAR(d.z, 0, 1e-4f);
}

TEST(LightTest, ALightLightsWhileItAndItsAncestorsAreVisible) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* layer = engine::Node::create();
    layer->setCameraMask(2);
    scene->addChild(layer);
    AmbientLight* ambient = AmbientLight::create(Color3B(100, 100, 100));
    EXPECT_EQ(ambient->getLightType(), BaseLight::Kind::AMBIENT);
    layer->addChild(ambient);
    ambient->setCameraMask(2);
    Camera* camera = Camera::createPerspective(60, 1, 1, 1000);
    camera->setCameraFlag(engine::CameraFlag::USER1);
    scene->addChild(camera);
    DirectionLight* sun = DirectionLight::create(Vec3(0, -1, 0), Color3B::WHITE);
    camera->addChild(sun);

    EXPECT_TRUE(ambient->isLighting());
    // Order matters in this comparison: the light under the layer, which was added first, comes
    // before the one under the camera.
    EXPECT_EQ(scene->getLights(), (std::vector<BaseLight*>{ambient, sun}));
    layer->setVisible(false);
    // The light's own flag is still set here; the hidden parent alone puts it out.
    EXPECT_FALSE(ambient->isLighting());
    EXPECT_EQ(scene->getLights(), (std::vector<BaseLight*>{sun}));
    // The layer is shown again so that the light's own flag is what decides the next check.
    layer->setVisible(true);
    ambient->setVisible(false);
    EXPECT_FALSE(ambient->isLighting());
    // Without this the light could be missing from the draw lists merely for being hidden, and the
    // loop below would prove nothing about it.
    ambient->setVisible(true);

    // Lights, like cameras, are never drawn.
    for (const engine::Scene::DrawList& list : scene->getDrawLists()) {
        for (engine::Node* node : list.nodes) EXPECT_EQ(dynamic_cast<BaseLight*>(node), nullptr);
    }
}

}  // namespace
