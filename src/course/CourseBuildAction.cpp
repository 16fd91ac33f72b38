/*
 * Builds a small 3D stage from a parsed model file and plays numbered assembly steps on it. Both
 * ways in run the same chain: stage, data, models, current step, camera transform, each link
 * needing what the one before it left in the members. Showing a step poses or loops its parts and
 * sums their positions; from these the aiming code derives a centre and an eye point, which are
 * then reduced to a distance and a rotation. Touches change just that distance and rotation, and
 * the camera matrix is rebuilt from them around the centre.
 */
#include "course/CourseBuildAction.h"

#include <cfloat>
#include <cmath>

#include "core/CommonManager.h"
#include "course/BuildStageListener.h"
#include "course/CourseFolder.h"
#include "course/ModelTextForms.h"
#include "engine/3d/AmbientLight.h"
#include "engine/3d/Camera.h"
#include "engine/3d/DirectionLight.h"
#include "engine/3d/Sprite3D.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/math/Mat4.h"
#include "engine/platform/FileUtils.h"

using engine::Quaternion;
using engine::Sprite3D;
using engine::Vec3;

namespace {

// Slightly off the vertical, so that a look straight up or down is not parallel to the up vector,
// which would leave the look-at rotation undefined.
const Vec3 kUp(0.01f, 1.0f, 0.01f);
constexpr float kFieldOfView = 5.0f;
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 1000000.0f;
constexpr int8_t kStageDepth = 3;
// One loop of a part takes 1.5 seconds: 1.0 for the move, 0.5 for the hold, and a return that
// takes no time.
constexpr float kMoveSeconds = 1.0f;
constexpr float kHoldSeconds = 0.5f;
// Camera distance per unit of change in the finger gap: 100 units of gap make 2.54 of distance.
constexpr float kPinchFactor = 0.0254f;

// A part model's handbook key, kept by value as the model's user object.
class PartKey : public engine::Ref {
public:
    explicit PartKey(std::string key) : key_(std::move(key)) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Positions are held within this distance of the origin on each axis, so that the way between two
// of them, which the moves interpolate, stays finite.
constexpr float kFarthest = 1e30f;

// A NaN component comes out as 1e30, because fmin returns its other argument; the result is
// therefore finite on each axis.
Vec3 scenePosition(const std::string& text) {
    const Vec3 p = ModelTextForms::scenePosition(ModelTextForms::vector(text));
    auto held = [](float v) { return std::fmax(-kFarthest, std::fmin(kFarthest, v)); };
    return {held(p.x), held(p.y), held(p.z)};
}

// Double-precision sums of float positions, for means that must not pass float range.
struct Sum {
    double x = 0, y = 0, z = 0;
    // The weight lets one end position count as both start and end, so that a sum over finished
    // parts can be divided by twice the part count like a sum over looping ones.
    void add(const Vec3& v, double times = 1.0) {
        x += times * v.x;
        y += times * v.y;
        z += times * v.z;
    }
};

// Clamps before narrowing, since converting a double outside float range is undefined. 1e39
// becomes FLT_MAX, and so does NaN, because fmin returns its other argument.
float toFloat(double v) { return float(std::fmax(-double(FLT_MAX), std::fmin(double(FLT_MAX), v))); }

}  // namespace

CourseBuildAction::CourseBuildAction() = default;
CourseBuildAction::~CourseBuildAction() = default;

bool CourseBuildAction::init() { return engine::Layer::init(); }

// The result of the read is not checked here: after a refusal the models are made from the earlier
// data, and with no data at all createModels returns at once. The camera transform comes last
// because showCurStep may change the centre, distance and rotation it is made of.
void CourseBuildAction::onEnter() {
    engine::Layer::onEnter();
    buildStage();
    initXMLModelData(CommonManager::getInstance()->getResByName(kModelFile, "xml").c_str());
    createModels();
    showCurStep(currentStep_);
    updateCameraTransform();
}

void CourseBuildAction::enterWithModelBytes(const char* bytes, size_t size) {
    buildStage();
    initXMLModelDataFromBytes(bytes, size, kModelFile);
    createModels();
    showCurStep(currentStep_);
    updateCameraTransform();
}

void CourseBuildAction::buildStage() {
    // A second enter replaces the stage the first one built.
    if (modelLayer_) modelLayer_->removeFromParent();
    // The lights are children of the camera and the layer and leave the scene with them. The
    // pointers and the name map own nothing, so they are cleared here before they can outlive
    // their nodes.
    if (camera_) camera_->removeFromParent();
    modelLayer_ = nullptr;
    camera_ = nullptr;
    directionLight_ = nullptr;
    ambientLight_ = nullptr;
    modelsByName_.clear();

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // What cannot be made is not added: without a layer and a camera there is no stage.
    modelLayer_ = engine::Layer::create();
    const float aspect = visible.height > 0 ? visible.width / visible.height : 1.0f;
    // A height of 0 gives aspect 1 through the line above, a width of 0 through the test here; the
    // projection divides by the aspect.
    camera_ = engine::Camera::createPerspective(kFieldOfView, aspect > 0 ? aspect : 1.0f, kNearPlane, kFarPlane);
    // Both pointers go back to null together, so a later method needs to test just the one it
    // uses.
    if (!modelLayer_ || !camera_) {
        modelLayer_ = nullptr;
        camera_ = nullptr;
        return;
    }
    // The part models do not exist yet; createModels gives each the same mask, which must match
    // the camera flag set below for this camera to draw them.
    modelLayer_->setCameraMask(kStageMask);
    addChild(modelLayer_, kModelLayerZ);
    // A provisional pose: updateCameraTransform replaces it at the end of entering, after the step
    // has been aimed.
    camera_->setPosition3D(Vec3(0, 0, -200));
    camera_->lookAt(Vec3(0, 0, 1), kUp);
    camera_->setDepth(kStageDepth);
    camera_->setCameraFlag(static_cast<engine::CameraFlag>(kStageMask));
    addChild(camera_);

    directionLight_ = engine::DirectionLight::create(Vec3(0, 0, -10), engine::Color3B(200, 200, 200));
    // As a child of the camera the light keeps its direction relative to the view while the camera
    // orbits.
    if (directionLight_) camera_->addChild(directionLight_);
    ambientLight_ = engine::AmbientLight::create(engine::Color3B(100, 100, 100));
    if (ambientLight_) modelLayer_->addChild(ambientLight_);
}

// --- the model file

bool CourseBuildAction::initXMLModelData(const char* path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string name = path ? path : "";
    if (name.empty() || !files->isFileExist(name)) {
        engine::log("the fileAddress: %s not exit", name.c_str());
        return false;
    }
    const long size = files->getFileSize(name);
    // The size is tested before the file is loaded, so an oversized file is not read into memory.
    // The sign is tested first, because the cast would turn a negative size into a huge one. A
    // file of exactly kMaxBytes passes.
    if (size < 0 || static_cast<unsigned long>(size) > ModelInfoReader::kMaxBytes) {
        engine::log("initXMLModelData :: XML Parse Error");
        engine::log("%s: larger than %zu bytes", name.c_str(), ModelInfoReader::kMaxBytes);
        return false;
    }
    const std::string text = files->getStringFromFile(name);
    return initXMLModelDataFromBytes(text.data(), text.size(), name);
}

bool CourseBuildAction::initXMLModelDataFromBytes(const char* bytes, size_t size, const std::string& name) {
    ModelInfoReader::Result result = ModelInfoReader::read(bytes, size, derived_);
    if (!result.data) {
        engine::log("initXMLModelData :: XML Parse Error");
        engine::log("%s: %s", name.c_str(), result.reason.c_str());
        return false;
    }
    modelData_ = std::move(result.data);
    // A working copy: aimAtStep moves centre_ from step to step, while derived_.centre keeps the
    // value that came from the file.
    centre_ = derived_.centre;
    return true;
}

Vec3 CourseBuildAction::getSplitVec3(const std::string& text) { return ModelTextForms::vector(text); }

Quaternion CourseBuildAction::getSplitQuaternionVec4(const std::string& text) {
    return ModelTextForms::quaternion(text);
}

engine::Color4B CourseBuildAction::getSplitColorVec4(const std::string& text) { return ModelTextForms::color(text); }

void CourseBuildAction::SplitString(const std::string& text, std::vector<std::string>& out,
                                    const std::string& separator) {
    ModelTextForms::split(text, out, separator);
}

// Makes one sprite per record and enters it in the name map that the steps use. A record that is
// skipped leaves its name without a model; steps naming it log that and go on.
void CourseBuildAction::createModels() {
    if (!modelData_ || !modelLayer_) return;
    for (const auto& record : modelData_->getVectorModelAll()) {
        // The name becomes part of a resource path, so it must not hold separators or dots that
        // lead out of res/model: "130101" gives res/model/130101.c3b.
        if (!CourseFolder::isPlainName(record->modelFileName)) {
            engine::log("CourseBuildAction: model file name \"%s\" refused", record->modelFileName.c_str());
            continue;
        }
        Sprite3D* model = Sprite3D::create("res/model/" + record->modelFileName + ".c3b");
        if (!model) {
            engine::log("CourseBuildAction: model %s not made", record->modelTypeName.c_str());
            continue;
        }
        model->setName(record->modelTypeName);
        auto* key = new PartKey(record->key);
        model->setUserObject(key);
        // The model holds its own reference through setUserObject, so dropping the one from new
        // leaves the model as sole owner. Released any earlier, the key would be destroyed before
        // the model had it.
        key->release();
        const engine::Color4B color = ModelTextForms::color(record->color);
        model->setOpacity(color.a);
        // These two models bring their own texture, and a white tint leaves its colours unchanged.
        // The others share one texture and get their colour from the record. The alpha applies to
        // both kinds.
        if (record->modelFileName == "130101" || record->modelFileName == "130201") {
            model->setColor(engine::Color3B::WHITE);
            model->setTexture("res/model/" + record->modelFileName + ".TGA");
        } else {
            model->setColor(engine::Color3B(color.r, color.g, color.b));
            model->setTexture("white.jpg");
        }
        model->setCameraMask(kStageMask);
        modelLayer_->addChild(model);
        // emplace keeps the first model of a name. A later one with the same name is still on the
        // layer, but showCurStep hides it and cannot reach it to show it again.
        modelsByName_.emplace(record->modelTypeName, model);
    }
}

Sprite3D* CourseBuildAction::findModel(const std::string& name) const {
    auto it = modelsByName_.find(name);
    return it == modelsByName_.end() ? nullptr : it->second;
}

std::string CourseBuildAction::modelKey(const engine::Node* model) {
    // A node without a user object, or with one of another class, makes the cast yield null and so
    // gives the empty key.
    auto* key = model ? dynamic_cast<const PartKey*>(model->getUserObject()) : nullptr;
    return key ? key->key() : std::string();
}

// --- steps

void CourseBuildAction::setPose(Sprite3D& model, const std::string& position, const std::string& scale,
                                const std::string& rotation) {
    // startLoop sends the same texts through the same conversions, so the end of a loop and the
    // pose set here agree.
    model.setPosition3D(scenePosition(position));
    const Vec3 s = ModelTextForms::sceneScale(ModelTextForms::vector(scale));
    model.setScaleX(s.x);
    model.setScaleY(s.y);
    model.setScaleZ(s.z);
    model.setRotationQuat(ModelTextForms::sceneRotation(ModelTextForms::quaternion(rotation)));
}

void CourseBuildAction::setStartPose(Sprite3D& model, const StructStep& part) {
    setPose(model, part.pos1, part.scale1, part.rotation1);
}

void CourseBuildAction::setEndPose(Sprite3D& model, const StructStep& part) {
    setPose(model, part.pos2, part.scale2, part.rotation2);
}

void CourseBuildAction::startLoop(Sprite3D& model, const StructStep& part) const {
    // Loops never end by themselves; without this, showing a step twice would leave two of them
    // driving the same model.
    model.stopAllActions();
    setStartPose(model, part);
    const Vec3 startAngles = model.getRotation3D();
    // RotateTo takes Euler angles while the file gives quaternions. The model itself serves as
    // converter: it takes the end rotation, its angles are read back, and the start angles are
    // restored before the loop begins.
    model.setRotationQuat(ModelTextForms::sceneRotation(ModelTextForms::quaternion(part.rotation2)));
    const Vec3 endAngles = model.getRotation3D();
    model.setRotation3D(startAngles);

    const Vec3 start = scenePosition(part.pos1);
    const Vec3 end = scenePosition(part.pos2);
    const Vec3 startScale = ModelTextForms::sceneScale(ModelTextForms::vector(part.scale1));
    const Vec3 endScale = ModelTextForms::sceneScale(ModelTextForms::vector(part.scale2));
    auto* there = engine::Spawn::create(engine::MoveTo::create(kMoveSeconds, end),
                                        engine::ScaleTo::create(kMoveSeconds, endScale.x, endScale.y, endScale.z),
                                        engine::RotateTo::create(kMoveSeconds, endAngles));
    // Zero-length actions make the part jump back to its start pose, so it is seen to move in the
    // building direction alone.
    auto* back = engine::Spawn::create(engine::MoveTo::create(0, start),
                                       engine::ScaleTo::create(0, startScale.x, startScale.y, startScale.z),
                                       engine::RotateTo::create(0, startAngles));
    model.runAction(engine::RepeatForever::create(
        engine::Sequence::create(there, engine::DelayTime::create(kHoldSeconds), back)));
}

// Steps count from 1 and records from 0: with a total of 3, step 2 plays record 1, and step 4, the
// finished model, takes its display list and parts from record 2. The order matters: the old loops
// stop before anything is posed, and the earlier parts are posed before the step's own, which may
// use the same models.
void CourseBuildAction::showCurStep(int step) {
    const int total = derived_.totalIndex;
    const std::vector<std::unique_ptr<StepData>> none;
    const auto& records = modelData_ ? modelData_->getVectorStepAll() : none;
    // An index outside the records gives null, so the total and the number of records need not
    // agree.
    auto record = [&records](int index) -> const StepData* {
        return index >= 0 && size_t(index) < records.size() ? records[size_t(index)].get() : nullptr;
    };

    // 1. The previous step's parts stop at their end pose.
    if (previousStep_ >= 1 && previousStep_ <= total) {
        // A previous step of total + 1 falls outside the range tested above and needs no stopping,
        // since the finished model starts no loops.
        if (const StepData* previous = record(previousStep_ - 1)) {
            for (const auto& part : previous->getVectorStep()) {
                if (Sprite3D* model = findModel(part->modelTypeName)) {
                    model->stopAllActions();
                    setEndPose(*model, *part);
                }
            }
        }
    }
    if (step < 1 || step > total + 1 || !modelLayer_) return;

    // Everything is hidden first; the passes below turn on just the earlier parts in the display
    // list and the step's own parts.
    for (engine::Node* child : modelLayer_->getChildren()) child->setVisible(false);
    shownStep_ = step;
    ++showCount_;
    const bool finished = step == total + 1;
    const StepData* current = record(finished ? total - 1 : step - 1);
    if (!current) {
        // Nothing to build: the stage stays empty.
        showModel("");
        showTips("");
        return;
    }

    // Display positions, first entry of a name kept.
    std::map<std::string, Vec3> display;
    for (const std::string& name : current->getVectorDisplayModel()) {
        if (display.count(name)) continue;
        if (Sprite3D* model = findModel(name)) {
            // Just a first value: it is replaced below when an earlier step or this one poses the
            // model. A name that neither poses keeps it and still counts in the centre, though its
            // model stays hidden.
            display.emplace(name, model->getPosition3D());
        } else {
            engine::log("CourseBuildAction: no model named \"%s\"", name.c_str());
        }
    }

    // Earlier parts that the step names stand at their end pose.
    const int lastEarlier = finished ? total - 1 : step - 2;
    for (int i = 0; i <= lastEarlier; ++i) {
        const StepData* earlier = record(i);
        if (!earlier) break;
        for (const auto& part : earlier->getVectorStep()) {
            auto entry = display.find(part->modelTypeName);
            if (entry == display.end()) continue;
            // Not null: a name entered the display map above only when its model was found.
            Sprite3D* model = findModel(part->modelTypeName);
            model->stopAllActions();
            // Records run in ascending order, so a part used in several earlier steps ends up at
            // the end pose of the latest.
            setEndPose(*model, *part);
            model->setVisible(true);
            entry->second = scenePosition(part->pos2);
        }
    }

    const auto& shows = current->getVectorShowModel();
    showModel(finished || shows.empty() ? std::string() : shows.front());
    showTips(finished ? std::string() : current->getTips());

    aimPoint_ = Vec3();
    Sum aim;
    size_t parts = 0;
    for (const auto& part : current->getVectorStep()) {
        Sprite3D* model = findModel(part->modelTypeName);
        if (!model) {
            engine::log("CourseBuildAction: no model named \"%s\"", part->modelTypeName.c_str());
            continue;
        }
        ++parts;
        if (finished) {
            model->stopAllActions();
            setEndPose(*model, *part);
            // Weighted by two to match the start plus end added for a looping part. A part ending
            // at x = 4 adds 8 here; looping from 2 to 4 it adds 6. Halved for one part, that is 4
            // and 3.
            aim.add(scenePosition(part->pos2), 2.0);
            continue;
        }
        startLoop(*model, *part);
        auto entry = display.find(part->modelTypeName);
        // The centre is taken from where the part will stand, not from where its loop begins.
        if (entry != display.end()) entry->second = scenePosition(part->pos2);
        aim.add(scenePosition(part->pos1));
        aim.add(scenePosition(part->pos2));
        model->setVisible(true);
    }
    // Still a sum here, not a mean; aimAtStep divides it when it aims by the parts.
    aimPoint_ = Vec3(toFloat(aim.x), toFloat(aim.y), toFloat(aim.z));
    // With no part found, centre, zoom limits and camera all stay as the last aimed step left
    // them.
    if (parts == 0) return;
    aimAtStep(display, *current, parts);
}

void CourseBuildAction::showModel(const std::string& name) {
    // Cleared first, so that an empty, unknown or refused name still reaches the listener, as an
    // empty key, and replaces the previous one.
    shownKey_.clear();
    if (!name.empty()) {
        const std::string key = modelKey(findModel(name));
        // The key names a handbook picture file: only a plain name goes on.
        if (CourseFolder::isPlainName(key)) {
            shownKey_ = key;
        } else {
            engine::log("CourseBuildAction: no part key for \"%s\"", name.c_str());
        }
    }
    // A null manual, or one that is not a listener, makes the cast yield null and is passed over.
    if (auto* listener = dynamic_cast<BuildStageListener*>(manual_)) listener->initIconInfo(shownKey_);
}

void CourseBuildAction::showTips(const std::string& tips) {
    shownTip_ = tips;
    if (auto* listener = dynamic_cast<BuildStageListener*>(manual_)) listener->showTips(tips);
}

// --- camera

void CourseBuildAction::aimAtStep(const std::map<std::string, Vec3>& display, const StepData& record,
                                  size_t partCount) {
    // An empty display list keeps the centre.
    if (!display.empty()) {
        Sum sum;
        for (const auto& entry : display) sum.add(entry.second);
        const double n = double(display.size());
        // The mean of the display positions: entries at x = 0 and x = 10 put the centre at x = 5.
        centre_ = Vec3(toFloat(sum.x / n), toFloat(sum.y / n), toFloat(sum.z / n));
    }
    const double cx = centre_.x, cy = centre_.y, cz = centre_.z;
    double ex = 0, ey = 0, ez = 0;
    bool placed = false;
    if (record.getBIsCPos()) {
        const Vec3 c = ModelTextForms::scenePosition(record.getCpos());
        const double dx = c.x - cx, dy = c.y - cy, dz = c.z - cz;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A camera point on the centre gives no direction: the step is aimed as without one.
        if (length > 0 && std::isfinite(length)) {
            // The eye goes to five times the offset of the camera point, and the limits lie around
            // it: an offset of length 20 puts the eye 100 away with zoom from 50 to 200. A step
            // without a camera point does not touch the limits.
            derived_.maxDistanceZ = toFloat(10 * length);
            derived_.minDistanceZ = toFloat(2.5 * length);
            ex = cx + 5 * dx;
            ey = cy + 5 * dy;
            ez = cz + 5 * dz;
            placed = true;
        }
    }
    if (!placed) {
        const double twice = 2.0 * double(partCount);
        aimPoint_ = Vec3(toFloat(aimPoint_.x / twice), toFloat(aimPoint_.y / twice), toFloat(aimPoint_.z / twice));
        // An aim point on the centre gives no direction, so it is shifted. At coordinates too
        // large for a float to take up the 1, the length stays 0, and the factor below is 0
        // instead of a division by zero.
        if (aimPoint_ == centre_) aimPoint_ += Vec3(1, 1, 1);
        const double dx = double(aimPoint_.x) - cx, dy = double(aimPoint_.y) - cy, dz = double(aimPoint_.z) - cz;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double look = lookDistanceZ_ + length;
        // Scaling by look * look / length puts the eye at look squared from the centre, along the
        // line through the aim point. With a length of 4.92, look is about 10 and the eye about
        // 100 away.
        const double factor = length > 0 ? look * look / length : 0.0;
        ex = cx + dx * factor;
        ey = cy + dy * factor;
        ez = cz + dz * factor;
    }
    // An eye beyond float range, or one whose offset from the centre is, would make the view NaN:
    // such a step leaves the camera where it is.
    const double ox = ex - cx, oy = ey - cy, oz = ez - cz;
    const double reach = std::sqrt(ox * ox + oy * oy + oz * oz);
    const Vec3 eye(static_cast<float>(ex), static_cast<float>(ey), static_cast<float>(ez));
    if (!camera_) return;
    if (!std::isfinite(reach) || reach > double(FLT_MAX) / 2 || !finite(eye)) {
        engine::log("CourseBuildAction: the step's camera lies out of range");
        return;
    }
    // The position must be set first, because setCamarePos reads it back to find direction and
    // distance.
    camera_->setPosition3D(eye);
    setCamarePos();
}

void CourseBuildAction::setCamarePos() {
    if (!camera_) return;
    // The look at the centre, in double so that far-apart points keep a direction and a length.
    const Vec3 eye = camera_->getPosition3D();
    const double dx = double(centre_.x) - eye.x, dy = double(centre_.y) - eye.y, dz = double(centre_.z) - eye.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With the eye on the centre there is no direction, so the rotation is kept and the distance
    // becomes 0.
    if (length > 0 && std::isfinite(length)) {
        const Vec3 ahead(float(dx / length), float(dy / length), float(dz / length));
        camera_->setRotationQuat(Quaternion::fromMat4(engine::Mat4::lookAtRotation(Vec3(), ahead, kUp)));
    }
    // Kept for updateCameraTransform and the gestures, which go on from this view instead of
    // jumping to another.
    distance_ = toFloat(length);
    rotation_ = camera_->getRotationQuat();
}

void CourseBuildAction::updateCameraTransform() {
    if (!camera_) return;
    // Read from the right: step back along the local z axis, turn, then shift to the centre. That
    // is why a change of rotation_ swings the camera around the centre. With no rotation and
    // distance 100 the eye is at centre + (0, 0, 100).
    const engine::Mat4 transform = engine::Mat4::translation(centre_) * engine::Mat4::rotation(rotation_) *
                                   engine::Mat4::translation(Vec3(0, 0, distance_));
    const Vec3 eye = transform.transformPoint(Vec3());
    if (!finite(eye)) return;
    camera_->setNodeToParentTransform(transform);
}

void CourseBuildAction::onTouchsMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touches.empty()) return;
    if (touches.size() == 1) {
        orbit(*touches[0]);
    } else {
        pinch(*touches[0], *touches[1]);
    }
}

