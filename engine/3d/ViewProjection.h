#pragma once

#include <cstddef>

#include "engine/3d/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec3.h"

namespace engine {

// A camera's view at one moment: projection times view (the inverse of the camera's world
// transform), and the viewport in design coordinates that normalised device coordinates -1 .. 1
// map onto. Points come out as (design x, design y, depth), the depth being the distance in front
// of the camera along its view axis (world units, as the camera's parent counts them); it keeps its
// precision where a normalised depth between far-apart planes would not.
class ViewProjection {
public:
    ViewProjection() = default;
    ViewProjection(const Mat4& projection, const Mat4& cameraToWorld, const Rect& viewport);

    const Mat4& getMatrix() const { return matrix_; }
    const Rect& getViewport() const { return viewport_; }

    // A point on or behind the camera's plane has no image: `ok` false, and (0, 0, its depth).
    Vec3 project(const Vec3& world, bool* ok = nullptr) const {
        const float cx = matrix_.m[0][0] * world.x + matrix_.m[0][1] * world.y + matrix_.m[0][2] * world.z + matrix_.m[0][3];
        const float cy = matrix_.m[1][0] * world.x + matrix_.m[1][1] * world.y + matrix_.m[1][2] * world.z + matrix_.m[1][3];
        const float cw = matrix_.m[3][0] * world.x + matrix_.m[3][1] * world.y + matrix_.m[3][2] * world.z + matrix_.m[3][3];
        if (!(cw > 0.0f)) {
            if (ok) *ok = false;
            return {0.0f, 0.0f, cw};
        }
        if (ok) *ok = true;
        const float inv = 1.0f / cw;
        return {originX_ + (cx * inv + 1.0f) * halfWidth_, originY_ + (cy * inv + 1.0f) * halfHeight_, cw};
    }
    void projectPoints(const Vec3* world, size_t count, Vec3* out) const {
        for (size_t i = 0; i < count; ++i) out[i] = project(world[i]);
    }
    // The world point with that image and depth, for the perspective projections Mat4 makes.
    Vec3 unproject(const Vec3& screen) const;
    // False only when the whole box lies outside one plane of the view volume.
    bool isBoxInView(const AABB& worldBox) const;

private:
    Mat4 matrix_;
    Mat4 cameraToWorld_;
    float focalX_ = 1.0f;  // the projection's x and y scales
    float focalY_ = 1.0f;
    Rect viewport_;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    float halfWidth_ = 0.0f;
    float halfHeight_ = 0.0f;
};

}  // namespace engine
