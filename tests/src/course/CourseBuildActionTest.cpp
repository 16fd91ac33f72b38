/*
 * Runs the 3D step viewer on small model files and checks the stage it builds, the parts each step
 * shows and moves, the camera's aim, and its answer to drags and pinches. Most tests follow one
 * path: item() and step() build the text, file() turns it into a model file, enter() opens a
 * viewer on it, and showCurStep() then changes the step. What the viewer reports goes to the
 * `manual` object, whose icons and tips gain an entry with each step shown. A viewer keeps its
 * camera and step between calls, so cases that share one depend on their order.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/CommonManager.h"
#include "engine/3d/AmbientLight.h"
#include "engine/3d/Camera.h"
#include "engine/3d/DirectionLight.h"
#include "engine/3d/Sprite3D.h"
#include "engine/base/LogSink.h"
#include "engine/event/Touch.h"
#include "engine/math/Mat4.h"
#include "sim/server/CourseFixture.h"
#include "support/VecCheck.h"
#include "tests/src/course/BuildStageFixture.h"

using engine::Quaternion;
using engine::Sprite3D;
using engine::Vec3;

namespace {

using testing_support::expectNear;

// False as soon as one component is infinite or NaN, which is how an overflow in the pose or
// camera arithmetic shows up.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CourseBuildActionTest : public BuildStageFixture {
protected:
    // Sends the log to memory so that logged() can search it. The sink is shared by the whole
    // process, so TearDown has to point it back at the console for the tests that follow.
    void SetUp() override {
        BuildStageFixture::SetUp();
        engine::LogSink::getInstance()->toMemory(200);
    }
    void TearDown() override {
        engine::LogSink::getInstance()->toConsole();
        BuildStageFixture::TearDown();
    }

    // Matches any part of a line, so callers can give just the stable part of a message. Lines of
    // earlier cases count too unless the sink is cleared between them.
    static bool logged(const std::string& text) {
        for (const std::string& line : engine::LogSink::getInstance()->lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // The names of the visible part models, sorted.
    static std::set<std::string> shown(const CourseBuildAction* viewer) {
        std::set<std::string> names;
        for (engine::Node* child : viewer->getModelLayer()->getChildren()) {
            // The cast passes over the ambient light, which is a child of the same layer. Equal
            // names collapse in the set, so two visible models called "beam" would count once.
            if (dynamic_cast<Sprite3D*>(child) && child->isVisible()) names.insert(child->getName());
        }
        return names;
    }

    static Vec3 eye(const CourseBuildAction* viewer) {
        // The origin of the camera's own space taken to world space, so it includes the transforms
        // of the camera's parents.
        return viewer->getCamera()->getNodeToWorldTransform3D().transformPoint(Vec3());
    }

    // A touch that moved from `from` to `to` (view and design coordinates agree on this view).
    static engine::RefPtr<engine::Touch> touch(int id, engine::Vec2 from, engine::Vec2 to) {
        engine::RefPtr<engine::Touch> t(engine::Touch::create());
        // The first call gives the touch its starting point and the second its current one, so
        // previous and current location differ by the move. y is flipped because view coordinates
        // count from the top: a design y of 300 is passed as 1236.
        t->setTouchInfo(id, from, engine::Vec2(from.x, 1536 - from.y));
        t->setTouchInfo(id, to, engine::Vec2(to.x, 1536 - to.y));
        return t;
    }
    static void move(CourseBuildAction* viewer, const std::vector<engine::RefPtr<engine::Touch>>& touches) {
        // The viewer takes bare pointers; the references in `touches` keep the objects alive
        // during the call.
        std::vector<engine::Touch*> raw;
        for (const auto& t : touches) raw.push_back(t.get());
        viewer->onTouchsMoved(raw, nullptr);
    }

    // Three models, five steps: a moves in 1, b in 2 and again in 4, c in 3; step 4 shows b alone,
    // step 5 (no parts) shows a and c.
    std::string fiveSteps() const {
        return file({item("a", "110101", "(1,0,0,1)", "01"), item("b", "110201", "(0,1,0,1)", "02"),
                     item("c", "120101", "(0,0,1,1)", "03")},
                    {step({{"a", "(0,0,-10)", "(0,0,0)"}}, "a", "a", "<tips>one</tips>"),
                     step({{"b", "(10,0,0)", "(10,5,0)"}}, "a,b", "b", "<tips>two</tips>"),
                     step({{"c", "(0,20,0)", "(0,10,0)"}}, "a,b,c", "c", "<tips>three</tips>"),
                     step({{"b", "(10,5,0)", "(20,5,0)"}}, "b", "b", "<tips>four</tips>"),
                     step({}, "a,c", "", "<tips>five</tips>")});
    }
};

// Six items give three models: "ghost" has no mesh, and "up" and "none" have refused file names.
// The rest of the test checks the camera, the lights, the materials and a second entry.
TEST_F(CourseBuildActionTest, EnteringBuildsTheStageAndOneModelPerUsableItem) {
    CourseBuildAction* viewer = enter(file(
        {item("ctrl", "130101", "(0.2,0.4,0.8,0.5)", "01"), item("beam", "110101", "(1,0.5,0,1)", "02"),
         item("ghost", "999999"), item("up", "../model/110101"), item("none", ""), item("beam", "140101")},
        {step({{"ctrl", "(0,0,-10)", "(0,0,0)"}}, "ctrl", "ctrl")}));
    ASSERT_EQ(viewer->getTOTALINDEX(), 1);

    engine::Layer* layer = viewer->getModelLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), CourseBuildAction::kModelLayerZ);
    // Has to match the camera flag checked below: a node is drawn by the cameras whose flag is in
    // its mask.
    EXPECT_EQ(layer->getCameraMask(), 2);
    engine::Camera* camera = viewer->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getParent(), viewer);
    EXPECT_FLOAT_EQ(camera->getFieldOfView(), 5.0f);
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 2048.0f / 1536.0f);
    EXPECT_FLOAT_EQ(camera->getNearPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->getFarPlane(), 1000000.0f);
    EXPECT_EQ(camera->getDepth(), 3);
    EXPECT_EQ(static_cast<int>(camera->getCameraFlag()), 2);
    ASSERT_NE(viewer->getDirectionLight(), nullptr);
    // As a child of the camera the light turns with it, so its direction of -z stays the viewing
    // direction whatever the camera's position.
    EXPECT_EQ(viewer->getDirectionLight()->getParent(), camera);
    EXPECT_EQ(viewer->getDirectionLight()->getDirection(), Vec3(0, 0, -10));
    EXPECT_EQ(viewer->getDirectionLight()->getColor(), engine::Color3B(200, 200, 200));
    ASSERT_NE(viewer->getAmbientLight(), nullptr);
    EXPECT_EQ(viewer->getAmbientLight()->getParent(), layer);
    EXPECT_EQ(viewer->getAmbientLight()->getColor(), engine::Color3B(100, 100, 100));
    // Hidden with the models at the first step, for good: it no longer lights.
    EXPECT_FALSE(viewer->getAmbientLight()->isLighting());
    EXPECT_TRUE(viewer->getDirectionLight()->isLighting());

    // A missing mesh and names that would leave res/model make no model; the second "beam" is made
    // but the name finds the first.
    std::vector<std::string> models;
    for (engine::Node* child : layer->getChildren()) {
        if (dynamic_cast<Sprite3D*>(child)) models.push_back(child->getName());
    }
    EXPECT_EQ(models, (std::vector<std::string>{"ctrl", "beam", "beam"}));
    EXPECT_TRUE(logged("model ghost not made"));
    EXPECT_TRUE(logged("model file name \"../model/110101\" refused"));
    EXPECT_TRUE(logged("model file name \"\" refused"));

    Sprite3D* ctrl = viewer->findModel("ctrl");
    Sprite3D* beam = viewer->findModel("beam");
    ASSERT_TRUE(ctrl && beam);
    // The key is the model file name followed by the item's number: "130101" and "01".
    EXPECT_EQ(CourseBuildAction::modelKey(ctrl), "13010101");
    EXPECT_EQ(CourseBuildAction::modelKey(beam), "11010102");
    EXPECT_EQ(ctrl->getColor(), engine::Color3B::WHITE);
    // Colour values are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127. The model
    // with its own TGA takes only the alpha and stays white, while the one on white.jpg takes the
    // file's colour as well.
    EXPECT_EQ(ctrl->getOpacity(), 127);
    EXPECT_EQ(ctrl->getTextureFile(), root_ + "res/model/130101.TGA");
    EXPECT_EQ(beam->getColor(), engine::Color3B(255, 127, 0));
    EXPECT_EQ(beam->getOpacity(), 255);
    EXPECT_EQ(beam->getTextureFile(), root_ + "res/white.jpg");
    EXPECT_EQ(ctrl->getCameraMask(), 2);

    // Only the stage camera draws the models; the default camera draws none of them.
    for (const engine::Scene::DrawList& list : scene->getDrawLists()) {
        const bool hasCtrl = std::find(list.nodes.begin(), list.nodes.end(), ctrl) != list.nodes.end();
        EXPECT_EQ(hasCtrl, list.camera == camera);
    }

    // A second enter replaces the stage.
    viewer->onExit();
    viewer->onEnter();
    int layers = 0, cameras = 0;
    for (engine::Node* child : viewer->getChildren()) {
        layers += child->getLocalZOrder() == CourseBuildAction::kModelLayerZ ? 1 : 0;
        cameras += dynamic_cast<engine::Camera*>(child) ? 1 : 0;
    }
    EXPECT_EQ(layers, 1);
    EXPECT_EQ(cameras, 1);
    // `ctrl` belonged to the replaced stage and is compared here only as an address.
    EXPECT_NE(viewer->findModel("ctrl"), ctrl);
}

// One viewer goes through the cases in a jumping order. Step 3 comes without step 2 having been
// shown, and the return from the finished view has to start a loop again.
TEST_F(CourseBuildActionTest, StepsShowTheNamedEarlierPartsAtTheirEndPoseAndLoopTheirOwn) {
    CourseBuildAction* viewer = enter(fiveSteps());
    ASSERT_EQ(viewer->getTOTALINDEX(), 5);
    struct Case {
        int step;
        std::set<std::string> visible;
        std::set<std::string> moving;
        std::string icon;
        std::string tip;
    };
    const std::vector<Case> cases = {
        {1, {"a"}, {"a"}, "11010101", "one"},
        {3, {"a", "b", "c"}, {"c"}, "12010103", "three"},
        {4, {"b"}, {"b"}, "11020102", "four"},
        // No parts: a stands at its step-1 end, c at its step-3 end.
        {5, {"a", "c"}, {}, "", "five"},
        // The finished view: the last record's display list at rest, no tip, no part.
        {6, {"a", "c"}, {}, "", ""},
        // Back from the finished view to step 2.
        {2, {"a", "b"}, {"b"}, "11020102", "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        viewer->showCurStep(c.step);
        EXPECT_EQ(shown(viewer), c.visible);
        std::set<std::string> moving;
        for (const char* name : {"a", "b", "c"}) {
            Sprite3D* model = viewer->findModel(name);
            // An action on a hidden model is not counted, because only visible movement matters
            // here.
            if (model->isVisible() && model->getNumberOfRunningActions() > 0) moving.insert(name);
        }
        EXPECT_EQ(moving, c.moving);
        EXPECT_EQ(manual->icons.back(), c.icon);
        EXPECT_EQ(manual->tips.back(), c.tip);
        if (c.step == 5 || c.step == 6) {
            expectNear(viewer->findModel("a")->getPosition3D(), Vec3(0, 0, 0), 1e-6f);
            expectNear(viewer->findModel("c")->getPosition3D(), Vec3(0, 10, 0), 1e-6f);
        }
    }
    // Step 2 starts b's loop from its start pose again.
    expectNear(viewer->findModel("b")->getPosition3D(), Vec3(10, 0, 0), 1e-6f);

    // Numbers outside 1 .. total + 1 leave the screen as it was.
    const size_t told = manual->icons.size();
    for (int outside : {0, -3, 7}) {
        viewer->showCurStep(outside);
        EXPECT_EQ(shown(viewer), (std::set<std::string>{"a", "b"}));
        EXPECT_EQ(manual->icons.size(), told);
    }
    // During a manual's life only showCurStep is called: the steps' own counters never move.
    EXPECT_EQ(viewer->getPreviousStep(), 0);
    EXPECT_EQ(viewer->getCurrentStep(), 1);
}

// One round lasts 1.5 s: a second of travel and half a second at rest. The frames used here are
// 1/64 s, which a float holds exactly, so the sums do not drift.
TEST_F(CourseBuildActionTest, APartLoopsFromStartToEndPoseInOneSecondAndHoldsItHalfASecond) {
    // File frame: start (0, 0, -10), end (4, 2, 0) turned a quarter about y, scaled 2.
    CourseBuildAction* viewer = enter(file(
        {item("a", "110101")},
        {step({{"a", "(0,0,-10)", "(4,2,0)", "(0,0.7071068,0,0.7071068)", "(1,1,1)", "(2,2,2)"}}, "a", "a")}));
    Sprite3D* a = viewer->findModel("a");
    ASSERT_NE(a, nullptr);
    // Poses change handedness on reading: z is negated, so -10 in the file stands at 10.
    const Vec3 start(0, 0, 10), end(4, 2, 0);
    // Only w changes sign against the file. As q and -q are the same rotation, this is the quarter
    // turn in the opposite sense.
    const Quaternion endRotation(0, 0.7071068f, 0, -0.7071068f);
    expectNear(a->getPosition3D(), start, 1e-5f);
    // A file scale of 1 becomes 0.0254, negative on x and z and positive on y; the end scale of 2
    // doubles that to 0.0508.
    EXPECT_FLOAT_EQ(a->getScaleX(), -0.0254f);
    EXPECT_TRUE(a->getRotationQuat().sameRotation(Quaternion(), 1e-4f));

    frames.step(64);  // 1.0 s
    expectNear(a->getPosition3D(), end, 1e-4f);
    EXPECT_FLOAT_EQ(a->getScaleX(), -0.0508f);
    EXPECT_FLOAT_EQ(a->getScaleY(), 0.0508f);
    EXPECT_FLOAT_EQ(a->getScaleZ(), -0.0508f);
    EXPECT_TRUE(a->getRotationQuat().sameRotation(endRotation, 1e-4f));
    frames.step(31);  // 1.484 s: still held
    expectNear(a->getPosition3D(), end, 1e-4f);
    // 64 + 31 + 17 = 112 frames make 1.75 s, which is 0.25 s into the second round. Position and
    // scale run linearly, so both are a quarter of the way.
    frames.step(17);  // 1.75 s: a quarter of the way again from the start
    expectNear(a->getPosition3D(), start + (end - start) * 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(a->getScaleY(), 0.0254f + 0.0254f * 0.25f);
}

// The centre comes from the end positions of the displayed parts, the direction from the midpoints
// of the moving ones. In the first case the ends (0, 0, 0) and (10, 5, 0) give the centre (5, 2.5,
// 0), and b's midpoint (10, 2.5, 0) lies 5 from it along x.
TEST_F(CourseBuildActionTest, EachStepAimsTheCameraAtItsParts) {
    const float look = 5.08f;
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // the step aimed at is the last
        Vec3 centre;
        Vec3 eye;
        float minDistance;
        float maxDistance;  // 0: as the file gave it
    };
    // The eye stands at the square of `look` plus the distance from centre to aim: (5.08 + 5)² =
    // 101.6064.
    const float far = (look + 5) * (look + 5);
    // With the aim on the centre there is no direction to follow, so (1, 1, 1) is used, whose
    // length is the root of 3: (5.08 + 1.732)² is about 46.4.
    const float diagonal = (look + std::sqrt(3.0f)) * (look + std::sqrt(3.0f));
    const std::vector<Case> cases = {
        {"towards the midpoints of the moving parts",
         {step({{"a", "(0,0,-10)", "(0,0,0)"}}, "a"), step({{"b", "(10,0,0)", "(10,5,0)"}}, "a,b")},
         Vec3(5, 2.5f, 0), Vec3(5 + far, 2.5f, 0), 7.62f, 0},
        {"an aim on the centre looks down the diagonal",
         {step({{"a", "(2,3,-4)", "(2,3,-4)"}}, "a")},
         Vec3(2, 3, 4), Vec3(2, 3, 4) + Vec3(1, 1, 1) * (diagonal / std::sqrt(3.0f)), 7.62f, 0},
        {"a camera point at distance 3 sets the eye at 15 and the bounds",
         {step({{"a", "(0,0,-10)", "(0,0,0)"}}, "a", "", "<cPos>(0,3,0)</cPos>")},
         Vec3(0, 0, 0), Vec3(0, 15, 0), 7.5f, 30},
        {"a camera point on the centre is ignored",
         {step({{"a", "(0,0,-10)", "(0,0,0)"}}, "a", "", "<cPos>(0,0,0)</cPos>")},
         Vec3(0, 0, 0), Vec3(0, 0, far), 7.62f, 0},
        {"an empty display list keeps the centre",
         {step({{"a", "(0,0,-10)", "(0,0,0)"}}, "a"), step({{"b", "(10,0,0)", "(10,5,0)"}}, "")},
         Vec3(0, 0, 0), Vec3(10, 2.5f, 0) * ((look + 10.307764f) * (look + 10.307764f) / 10.307764f), 7.62f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseBuildAction* viewer = enter(file({item("a", "110101"), item("b", "110201")}, c.steps));
        // Entering has already shown step 1. The empty display list case needs that, since the
        // centre it keeps is the one from step 1.
        viewer->showCurStep(static_cast<int>(c.steps.size()));
        expectNear(viewer->getCentre(), c.centre, 1e-4f);
        expectNear(eye(viewer), c.eye, 2e-3f);
        EXPECT_NEAR(viewer->getDistance(), c.eye.distance(c.centre), 2e-3f);
        EXPECT_NEAR(viewer->getMINDISTANCEZ(), c.minDistance, 1e-5f);
        // When a camera point is used, the bounds are half and twice the eye's distance: 7.5 and
        // 30 for 15. Without one, the upper bound is not compared here.
        if (c.maxDistance > 0) {
            EXPECT_NEAR(viewer->getMAXDISTANCEZ(), c.maxDistance, 1e-5f);
        }
        // The camera looks at the centre.
        const Vec3 ahead = viewer->getCamera()->getNodeToWorldTransform3D().transformVector(Vec3(0, 0, -1));
        // A camera looks along its own -z, and transformVector applies the rotation without the
        // translation.
        expectNear(ahead, (c.centre - c.eye).getNormalized(), 1e-4f);
        manual->removeFromParent();
    }
}

// The part's slanting path tilts the camera, so its up differs from the world's y axis and a
// mix-up of the two would show.
TEST_F(CourseBuildActionTest, AQuarterWidthDragFromTheCentreTurnsAboutTheCamerasUp) {
    CourseBuildAction* viewer = enter(file({item("a", "110101")}, {step({{"a", "(30,-20,-10)", "(0,0,0)"}}, "a")}));
    const Quaternion before = viewer->getCameraRotation();
    const Vec3 up = engine::Mat4::rotation(before).transformVector(Vec3(0, 1, 0));
    Vec3 axis;
    float angle = 0;
    // Arguments are in half widths from the centre of the view, so the 512 of 2048 units dragged
    // below are the same 0.5.
    viewer->calculateArcBall(axis, angle, 0, 0, 0.5f, 0);
    expectNear(axis, up * -1.0f, 1e-5f);
    // The angle agrees with the sphere heights tested in TheUncalledCameraFormulas: the points (0,
    // 0, 0.5) and (0.5, 0, 0.25) are 0.559 apart, and asin(0.559) = 0.5932.
    EXPECT_NEAR(angle, 0.5931998f, 1e-6f);

    const Vec3 eyeBefore = eye(viewer);
    move(viewer, {touch(1, {1024, 768}, {1024 + 512, 768})});
    const Vec3 offsetBefore = eyeBefore - viewer->getCentre();
    const Vec3 offsetAfter = eye(viewer) - viewer->getCentre();
    EXPECT_NEAR(offsetAfter.length(), offsetBefore.length(), 1e-3f);
    // The axis is perpendicular to the line of sight, so the eye's offset turns by the full angle
    // and keeps its length.
    EXPECT_NEAR(std::acos(offsetBefore.getNormalized().dot(offsetAfter.getNormalized())), 0.5931998f, 1e-3f);
    // Turned about its own up, the camera keeps it.
    expectNear(engine::Mat4::rotation(viewer->getCameraRotation()).transformVector(Vec3(0, 1, 0)), up, 1e-5f);

    // A touch that did not move turns nothing.
    viewer->calculateArcBall(axis, angle, 0.3f, -0.2f, 0.3f, -0.2f);
    EXPECT_EQ(angle, 0.0f);
    const Vec3 still = eye(viewer);
    // Without movement the rotation axis has no direction; normalising or using it carelessly
    // could put NaN into the camera, hence the check that the eye is finite.
    move(viewer, {touch(1, {700, 300}, {700, 300})});
    expectNear(eye(viewer), still, 1e-4f);
    EXPECT_TRUE(finite(eye(viewer)));
}

// All pinches go to one viewer, so every expected distance builds on the one before. A change of
// one unit in the fingers' gap moves the eye by 0.0254: 200 to 300 brings it 2.54 nearer, and 200
// to 150 then takes it 1.27 back.
TEST_F(CourseBuildActionTest, APinchZoomsWithinTheBounds) {
    // MAXDISTANCEZ: the start 200 from the centre plus 7.62.
    CourseBuildAction* viewer = enter(file({item("a", "110101")}, {step({{"a", "(0,0,-200)", "(0,0,0)"}}, "a")}));
    ASSERT_NEAR(viewer->getMAXDISTANCEZ(), 207.62f, 1e-4f);
    // The step's eye is not clamped until a pinch.
    EXPECT_GT(viewer->getDistance(), 10000.0f);
    struct Case {
        float before;  // the fingers' distance before the move and after it
        float after;
        float distance;
    };
    const std::vector<Case> cases = {
        {200, 200, 207.62f},           // the first pinch brings the eye within the bounds
        {200, 300, 207.62f - 2.54f},   // fingers apart: nearer
        {200, 150, 207.62f - 1.27f},
        {100, 100000, 7.62f},
        {100000, 100, 207.62f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // The fingers lie evenly about x = 1024, so their gap is exactly `before` and then
        // `after`.
        move(viewer, {touch(1, {1024 - c.before / 2, 768}, {1024 - c.after / 2, 768}),
                      touch(2, {1024 + c.before / 2, 768}, {1024 + c.after / 2, 768})});
        EXPECT_NEAR(viewer->getDistance(), c.distance, 1e-3f);
        EXPECT_NEAR(eye(viewer).distance(viewer->getCentre()), c.distance, 1e-2f);
    }
    EXPECT_TRUE(logged("_distanceZ = 207.6"));
    // Only the first two of three fingers count; no finger changes nothing.
    move(viewer, {touch(1, {900, 768}, {850, 768}), touch(2, {1100, 768}, {1150, 768}),
                  touch(3, {0, 0}, {2000, 1500})});
    // The first two fingers go from a gap of 200 to 300, giving 2.54. The third one's long move
    // would change the result if it were counted.
    EXPECT_NEAR(viewer->getDistance(), 207.62f - 2.54f, 1e-3f);
    move(viewer, {});
    EXPECT_NEAR(viewer->getDistance(), 207.62f - 2.54f, 1e-3f);
}

TEST_F(CourseBuildActionTest, WithoutStepsNothingIsShownAndNothingBreaks) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        std::string line;
    };
    const std::string good = file({item("a", "110101")}, {});
    // Cutting the text in half leaves elements open, so the parser has to reject it.
    const std::string cut = fiveSteps().substr(0, fiveSteps().size() / 2);
    // The cases hold bare pointers into `good` and `cut`, so both strings must outlive the vector.
    const std::vector<Case> cases = {
        {"missing", nullptr, "the fileAddress: " + modelName() + " not exit"},
        {"cut", cut.c_str(), "initXMLModelData :: XML Parse Error"},
        {"no steps", good.c_str(), ""},
        {"no stepAll", "<model><item><modelTypeName>a</modelTypeName></item></model>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a line logged by the one before cannot satisfy the check
        // below.
        engine::LogSink::getInstance()->clear();
        // The file of the previous case goes first; the "missing" case writes none in its place.
        remove("course/" + modelName());
        if (c.text) put("course/" + modelName(), c.text);
        CourseBuildAction* viewer = enterViewer();
        EXPECT_EQ(viewer->getTOTALINDEX(), 0);
        if (!c.line.empty()) {
            EXPECT_TRUE(logged(c.line));
        }
        // With no steps the range 1 to total + 1 holds only 1, so 0 and 2 are ignored and do not
        // report to the manual.
        for (int s : {1, 0, 2, 1}) viewer->showCurStep(s);
        EXPECT_TRUE(shown(viewer).empty());
        // Shown three times (on entering, then twice at step 1), each time empty.
        EXPECT_EQ(manual->icons, std::vector<std::string>(3, ""));
        EXPECT_EQ(manual->tips, std::vector<std::string>(3, ""));
        EXPECT_TRUE(finite(eye(viewer)));
        manual->removeFromParent();
    }
}

TEST_F(CourseBuildActionTest, NamesWithoutAModelAreSkipped) {
    // b's model is missing; "ghost" names no item at all.
    CourseBuildAction* viewer = enter(file(
        {item("a", "110101"), item("b", "999999")},
        {step({{"a", "(0,0,-10)", "(0,0,0)"}, {"ghost", "(5,0,0)", "(9,0,0)"}}, "a,ghost,b", "ghost"),
         step({{"b", "(0,0,-10)", "(1,0,0)"}}, "b", "b")}));
    EXPECT_EQ(shown(viewer), (std::set<std::string>{"a"}));
    // The step names "ghost" as its part, and without a model there is no key to report, so the
    // icon is empty.
    EXPECT_EQ(manual->icons.back(), "");
    EXPECT_TRUE(logged("no model named \"ghost\""));
    // The aim counts the parts that have a model.
    expectNear(eye(viewer), Vec3(0, 0, (5.08f + 5) * (5.08f + 5)), 2e-3f);
    // A step whose every part lacks a model leaves the camera where it was.
    const Vec3 before = eye(viewer);
    // b is this step's only part and has no model, so there is neither a centre nor an aim to
    // compute.
    viewer->showCurStep(2);
    EXPECT_TRUE(shown(viewer).empty());
    expectNear(eye(viewer), before, 1e-4f);
}

// A key ends up in a name handed to the manual. The suffix "/../x" would add path parts to it, so
// an empty key is reported even though the model itself was made.
TEST_F(CourseBuildActionTest, PartKeysReachTheManualOnlyAsPlainNames) {
    CourseBuildAction* viewer = enter(file({item("a", "110101", "(1,1,1,1)", "/../x"), item("b", "110201", "(1,1,1,1)", "07")},
                                           {step({{"a", "(0,0,-10)", "(0,0,0)"}}, "a", "a"),
                                            step({{"b", "(0,0,-10)", "(0,0,0)"}}, "b", "b")}));
    EXPECT_EQ(manual->icons.back(), "");
    viewer->showCurStep(2);
    EXPECT_EQ(manual->icons.back(), "11020107");
}

// Files for all five languages are written first, and their texts end in a suffix per language, so
// the tip tells which file was opened. Three of the languages are then tried.
TEST_F(CourseBuildActionTest, TheReaderOpensTheLanguagesFileAndARefusalKeepsTheData) {
    for (int language = 0; language < 5; ++language) {
        CommonManager::getInstance()->setLangueType(static_cast<LangueType>(language));
        put("course/" + CommonManager::getInstance()->getResByName("modelInfo", "xml"),
            sim::CourseFixture::modelInfo(3, language));
    }
    const char* const suffixes[] = {"", "_hk", "_en", "_ru", "_sp"};
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        CommonManager::getInstance()->setLangueType(static_cast<LangueType>(language));
        enterViewer();
        EXPECT_EQ(manual->tips.back(), std::string("step 1") + suffixes[language]);
        manual->removeFromParent();
    }

    // The loop ended on language 2, so this viewer starts with that language's data.
    CourseBuildAction* viewer = enterViewer();
    const MyModelData* data = viewer->getModelData();
    ASSERT_NE(data, nullptr);
    const std::string cut = sim::CourseFixture::modelInfo(3, 0).substr(0, 200);
    EXPECT_FALSE(viewer->initXMLModelDataFromBytes(cut.data(), cut.size(), "cut.xml"));
    EXPECT_TRUE(logged("initXMLModelData :: XML Parse Error"));
    // The same pointer as before: a failed parse must leave the old data in use, not replace it
    // with a partly filled object.
    EXPECT_EQ(viewer->getModelData(), data);
    EXPECT_EQ(viewer->getTOTALINDEX(), 3);
}

// The button handlers keep the current and previous step themselves, and they act when a touch
// ends, not when it begins.
TEST_F(CourseBuildActionTest, TheUnboundControlsStepThroughTheModel) {
    CourseBuildAction* viewer = enter(fiveSteps());
    using Touch = engine::ui::Widget::TouchEventType;
    viewer->onBtnPreTouch(nullptr, Touch::ENDED);  // at 1: nothing before it
    EXPECT_EQ(viewer->getCurrentStep(), 1);
    viewer->onBtnNextTouch(nullptr, Touch::BEGAN);
    EXPECT_EQ(viewer->getCurrentStep(), 1);
    // Five of the seven taps lead from 1 to 6; the other two have no effect. Had they counted, the
    // previous step would not be 5 below.
    for (int i = 0; i < 7; ++i) viewer->onBtnNextTouch(nullptr, Touch::ENDED);
    EXPECT_EQ(viewer->getCurrentStep(), 6);  // the finished view is the last
    EXPECT_EQ(viewer->getPreviousStep(), 5);
    viewer->onBtnPreTouch(nullptr, Touch::ENDED);
    EXPECT_EQ(viewer->getShownStep(), 5);
}

TEST_F(CourseBuildActionTest, TheUncalledCameraFormulas) {
    CourseBuildAction* viewer = enter(fiveSteps());
    viewer->showCurStep(1);
    const Vec3 c = viewer->getCentre();
    // (3, 0, 4) has length 5, so it is stretched to (5.08 + 5)² = 101.6064 in its own direction
    // and added to the centre.
    expectNear(viewer->getCamarePos(Vec3(3, 0, 4), 5.08f), c + Vec3(3, 0, 4) * (10.08f * 10.08f / 5), 1e-3f);
    // This call also sets the zoom bounds that the next two lines read, so it has to come before
    // them.
    expectNear(viewer->getCamarePosWithcPos(Vec3(0, 3, 0)), c + Vec3(0, 15, 0), 1e-5f);
    EXPECT_FLOAT_EQ(viewer->getMAXDISTANCEZ(), 30.0f);
    EXPECT_FLOAT_EQ(viewer->getMINDISTANCEZ(), 7.5f);
    for (const Vec3& e : {Vec3(0, 0, 0), Vec3(30, 0, 0), Vec3(0, 45, 0), Vec3(10, -20, 70)}) {
        // The sums 0, 30, 45 and 60 differ, which is enough to tell the cases apart in a failure
        // message.
        SCOPED_TRACE(e.x + e.y + e.z);
        // The angles do not come back in place: (30, 0, 0) returns as (0, 0, -30), since x goes to
        // -z and z to x.
        expectNear(CourseBuildAction::getEulerAngle(CourseBuildAction::getQuaternion(e)),
                   Vec3(e.z, e.y, -e.x), 1e-3f);
    }
    // The sphere has radius 0.5, so its height at the centre is 0.5. Further out a hyperbola takes
    // over: at x = 0.5 it gives 0.5² / 2 / 0.5 = 0.25.
    EXPECT_NEAR(viewer->projectToSphere(0.5f, 0, 0), 0.5f, 1e-7f);
    EXPECT_NEAR(viewer->projectToSphere(0.5f, 0.5f, 0), 0.25f, 1e-7f);
}

}  // namespace

namespace {

// A float ends near 3.4e38, so adding two positions of 3e38 or taking the way from -3e38 to 3e38
// gives 6e38, which is infinite. Once infinity is in a pose or the camera, later subtractions turn
// it into NaN.
TEST_F(CourseBuildActionTest, FarApartPartsKeepPosesAndCameraFinite) {
    // Positions near the float limit: their sums, the ways between them and the eye's distance
    // pass it.
    CourseBuildAction* viewer = enter(file(
        {item("a", "110101"), item("b", "110201")},
        {step({{"a", "(-3e38,3e38,-3e38)", "(3e38,3e38,3e38)"}, {"b", "(3e38,-3e38,3e38)", "(3e38,3e38,-3e38)"}},
              "a,b", "a", "<cPos>(0,0,0)</cPos>"),
         step({{"b", "(1e38,0,0)", "(-1e38,0,0)"}}, "b")}));
    // 3 is the finished view after two steps. Step 1 then comes again on a camera that has been
    // through the drags and pinches of the other steps.
    for (int s : {1, 2, 3, 1}) {
        SCOPED_TRACE(s);
        viewer->showCurStep(s);
        for (int i = 0; i < 3; ++i) {
            // Samples at about 0.31, 0.63 and 0.94 s, all during the second of travel, where the
            // positions are interpolated.
            frames.step(20);
            for (const char* name : {"a", "b"}) EXPECT_TRUE(finite(viewer->findModel(name)->getPosition3D())) << name;
        }
        move(viewer, {touch(1, {1024, 768}, {1536, 768})});
        // The gap goes from 200 to 400, so the zoom runs on the huge distances as well.
        move(viewer, {touch(1, {900, 768}, {800, 768}), touch(2, {1100, 768}, {1200, 768})});
        EXPECT_TRUE(finite(eye(viewer)));
        EXPECT_TRUE(std::isfinite(viewer->getDistance()));
        const Quaternion q = viewer->getCameraRotation();
        // One sum tests all four components, because an infinite or NaN part makes the whole sum
        // non-finite.
        EXPECT_TRUE(std::isfinite(q.x + q.y + q.z + q.w));
    }
}

}  // namespace