void CourseBuildAction::orbit(const engine::Touch& touch) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Written as a negated test so that NaN sizes are refused along with zero and negative ones.
    if (!(visible.width > 0 && visible.height > 0)) return;
    const double w = visible.width, h = visible.height;
    auto nx = [w](float x) { return float(2.0 * x / w - 1.0); };
    // View coordinates grow downwards, so y is flipped. In a view of 800 by 600 the point (600,
    // 150) becomes (0.5, 0.5).
    auto ny = [h](float y) { return float(2.0 * (h - y) / h - 1.0); };
    const engine::Vec2 previous = touch.getPreviousLocationInView();
    const engine::Vec2 current = touch.getLocationInView();
    Vec3 axis;
    float angle = 0;
    calculateArcBall(axis, angle, nx(previous.x), ny(previous.y), nx(current.x), ny(current.y));
    // The axis is already given in the directions of the stage, not of the camera, so the new turn
    // is multiplied on the left, after the rotation so far.
    const Quaternion turned = Quaternion::fromAxisAngle(axis, angle) * rotation_;
    // A NaN let into rotation_ would carry over into each later turn, so such a move is dropped.
    if (!std::isfinite(turned.x) || !std::isfinite(turned.y) || !std::isfinite(turned.z) || !std::isfinite(turned.w)) {
        return;
    }
    rotation_ = turned;
    updateCameraTransform();
}

