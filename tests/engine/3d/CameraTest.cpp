/*
 * Checks the camera from its pose to the screen: the default camera's placement over the design
 * plane, lookAt inside a parent, and the culling of boxes. Points go through getViewProjection for
 * a given viewport, and the z that comes out is the distance along the view axis, which unproject
 * needs to find the point again.
 */
#include <gtest/gtest.h>

#include "engine/3d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "support/VecCheck.h"

using engine::AABB;
using engine::Camera;
using engine::CameraFlag;
using engine::Mat4;
using engine::Rect;
using engine::Size;
using engine::Vec3;

namespace {

using testing_support::expectNear;

TEST(CameraTest, TheDefaultCameraSeesTheDesignPlaneAsIs) {
    Camera* camera = Camera::createDefault(Size(2048, 1536));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getCameraFlag(), CameraFlag::DEFAULT);
    EXPECT_EQ(camera->getDepth(), 0);
    // The distance at which a 60 degree view exactly spans the design height: half of 1536 divided
    // by tan 30, or 768 / 0.57735 = 1330.215.
    EXPECT_NEAR(camera->getPositionZ(), 1330.2150f, 1e-3f);
    const Rect design(0, 0, 2048, 1536);
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(2048, 1536, 0), Vec3(300, 1200, 0)}) {
        const Vec3 s = camera->getViewProjection(design).project(p);
        expectNear(s, Vec3(p.x, p.y, 1330.2150f), 1e-2f);
        // And back from the image with its depth.
        expectNear(camera->getViewProjection(design).unproject(s), p, 1e-2f);
    }
    // A point off the plane round-trips too.
    const Vec3 off(700, 100, -400);
    expectNear(camera->getViewProjection(design).unproject(camera->getViewProjection(design).project(off)), off, 2e-2f);
}

TEST(CameraTest, LookAtTurnsMinusZToTheTargetInTheParentsSpace) {
    Camera* camera = Camera::createPerspective(60, 4.0f / 3.0f, 0.1f, 10000);
    camera->setPosition3D(Vec3(0, 0, -200));
    camera->lookAt(Vec3(0, 0, 1), Vec3(0.01f, 1, 0.01f));
    const Mat4& pose = camera->getNodeToParentTransform3D();
    // The camera faces +z, so its right side is forward x up = (0, 0, 1) x (0.01, 1, 0.01) = (-1,
    // 0.01, 0), normalised. The slightly tilted up vector accounts for the small y part.
    expectNear(pose.transformVector(Vec3(1, 0, 0)), Vec3(-0.99995f, 0.0099995f, 0), 1e-5f);
    expectNear(pose.transformVector(Vec3(0, 0, -1)), Vec3(0, 0, 1), 1e-5f);

    // In a moved and turned parent: the view is the inverse of the world transform, so a point in
    // the parent's space in front of the camera comes out straight ahead at its distance.
    engine::Node* rig = engine::Node::create();
    rig->setPosition3D(Vec3(50, -20, 10));
    rig->setRotation3D(Vec3(0, 90, 0));
    // The pose set by lookAt is relative to the parent, so hanging the camera under the rig
    // carries it along unchanged.
    rig->addChild(camera);
    const Vec3 ahead = rig->getNodeToWorldTransform3D().transformPoint(Vec3(0, 0, 300));
    const Vec3 s = camera->getViewProjection(Rect(0, 0, 400, 300)).project(ahead);
    // In the rig the camera sits at z -200 and the point at z 300, so it is 500 ahead and lands in
    // the middle of the 400 x 300 viewport.
    expectNear(s, Vec3(200, 150, 500), 1e-2f);
    // In view space the camera looks down -z, hence the negative sign on the same distance.
    expectNear(camera->getViewMatrix().transformPoint(ahead), Vec3(0, 0, -500), 1e-2f);
}

TEST(CameraTest, BoxesInAndOutOfView) {
    Camera* camera = Camera::createPerspective(60, 1, 1, 1000);
    struct Case {
        const char* what;
        AABB box;
        bool inView;
    };
    // The camera stands at the origin looking down -z, with near plane 1 and far plane 1000. At
    // depth 20 the view reaches 20 * tan 30, about 11.5, to each side, so a box starting at x 500
    // is well outside. A default box holds no points and counts as out of view.
    const Case cases[] = {
        {"ahead", AABB({-1, -1, -20}, {1, 1, -10}), true},
        {"straddling the near plane", AABB({-1, -1, -5}, {1, 1, 5}), true},
        {"behind", AABB({-1, -1, 5}, {1, 1, 10}), false},
        {"past the far plane", AABB({-1, -1, -2000}, {1, 1, -1500}), false},
        {"off to the side", AABB({500, -1, -20}, {600, 1, -10}), false},
        {"empty", AABB(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(camera->isVisibleInFrustum(c.box), c.inView) << c.what;
}

}  // namespace
