#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "course/ModelInfoReader.h"
#include "course/MyModelData.h"
#include "engine/math/Color4B.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

namespace engine {
class AmbientLight;
class Camera;
class DirectionLight;
class Event;
class Ref;
class Sprite3D;
class Touch;
}  // namespace engine

// The 3D stage of the build manual: reads the course's model file, makes one model per part,
// shows a step (earlier parts standing, the step's parts looping from start to end pose) and aims
// its camera at it; one finger orbits the camera about the centre, two fingers zoom within
// MINDISTANCEZ .. MAXDISTANCEZ.
//
// Made with plain construction, then init(), setManual(), and added to the manual's "bg" node;
// onEnter builds the stage (again on every enter, replacing the earlier one). The manual node
// should implement BuildStageListener to receive the part key and tip of each step.
class CourseBuildAction : public engine::Layer {
public:
    // The stage camera's flag, the models' camera mask.
    static constexpr unsigned short kStageMask = 2;
    static constexpr int kModelLayerZ = 10;
    // Name of the model file, before the language suffix and extension.
    static constexpr const char* kModelFile = "modelInfo";

    CourseBuildAction();
    ~CourseBuildAction() override;

    bool init() override;
    void onEnter() override;

    virtual int getTOTALINDEX() const { return derived_.totalIndex; }
    virtual float getMAXDISTANCEZ() const { return derived_.maxDistanceZ; }
    virtual float getMINDISTANCEZ() const { return derived_.minDistanceZ; }
    virtual float getLOOKDISTANCEZ() const { return lookDistanceZ_; }
    virtual engine::Node* getManual() const { return manual_; }
    virtual void setManual(engine::Node* manual) { manual_ = manual; }

    // --- the model file
    // Reads the file (by plain name through the search paths) and sets the derived values; a
    // missing or refused file is logged and keeps the earlier data. True when read.
    bool initXMLModelData(const char* path);
    // The same over bytes (for tests and fuzzing); `name` only names it in the log.
    bool initXMLModelDataFromBytes(const char* bytes, size_t size, const std::string& name);
    static engine::Vec3 getSplitVec3(const std::string& text);
    static engine::Quaternion getSplitQuaternionVec4(const std::string& text);
    // r, g, b, a bytes.
    static engine::Color4B getSplitColorVec4(const std::string& text);
    static void SplitString(const std::string& text, std::vector<std::string>& out, const std::string& separator);

    // What onEnter does, with the model file's bytes given (tests, fuzzing, benchmarks): a fresh
    // stage, the bytes read (a refusal keeps the earlier data), models made, the current step shown.
    void enterWithModelBytes(const char* bytes, size_t size);

    // --- steps
    // Step 1 .. TOTALINDEX, or TOTALINDEX + 1 for the finished model; other numbers change
    // nothing on screen (the previous step's parts still stop at their end pose).
    void showCurStep(int step);
    void showModel(const std::string& name);
    void showTips(const std::string& tips);

    // --- camera
    // Turns the camera to the centre (up (0.01, 1, 0.01)) and reads distance and rotation back.
    void setCamarePos();
    // Camera transform: T(centre) R(rotation) T(0, 0, distance).
    void updateCameraTransform();
    // One touch orbits, two or more pinch (the first two), none does nothing.
    void onTouchsMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void calculateArcBall(engine::Vec3& axis, float& angle, float p1x, float p1y, float p2x, float p2y) const;
    float projectToSphere(float r, float x, float y) const;
    engine::Vec3 getCamarePos(const engine::Vec3& d, float look) const;
    engine::Vec3 getCamarePosWithcPos(const engine::Vec3& d);
    static engine::Quaternion getQuaternion(const engine::Vec3& eulerDegrees);
    static engine::Vec3 getEulerAngle(const engine::Quaternion& q);

    // --- operations nothing binds (kept for the controls that once called them)
    void onSliderEvent(engine::Ref* sender, engine::ui::Slider::EventType type);
    void onBtnPreTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onBtnNextTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void refreshSlider(int) {}

    // --- state, for the manual, the host and tests
    const MyModelData* getModelData() const { return modelData_.get(); }
    engine::Camera* getCamera() const { return camera_; }
    engine::Layer* getModelLayer() const { return modelLayer_; }
    engine::DirectionLight* getDirectionLight() const { return directionLight_; }
    engine::AmbientLight* getAmbientLight() const { return ambientLight_; }
    // The part model of that name (the first made), or null.
    engine::Sprite3D* findModel(const std::string& name) const;
    // The handbook key a part model keeps ("" for other nodes).
    static std::string modelKey(const engine::Node* model);
    const engine::Vec3& getCentre() const { return centre_; }
    const engine::Vec3& getAimPoint() const { return aimPoint_; }
    const engine::Quaternion& getCameraRotation() const { return rotation_; }
    float getDistance() const { return distance_; }
    int getPreviousStep() const { return previousStep_; }
    int getCurrentStep() const { return currentStep_; }
    // The step shown last (0 before any), how many times a step was shown, and the part key and
    // tip given to the manual last.
    int getShownStep() const { return shownStep_; }
    unsigned getShowCount() const { return showCount_; }
    const std::string& getShownKey() const { return shownKey_; }
    const std::string& getShownTip() const { return shownTip_; }

private:
    void buildStage();
    void createModels();
    void aimAtStep(const std::map<std::string, engine::Vec3>& displayPositions, const StepData& record,
                   size_t partCount);
    void orbit(const engine::Touch& touch);
    void pinch(const engine::Touch& first, const engine::Touch& second);
    static void setPose(engine::Sprite3D& model, const std::string& position, const std::string& scale,
                        const std::string& rotation);
    static void setStartPose(engine::Sprite3D& model, const StructStep& part);
    static void setEndPose(engine::Sprite3D& model, const StructStep& part);
    void startLoop(engine::Sprite3D& model, const StructStep& part) const;

    ModelInfoReader::Derived derived_;
    float lookDistanceZ_ = 5.08f;
    engine::Node* manual_ = nullptr;
    int previousStep_ = 0;
    int currentStep_ = 1;
    int shownStep_ = 0;
    unsigned showCount_ = 0;
    std::string shownKey_;
    std::string shownTip_;
    engine::Vec3 aimPoint_;
    engine::Camera* camera_ = nullptr;
    engine::Quaternion rotation_;
    float arcBallRadius_ = 0.5f;
    float distance_ = 100.0f;
    engine::Vec3 centre_;
    std::unique_ptr<MyModelData> modelData_;
    engine::Layer* modelLayer_ = nullptr;
    engine::DirectionLight* directionLight_ = nullptr;
    engine::AmbientLight* ambientLight_ = nullptr;
    // Name to the first model of that name, for the steps' lookups.
    std::unordered_map<std::string, engine::Sprite3D*> modelsByName_;
};