void CourseBuildAction::pinch(const engine::Touch& first, const engine::Touch& second) {
    const float before = first.getPreviousLocation().distance(second.getPreviousLocation());
    const float now = first.getLocation().distance(second.getLocation());
    // Spreading the fingers brings the camera closer: a gap growing from 200 to 300 takes 2.54 off
    // the distance.
    const float next = distance_ + (before - now) * kPinchFactor;
    if (!std::isfinite(next)) return;
    distance_ = next;
    // The limits come from the model file or from the last step aimed by a camera point.
    if (distance_ > derived_.maxDistanceZ) {
        distance_ = derived_.maxDistanceZ;
    } else if (distance_ < derived_.minDistanceZ) {
        distance_ = derived_.minDistanceZ;
    }
    engine::log("_distanceZ = %f", static_cast<double>(distance_));
    updateCameraTransform();
}

void CourseBuildAction::calculateArcBall(Vec3& axis, float& angle, float p1x, float p1y, float p2x,
                                         float p2y) const {
    const engine::Mat4 r = engine::Mat4::rotation(rotation_);
    const Vec3 up = r.transformVector(Vec3(0, 1, 0));
    const Vec3 right = r.transformVector(Vec3(1, 0, 0));
    const Vec3 forward = r.transformVector(Vec3(0, 0, -1));
    // Both touch points are lifted off the screen plane towards the viewer, along the axes of the
    // present rotation.
    const Vec3 first = right * p1x + up * p1y - forward * projectToSphere(arcBallRadius_, p1x, p1y);
    const Vec3 second = right * p2x + up * p2y - forward * projectToSphere(arcBallRadius_, p2x, p2y);
    // Second cross first turns the camera against the finger: a drag to the right swings it to the
    // left, so the model seems to follow the finger.
    axis = second.cross(first).getNormalized();
    double t = double((second - first).length()) / (2.0 * arcBallRadius_);
    // With a radius of 0.5 the divisor is 1, so a chord of 0.5 gives asin 0.5, about 30 degrees.
    // Touch points reach 1 from the middle, so a chord can be longer than the diameter; unclamped,
    // asin would return NaN.
    t = std::fmax(-1.0, std::fmin(1.0, t));
    angle = float(std::asin(t));
}

