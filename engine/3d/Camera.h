#pragma once

#include <cstdint>

#include "engine/3d/AABB.h"
#include "engine/3d/ViewProjection.h"
#include "engine/math/Mat4.h"
#include "engine/scene/Node.h"

namespace engine {

// Which cameras draw a node: a node is drawn by every camera whose flag its camera mask holds.
enum class CameraFlag : unsigned short {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A perspective camera: a node whose local -z is its view axis. Its view is the inverse of its
// world transform; it projects onto the design area (the director's design size), lower-left at
// (0, 0). Cameras of a scene draw in the order of their depth.
class Camera : public Node {
public:
    // Vertical field of view in degrees (0 .. 180), width / height (> 0), near and far plane
    // distances (0 < near < far); null otherwise.
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    // What a scene of design size w x h starts with: flag DEFAULT, depth 0, 60 degrees (near 1,
    // far 10000), at (w / 2, h / 2, h / 2 / tan 30) looking at (w / 2, h / 2, 0), so the z = 0
    // plane projects onto itself.
    static Camera* createDefault(const Size& design);

    Camera() = default;
    // On a created camera; false, nothing changed, for values outside the ranges above.
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);

    CameraFlag getCameraFlag() const { return flag_; }
    void setCameraFlag(CameraFlag flag) { flag_ = flag; }
    int8_t getDepth() const { return depth_; }
    void setDepth(int8_t depth) { depth_ = depth; }
    float getFieldOfView() const { return fieldOfView_; }
    float getAspectRatio() const { return aspectRatio_; }
    float getNearPlane() const { return nearPlane_; }
    float getFarPlane() const { return farPlane_; }

    // Turns the camera, where it stands, so that local -z points at `target` and local y lies as
    // near `up` as it can; both in the parent's space.
    void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    const Mat4& getProjectionMatrix() const { return projection_; }
    Mat4 getViewMatrix() const;
    // The view at this moment onto `viewport`, or onto the design area.
    ViewProjection getViewProjection(const Rect& viewport) const;
    ViewProjection getViewProjection() const;

    // A world point to (design x, design y, depth in front of the camera); see ViewProjection.
    Vec3 project(const Vec3& world) const { return getViewProjection().project(world); }
    Vec3 unproject(const Vec3& screen) const { return getViewProjection().unproject(screen); }
    // Whether any of the world box may lie in the view volume.
    bool isVisibleInFrustum(const AABB& worldBox) const { return getViewProjection().isBoxInView(worldBox); }

private:
    Mat4 projection_;
    float fieldOfView_ = 60.0f;
    float aspectRatio_ = 1.0f;
    float nearPlane_ = 1.0f;
    float farPlane_ = 1000.0f;
    CameraFlag flag_ = CameraFlag::DEFAULT;
    int8_t depth_ = 0;
};

}  // namespace engine
