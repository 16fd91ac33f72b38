/*
 * Sets up perspective cameras and derives their views. The projection is computed once, when the
 * values pass the range check; the view is worked out from the node's world transform at each
 * call, so moving the camera or an ancestor needs no refresh.
 */
#include "engine/3d/Camera.h"

#include <cmath>

#include "engine/base/Director.h"

namespace engine {

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    Camera* camera = createObject<Camera>();
    if (camera && !camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane)) return nullptr;
    return camera;
}

Camera* Camera::createDefault(const Size& design) {
    // A zero or negative side becomes 1, so the aspect ratio stays positive and initPerspective
    // accepts it.
    const float width = design.width > 0 ? design.width : 1.0f;
    const float height = design.height > 0 ? design.height : 1.0f;
    Camera* camera = createPerspective(60.0f, width / height, 1.0f, 10000.0f);
    if (!camera) return nullptr;
    // For a height of 1536 this is 768 / tan 30, about 1330.2.
    const double eyeZ = height / 2.0 / std::tan(30.0 * 3.14159265358979323846 / 180.0);
    camera->setPosition3D(Vec3(width / 2.0f, height / 2.0f, static_cast<float>(eyeZ)));
    // Must follow setPosition3D, because lookAt turns the camera from its current position.
    camera->lookAt(Vec3(width / 2.0f, height / 2.0f, 0.0f));
    return camera;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    // Written as a negated conjunction so that NaN is refused too: every comparison with it is
    // false.
    if (!(nearPlane > 0.0f && farPlane > nearPlane && aspectRatio > 0.0f && fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        return false;
    }
    fieldOfView_ = fieldOfView;
    aspectRatio_ = aspectRatio;
    nearPlane_ = nearPlane;
    farPlane_ = farPlane;
    projection_ = Mat4::perspective(fieldOfView, aspectRatio, nearPlane, farPlane);
    return true;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    setRotationQuat(Quaternion::fromMat4(Mat4::lookAtRotation(getPosition3D(), target, up)));
}

Mat4 Camera::getViewMatrix() const { return getNodeToWorldTransform3D().getInversed(); }

ViewProjection Camera::getViewProjection(const Rect& viewport) const {
    return ViewProjection(projection_, getNodeToWorldTransform3D(), viewport);
}

ViewProjection Camera::getViewProjection() const {
    const Size design = Director::getInstance()->getWinSize();
    return getViewProjection(Rect(0, 0, design.width, design.height));
}

}  // namespace engine