float CourseBuildAction::projectToSphere(float r, float x, float y) const {
    const float d = std::sqrt(x * x + y * y);
    // Near the middle the height is that of the sphere, further out that of a hyperbola, which
    // meets it at r / sqrt(2) and never reaches 0. For r = 0.5, d = 0.3 gives 0.4 and d = 1 gives
    // 0.125. The division below is reached with d above 0 for a positive radius.
    if (double(r) * 0.7071067811865476 > d) return std::sqrt(r * r - d * d);
    const float t = float(double(r) / 1.4142135623730951);
    return t * t / d;
}

Vec3 CourseBuildAction::getCamarePos(const Vec3& d, float look) const {
    const float length = d.length();
    // A zero or NaN length has no direction and yields the centre itself. Otherwise the result
    // lies (length + look) squared away: 5 and 5 give 100.
    if (!(length > 0)) return centre_;
    return centre_ + d * ((length + look) * (length + look) / length);
}

Vec3 CourseBuildAction::getCamarePosWithcPos(const Vec3& d) {
    const float length = d.length();
    // Not a mere calculation: it also replaces the zoom limits that pinch obeys, with the same
    // factors as aimAtStep.
    derived_.maxDistanceZ = 10 * length;
    derived_.minDistanceZ = 2.5f * length;
    return centre_ + d * 5.0f;
}

