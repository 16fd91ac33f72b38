#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/ViewProjection.h"

using engine::AABB;
using engine::Mat4;
using engine::Rect;
using engine::Vec3;
using engine::ViewProjection;

namespace {

// The default view of a 2048 x 1536 scene: 60 degrees, from (w/2, h/2, h/2 / tan 30) at the middle.
ViewProjection defaultView() {
    const float z = 768.0f / std::tan(30.0f * 3.14159265358979f / 180.0f);
    const Vec3 eye(1024, 768, z), target(1024, 768, 0);
    const Mat4 world = Mat4::translation(eye) * Mat4::lookAtRotation(eye, target, {0, 1, 0});
    return ViewProjection(Mat4::perspective(60, 2048.0f / 1536.0f, 0.1f, 10000), world, Rect(0, 0, 2048, 1536));
}

TEST(ViewProjectionTest, TheDefaultViewProjectsTheDesignPlaneOntoItself) {
    EXPECT_NEAR(768.0f / std::tan(30.0f * 3.14159265358979f / 180.0f), 1330.2150f, 1e-3f);
    const ViewProjection view = defaultView();
    const Vec3 points[] = {{0, 0, 0}, {2048, 1536, 0}, {1024, 768, 0}, {100, 1400, 0}};
    for (const Vec3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        bool ok = false;
        const Vec3 s = view.project(p, &ok);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(s.x, p.x, 2e-3f);
        EXPECT_NEAR(s.y, p.y, 2e-3f);
        EXPECT_NEAR(s.z, 1330.2150f, 1e-2f);  // the depth: the distance along the view axis
    }
    // Nearer points stand farther from the middle and lower in depth.
    const Vec3 near = view.project({0, 0, 500});
    EXPECT_LT(near.x, 0.0f);
    EXPECT_LT(near.z, view.project({0, 0, 0}).z);
}

TEST(ViewProjectionTest, UnprojectUndoesProject) {
    const ViewProjection views[] = {
        defaultView(),
        // The build viewer's stage: 5 degrees, far plane a million away.
        ViewProjection(Mat4::perspective(5, 4.0f / 3.0f, 0.1f, 1000000),
                       Mat4::translation({0, 0, -200}) * Mat4::lookAtRotation({0, 0, -200}, {0, 0, 1}, {0.01f, 1, 0.01f}),
                       Rect(0, 0, 2048, 1536)),
    };
    const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {900, 700, 100}};
    for (const ViewProjection& view : views) {
        for (const Vec3& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
            bool ok = false;
            const Vec3 s = view.project(p, &ok);
            if (!ok) continue;
            const Vec3 back = view.unproject(s);
            EXPECT_NEAR(back.x, p.x, 1e-3f * (1 + std::fabs(p.x)));
            EXPECT_NEAR(back.y, p.y, 1e-3f * (1 + std::fabs(p.y)));
            EXPECT_NEAR(back.z, p.z, 1e-3f * (1 + std::fabs(p.z)));
        }
    }
    bool ok = true;
    defaultView().project({1024, 768, 5000}, &ok);  // behind the camera
    EXPECT_FALSE(ok);
}

TEST(ViewProjectionTest, BoxInView) {
    const ViewProjection view = defaultView();
    struct Case {
        AABB box;
        bool inView;
    };
    const Case cases[] = {
        {AABB({1000, 700, -10}, {1100, 800, 10}), true},
        {AABB({-500, -500, 0}, {10, 10, 0}), true},           // partly in view
        {AABB({-900, 700, 0}, {-800, 800, 0}), false},        // left of the view
        {AABB({1000, 700, 1400}, {1100, 800, 1500}), false},  // behind the camera
        {AABB({1000, 700, -20000}, {1100, 800, -19000}), false},  // beyond the far plane
        {AABB(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.min.x << "," << c.box.min.z);
        EXPECT_EQ(view.isBoxInView(c.box), c.inView);
    }
}

}  // namespace
