/*
 * Works out the combined camera matrix and the viewport's origin and half sizes once, so that
 * projecting a point takes little arithmetic; unproject() runs the same steps backwards, and
 * isBoxInView() tests a box's corners in clip space.
 */
#include "engine/3d/ViewProjection.h"

namespace engine {

ViewProjection::ViewProjection(const Mat4& projection, const Mat4& cameraToWorld, const Rect& viewport)
    : cameraToWorld_(cameraToWorld),
      focalX_(projection.m[0][0]),
      focalY_(projection.m[1][1]),
      viewport_(viewport),
      originX_(viewport.getMinX()),
      originY_(viewport.getMinY()),
      halfWidth_(viewport.size.width * 0.5f),
      halfHeight_(viewport.size.height * 0.5f) {
    double p[16], world[16], view[16], m[16];
    projection.toDoubles(p);
    cameraToWorld.toDoubles(world);
    // A camera transform without an inverse, such as one scaled to zero, falls back to an identity
    // view.
    if (!Mat4::invert(world, view)) Mat4::identity().toDoubles(view);
    Mat4::multiply(p, view, m);
    matrix_ = Mat4::fromDoubles(m);
}

Vec3 ViewProjection::unproject(const Vec3& screen) const {
    // With a viewport 800 wide starting at 0, screen x 600 gives 600 / 400 - 1 = 0.5; a viewport
    // without width gives 0 instead of a division by zero.
    const float nx = halfWidth_ > 0 ? (screen.x - originX_) / halfWidth_ - 1.0f : 0.0f;
    const float ny = halfHeight_ > 0 ? (screen.y - originY_) / halfHeight_ - 1.0f : 0.0f;
    const float depth = screen.z;
    // project() divides by the depth, so the offset is multiplied by it again here; the camera
    // looks along -z, hence -depth.
    const Vec3 view(focalX_ != 0 ? nx * depth / focalX_ : 0.0f, focalY_ != 0 ? ny * depth / focalY_ : 0.0f, -depth);
    return cameraToWorld_.transformPoint(view);
}

bool ViewProjection::isBoxInView(const AABB& worldBox) const {
    if (worldBox.empty) return false;
    // Per plane of -w <= x, y, z <= w, whether every corner lies outside it.
    bool outside[6] = {true, true, true, true, true, true};
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = worldBox.corner(i);
        const Vec4 c = matrix_.transform({p.x, p.y, p.z, 1.0f});
        outside[0] = outside[0] && c.x < -c.w;
        outside[1] = outside[1] && c.x > c.w;
        outside[2] = outside[2] && c.y < -c.w;
        outside[3] = outside[3] && c.y > c.w;
        outside[4] = outside[4] && c.z < -c.w;
        outside[5] = outside[5] && c.z > c.w;
    }
    for (bool o : outside) {
        if (o) return false;
    }
    return true;
}

}  // namespace engine