Quaternion CourseBuildAction::getQuaternion(const Vec3& e) {
    // Degrees become half angles in radians. 90 degrees about x gives a half angle of 45 and the
    // quaternion (0.707, 0, 0, 0.707).
    const float ax = e.x * 0.5f * 0.017453292f, ay = e.y * 0.5f * 0.017453292f, az = e.z * 0.5f * 0.017453292f;
    const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
    const float cz = std::cos(az), sz = std::sin(az);
    return {sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Vec3 CourseBuildAction::getEulerAngle(const Quaternion& q) {
    const float a = std::atan2(2 * (q.x * q.y + q.z * q.w), 1 - 2 * (q.y * q.y + q.z * q.z));
    // Rounding can push the term just past 1, where asin would return NaN.
    const float b = std::asin(std::fmax(-1.0f, std::fmin(1.0f, 2 * (q.y * q.w - q.x * q.z))));
    const float c = std::atan2(2 * (q.y * q.z + q.x * q.w), 1 - 2 * (q.x * q.x + q.y * q.y));
    return {a * 57.29578f, b * 57.29578f, -c * 57.29578f};
}

// --- operations nothing binds

void CourseBuildAction::onSliderEvent(engine::Ref* sender, engine::ui::Slider::EventType type) {
    auto* slider = dynamic_cast<engine::ui::Slider*>(sender);
    if (!slider) return;
    // Steps change when the slider is let go or cancelled, not for each value passed while
    // dragging.
    if (type != engine::ui::Slider::EventType::ON_SLIDEBALL_UP &&
        type != engine::ui::Slider::EventType::ON_SLIDEBALL_CANCEL) {
        return;
    }
    // Saved before the current step changes, because showCurStep uses it to stop the loops of the
    // step being left. The two button handlers keep the same order.
    previousStep_ = currentStep_;
    // The slider counts from 0: position 0 is step 1, and a position equal to the total is the
    // finished model.
    currentStep_ = slider->getPercent() + 1;
    showCurStep(currentStep_);
}

void CourseBuildAction::onBtnPreTouch(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || currentStep_ <= 1) return;
    previousStep_ = currentStep_;
    --currentStep_;
    showCurStep(currentStep_);
}

void CourseBuildAction::onBtnNextTouch(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // Stepping on from the last step is allowed once: with a total of 3, step 3 goes to 4, the
    // finished model, and there it stops.
    if (type != engine::ui::Widget::TouchEventType::ENDED || currentStep_ > derived_.totalIndex) return;
    previousStep_ = currentStep_;
    ++currentStep_;
    showCurStep(currentStep_);
}
