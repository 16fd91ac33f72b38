/*
 * Drives touches, custom events, key presses and accelerometer samples through the engine's event
 * dispatcher and checks who hears them and in what order. Handlers append short strings to a
 * shared log, and a test then compares the log with a full expected list, so a missing, extra or
 * misplaced delivery fails it. The usual path is to build nodes under the scene, bind listeners to
 * them, inject input, and compare. Several tests clear the log halfway and change the scene or a
 * listener to see how the next event differs. Handlers also change the dispatcher while it is
 * delivering, which checks that removals, additions and priority changes do not disturb the
 * dispatch under way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;
using engine::Vec2;

namespace {

// Googletest builds a new fixture object for each test, so the log starts empty, while the
// dispatcher comes from the director and is not made here. Tests that check listener counts for a
// whole type therefore need no such listeners left over from earlier tests.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // The new node is not retained here and lives through its parent. A test that takes it off the
    // parent and still needs it must retain it first. Siblings with equal z are drawn in the order
    // they are created, so the one made last hears a touch first.
    Node* node(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

    // A listener on the node that logs "name:phase" and claims when `claim` says so.
    EventListenerTouchOneByOne* listen(Node* n, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name is copied into the handlers, so they never read the node and can still log
        // after it has gone. It also means a clone of the listener logs under the original node's
        // name.
        std::string name = n->getName();
        // Returning false leaves only the "began" line for that touch; moved, ended and cancelled
        // lines appear only for a listener that returned true.
        l->onTouchBegan = [this, name, claim](Touch* t, engine::Event*) {
            log.push_back(name + ":began" + std::to_string(t->getID()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t, engine::Event*) { log.push_back(name + ":moved" + std::to_string(t->getID())); };
        l->onTouchEnded = [this, name](Touch* t, engine::Event*) { log.push_back(name + ":ended" + std::to_string(t->getID())); };
        l->onTouchCancelled = [this, name](Touch* t, engine::Event*) {
            log.push_back(name + ":cancelled" + std::to_string(t->getID()));
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::Scene* scene = nullptr;
    testing_support::TouchInjector touches;
    testing_support::FrameDriver frames;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

// Node listeners hear in reverse draw order. C has z -1 and is drawn before its parent, so the
// drawing runs C, P, A, A1, B, D and the touch runs D, B, A1, A, P, C. A negative fixed priority
// comes before all of these and a positive one after them.
TEST_F(EventDispatcherTest, TopDrawnNodeHearsFirstThenDownTheDrawOrder) {
    Node* p = node(scene, "P");
    Node* a = node(p, "A");
    node(a, "A1");
    node(p, "B");
    node(p, "C", -1);
    node(p, "D", 2);
    // Listeners are added in the order P, A, A1, B, C, D, which differs from the expected order,
    // so a dispatcher that merely kept registration order would fail.
    for (const char* name : {"P", "A", "A1", "B", "C", "D"}) listen(testing_support::TouchInjector::findNode(scene, name), false, false);
    auto* early = EventListenerTouchOneByOne::create();
    early->onTouchBegan = [this](Touch*, engine::Event*) { log.push_back("fixed-1"); return false; };
    dispatcher->addEventListenerWithFixedPriority(early, -1);
    auto* late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, engine::Event*) { log.push_back("fixed+1"); return false; };
    dispatcher->addEventListenerWithFixedPriority(late, 1);

    // Every listener refuses the touch, so the tap's end adds no lines to the log.
    touches.tap(Vec2(10, 10), 3);
    EXPECT_EQ(log, (Log{"fixed-1", "D:began3", "B:began3", "A1:began3", "A:began3", "P:began3", "C:began3", "fixed+1"}));

    // The order follows changes of the graph.
    log.clear();
    // Raising C from -1 to 5 puts it above D's 2, so it goes from last to first among the node
    // listeners. The fixed ones keep their places at both ends.
    testing_support::TouchInjector::findNode(scene, "C")->setLocalZOrder(5);
    touches.tap(Vec2(10, 10), 3);
    EXPECT_EQ(log, (Log{"fixed-1", "C:began3", "D:began3", "B:began3", "A1:began3", "A:began3", "P:began3", "fixed+1"}));
}

// Both nodes would claim, but top is drawn later and asked first. While it swallows, bottom does
// not even get the began call, so it has no claim and stays silent for the move and the end as
// well.
TEST_F(EventDispatcherTest, ClaimantsAloneHearTheRestAndSwallowingStopsTheTouch) {
    Node* bottom = node(scene, "bottom");
    Node* top = node(scene, "top");
    listen(bottom, true, false);
    auto* topListener = listen(top, true, true);
    touches.down(1, Vec2(1, 1));
    touches.move(1, Vec2(2, 2));
    touches.up(1, Vec2(2, 2));
    EXPECT_EQ(log, (Log{"top:began1", "top:moved1", "top:ended1"}));

    log.clear();
    // The flag is changed on a listener that is already registered and takes effect with the next
    // touch, without adding it again.
    topListener->setSwallowTouches(false);
    touches.down(1, Vec2(1, 1));
    touches.move(1, Vec2(2, 2));
    touches.up(1, Vec2(2, 2));
    EXPECT_EQ(log, (Log{"top:began1", "bottom:began1", "top:moved1", "bottom:moved1", "top:ended1", "bottom:ended1"}));
}

// The swallow flag counts as it stands after the handler returns. Touch 1 begins with it false, so
// bottom claims; the moved handler sets it true and bottom misses the move; the ended handler sets
// it false again and bottom hears the end. Reading the flag before the call would give bottom the
// move and cost it the end.
TEST_F(EventDispatcherTest, SwallowingChangedInsideAHandlerAppliesToThatEvent) {
    Node* bottom = node(scene, "bottom");
    Node* top = node(scene, "top");
    listen(bottom, true, false);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(false);
    l->onTouchBegan = [&](Touch* t, engine::Event*) {
        log.push_back("top:began" + std::to_string(t->getID()));
        l->setSwallowTouches(t->getID() == 2);  // the second finger is kept from the bottom
        return true;
    };
    l->onTouchMoved = [&](Touch*, engine::Event*) {
        log.push_back("top:moved");
        l->setSwallowTouches(true);
    };
    l->onTouchEnded = [&](Touch*, engine::Event*) {
        log.push_back("top:ended");
        l->setSwallowTouches(false);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, top);

    touches.down(1, Vec2(1, 1));
    touches.move(1, Vec2(3, 3));
    touches.up(1, Vec2(3, 3));
    EXPECT_EQ(log, (Log{"top:began1", "bottom:began1", "top:moved", "top:ended", "bottom:ended1"}));

    log.clear();
    // For id 2 the began handler turns swallowing on, so bottom is never asked about this touch.
    touches.down(2, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"top:began2"}));
}

TEST_F(EventDispatcherTest, SeveralFingersKeepTheirOwnClaimantsAndLocations) {
    Node* left = node(scene, "left");
    Node* right = node(scene, "right");
    for (Node* n : {left, right}) {
        auto* l = EventListenerTouchOneByOne::create();
        std::string name = n->getName();
        // Each listener claims only its own half. At x 50 the left one compares true with true and
        // claims, while the right one compares true with false and refuses; at x 150 the results
        // swap.
        l->onTouchBegan = [name](Touch* t, engine::Event*) { return (t->getLocation().x < 100) == (name == "left"); };
        l->onTouchMoved = [this, name](Touch* t, engine::Event*) {
            log.push_back(name + ":" + std::to_string(t->getID()) + "@" + std::to_string(int(t->getLocation().x)) +
                          " from " + std::to_string(int(t->getPreviousLocation().x)) + " start " +
                          std::to_string(int(t->getStartLocation().x)));
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    }
    auto* view = engine::Director::getInstance()->getOpenGLView();
    // Ids and locations are matched by position in the two lists: finger 7 starts at x 50 and
    // finger 9 at x 150.
    view->touchesBegan({7, 9}, {Vec2(50, 0), Vec2(150, 0)});
    view->touchesMoved({7, 9}, {Vec2(60, 0), Vec2(170, 0)});
    // The injector carries on a finger that was put down through the view. Its previous location
    // is 170, from the last move, while its start location stays 150.
    touches.move(9, Vec2(180, 0));
    EXPECT_EQ(log, (Log{"left:7@60 from 50 start 50", "right:9@170 from 150 start 150", "right:9@180 from 170 start 150"}));
    EXPECT_EQ(view->activeTouchCount(), 2u);
    // No finger was lifted, so two are still active until this call ends them. Neither listener
    // was given a cancelled handler.
    view->cancelAllTouches();
    EXPECT_EQ(view->activeTouchCount(), 0u);
}

// Changes made in top's handler take hold within the same touch: middle is removed before its turn
// and hears nothing, while bottom is still reached and claims. The spare node is drawn below
// bottom, which swallows, so its new listener logs in neither tap.
TEST_F(EventDispatcherTest, HandlersMayRemoveAndAddListenersAndNodes) {
    Node* bottom = node(scene, "bottom");
    Node* middle = node(scene, "middle");
    Node* top = node(scene, "top");
    Node* spare = node(scene, "spare", -1);
    listen(bottom, true, true);
    auto* middleListener = listen(middle, true, true);
    engine::WeakPtr<Node> weakTop(top);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, engine::Event*) {
        log.push_back("top:began");
        dispatcher->removeEventListener(middleListener);
        listen(spare, true, true);
        top->removeFromParent();  // the handler's own node, with cleanup
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, top);
    touches.tap(Vec2(1, 1), 1);
    EXPECT_EQ(log, (Log{"top:began", "bottom:began1", "bottom:ended1"}));
    // The node may outlive its removal until the frame is over, so the weak pointer is checked
    // only after a step.
    frames.step();
    EXPECT_TRUE(weakTop.expired());

    log.clear();
    touches.tap(Vec2(1, 1), 1);
    EXPECT_EQ(log, (Log{"bottom:began1", "bottom:ended1"}));
}

TEST_F(EventDispatcherTest, ANodeMayDestroyItselfInItsOwnEndedHandler) {
    Node* block = node(scene, "block");
    engine::WeakPtr<Node> weak(block);
    auto* l = EventListenerTouchOneByOne::create();
    // The touch has to be claimed here, or the ended handler that removes the node would not be
    // called.
    l->onTouchBegan = [](Touch*, engine::Event*) { return true; };
    l->onTouchEnded = [block](Touch*, engine::Event*) { block->removeFromParent(); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, block);
    touches.tap(Vec2(0, 0));
    frames.step();
    EXPECT_TRUE(weak.expired());
    // Removing the node with cleanup also takes its listener out of the dispatcher. The count
    // covers the whole type, not just this node.
    EXPECT_EQ(dispatcher->listenerCount(engine::EventListener::Type::TOUCH_ONE_BY_ONE), 0u);
}

TEST_F(EventDispatcherTest, NodeListenersAreSilentWhileTheNodeIsOffTheSceneOrPaused) {
    Node* n = Node::create();
    // This reference keeps the node alive while it has no parent, both before it is first added
    // and after it is taken off.
    n->retain();
    n->setName("n");
    listen(n, false, false);
    touches.tap(Vec2(), 1);
    EXPECT_TRUE(log.empty());
    scene->addChild(n);
    touches.tap(Vec2(), 1);
    EXPECT_EQ(log, (Log{"n:began1"}));
    // Without cleanup the listener stays bound to the node, so adding the node back is enough to
    // make it hear again.
    n->removeFromParentAndCleanup(false);
    touches.tap(Vec2(), 1);
    EXPECT_EQ(log.size(), 1u);
    scene->addChild(n);
    n->pause();
    touches.tap(Vec2(), 1);
    EXPECT_EQ(log.size(), 1u);
    n->resume();
    touches.tap(Vec2(), 1);
    EXPECT_EQ(log.size(), 2u);
    n->release();
}

TEST_F(EventDispatcherTest, RemovingANodesListenersLeavesItsChildren) {
    Node* parent = node(scene, "parent");
    Node* child = node(parent, "child");
    listen(parent, false, false);
    listen(child, false, false);
    auto* custom = engine::EventListenerCustom::create("ping", [this](engine::EventCustom*) { log.push_back("parent:ping"); });
    dispatcher->addEventListenerWithSceneGraphPriority(custom, parent);
    // Takes away the parent's listeners of both kinds, touch and custom, but does not go down to
    // the child, which still logs the tap.
    dispatcher->removeEventListenersForTarget(parent);
    touches.tap(Vec2(), 1);
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"child:began1"}));
}

// A node's listeners are kept with the node: removing any of them (first, middle, last) leaves
// the others paused, resumed and removed with it.
TEST_F(EventDispatcherTest, ANodesListenersFollowItWhicheverOnesAreRemoved) {
    using Type = engine::EventListener::Type;
    // All three listeners on n log the same text, so the log shows how many are left, not which.
    // The loop removes the first, middle and last in turn, since each position is a different case
    // for a stored list.
    for (int removed = 0; removed < 3; ++removed) {
        SCOPED_TRACE(removed);
        log.clear();
        Node* n = node(scene, "n");
        Node* other = node(scene, "other");
        EventListenerTouchOneByOne* ls[3];
        for (auto& l : ls) l = listen(n, false, false);
        listen(other, false, false);
        dispatcher->removeEventListener(ls[removed]);
        EXPECT_FALSE(ls[removed]->isRegistered());
        // Three on n and one on other, less the removed one, leaves three.
        EXPECT_EQ(dispatcher->listenerCount(Type::TOUCH_ONE_BY_ONE), 3u);

        n->pause();
        touches.tap(Vec2(), 1);
        EXPECT_EQ(log, (Log{"other:began1"}));
        n->resume();
        touches.tap(Vec2(), 1);
        // The log was not cleared after the paused tap, so the first entry comes from that one.
        // The resumed tap adds other, drawn last and so heard first, then the two listeners left
        // on n.
        EXPECT_EQ(log, (Log{"other:began1", "other:began1", "n:began1", "n:began1"}));

        dispatcher->removeEventListenersForTarget(n);
        EXPECT_EQ(dispatcher->listenerCount(Type::TOUCH_ONE_BY_ONE), 1u);
        // The node takes listeners again afterwards.
        listen(n, false, false);
        EXPECT_EQ(dispatcher->listenerCount(Type::TOUCH_ONE_BY_ONE), 2u);
        // Both nodes are removed with cleanup so that the next pass starts from a count of zero.
        n->removeFromParent();
        other->removeFromParent();
        EXPECT_EQ(dispatcher->listenerCount(Type::TOUCH_ONE_BY_ONE), 0u);
    }
}

// The listener bound to a node hears before the ones added by name alone. The second listener
// stops the event, so the third never logs "after stop".
TEST_F(EventDispatcherTest, CustomEventsCarryTheirNameAndData) {
    Node* owner = node(scene, "owner");
    int payload = 42;
    auto* bound = engine::EventListenerCustom::create("ReceiveData", [&](engine::EventCustom* e) {
        log.push_back("bound:" + e->getEventName() + "=" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher->addEventListenerWithSceneGraphPriority(bound, owner);
    dispatcher->addCustomEventListener("ReceiveData", [&](engine::EventCustom* e) {
        log.push_back("free:" + std::to_string(*static_cast<int*>(e->getUserData())));
        e->stopPropagation();
    });
    dispatcher->addCustomEventListener("ReceiveData", [&](engine::EventCustom*) { log.push_back("after stop"); });
    dispatcher->addCustomEventListener("courseItem7", [&](engine::EventCustom* e) {
        log.push_back("item:" + std::to_string(reinterpret_cast<intptr_t>(e->getUserData())));
    });

    dispatcher->dispatchCustomEvent("ReceiveData", &payload);
    // The data pointer here carries a plain number rather than an address. The handler converts it
    // back to an integer and must not dereference it.
    dispatcher->dispatchCustomEvent("courseItem7", reinterpret_cast<void*>(intptr_t{-1}));
    dispatcher->dispatchCustomEvent("nobody");
    EXPECT_EQ(log, (Log{"bound:ReceiveData=42", "free:42", "item:-1"}));

    log.clear();
    // Removal by name takes the node-bound listener as well as the free ones, and leaves listeners
    // for other names in place.
    dispatcher->removeCustomEventListeners("ReceiveData");
    dispatcher->dispatchCustomEvent("ReceiveData", &payload);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher->listenerCount(engine::EventListener::Type::CUSTOM, "courseItem7"), 1u);
}

TEST_F(EventDispatcherTest, BackKeyAndAccelerometer) {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](engine::EventKeyboard::KeyCode key, engine::Event*) {
        log.push_back("pressed" + std::to_string(static_cast<int>(key)));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
    engine::EventKeyboard back(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    engine::EventKeyboard release(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&back);
    // The listener has only a pressed handler, so the release event adds nothing to the log.
    dispatcher->dispatchEvent(&release);
    EXPECT_EQ(log, (Log{"pressed6"}));

    log.clear();
    auto* tilt = engine::EventListenerAcceleration::create([&](engine::Acceleration* a, engine::Event*) {
        log.push_back("tilt" + std::to_string(static_cast<int>(a->x * 10)));
    });
    dispatcher->addEventListenerWithSceneGraphPriority(tilt, scene);
    engine::Device* device = engine::Device::getInstance();
    // While the accelerometer is off the sample is refused and not delivered, otherwise "tilt5"
    // would come first in the log. Once it is on, 0.7 times 10 logs "tilt7".
    EXPECT_FALSE(device->injectAcceleration({0.5, 0, 0, 0}));
    engine::Device::setAccelerometerEnabled(true);
    EXPECT_TRUE(device->injectAcceleration({0.7, 0, 0, 0}));
    engine::Device::setAccelerometerEnabled(false);
    EXPECT_EQ(log, (Log{"tilt7"}));
    EXPECT_EQ(device->accelerometerSwitches(), (std::vector<bool>{true, false}));
}

// Manual claims and swallows both fingers, which hides them from other one-by-one listeners but
// not from an all-at-once one. One-by-one listeners are served first, finger by finger, and then
// the viewer gets a single call holding both touches.
TEST_F(EventDispatcherTest, AllAtOnceListenersHearSwallowedTouches) {
    Node* manual = node(scene, "manual");
    Node* viewer = node(scene, "viewer", -1);
    listen(manual, true, true);
    auto* multi = engine::EventListenerTouchAllAtOnce::create();
    multi->onTouchesMoved = [&](const std::vector<Touch*>& all, engine::Event*) {
        log.push_back("viewer:moved x" + std::to_string(all.size()));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(multi, viewer);
    dispatcher->setPriority(multi, 128);
    auto* view = engine::Director::getInstance()->getOpenGLView();
    view->touchesBegan({1, 2}, {Vec2(0, 0), Vec2(10, 10)});
    view->touchesMoved({1, 2}, {Vec2(1, 1), Vec2(12, 12)});
    EXPECT_EQ(log, (Log{"manual:began1", "manual:began2", "manual:moved1", "manual:moved2", "viewer:moved x2"}));

    // Still bound to its node: gone with the node's cleanup.
    log.clear();
    viewer->removeFromParent();
    // Both fingers are still down, so manual keeps its claims from before the viewer was removed.
    view->touchesMoved({1, 2}, {Vec2(2, 2), Vec2(14, 14)});
    EXPECT_EQ(log, (Log{"manual:moved1", "manual:moved2"}));
}

TEST_F(EventDispatcherTest, ClonedListenersWorkOnOtherNodes) {
    Node* a = node(scene, "a");
    Node* b = node(scene, "b");
    auto* original = listen(a, false, false);
    dispatcher->addEventListenerWithSceneGraphPriority(original, b);  // refused: already registered
    // The clone starts out unregistered, so it can be added where the original was refused. With
    // the refused call having no effect, the count is two and the tap logs two lines.
    dispatcher->addEventListenerWithSceneGraphPriority(original->clone(), b);
    touches.tap(Vec2(), 1);
    EXPECT_EQ(log, (Log{"a:began1", "a:began1"}));  // the clone logs with the original's name
    EXPECT_EQ(dispatcher->listenerCount(engine::EventListener::Type::TOUCH_ONE_BY_ONE), 2u);
}

TEST_F(EventDispatcherTest, ClaimantsHearTheRestOfTheirTouchInTheOrderTheSceneHasNow) {
    Node* bottom = node(scene, "bottom");
    node(scene, "top");
    listen(bottom, true, false);
    listen(testing_support::TouchInjector::findNode(scene, "top"), true, false);
    touches.down(1, Vec2(1, 1));
    // Both nodes have already claimed, top first. Raising bottom to 5 leaves the claims alone but
    // changes their order, so bottom hears the move and the end before top.
    bottom->setLocalZOrder(5);
    touches.move(1, Vec2(2, 2));
    touches.up(1, Vec2(2, 2));
    EXPECT_EQ(log, (Log{"top:began1", "bottom:began1", "bottom:moved1", "top:moved1", "bottom:ended1", "top:ended1"}));
}

// A change of z-order moves the listeners of the whole subtree; so does a move to another parent.
TEST_F(EventDispatcherTest, ListenersFollowTheirSubtreeAcrossTheScene) {
    Node* left = node(scene, "left");
    Node* right = node(scene, "right");
    for (Node* n : {node(left, "a"), node(left, "b"), right}) listen(n, false, false);
    // The steps build on one another: each changes the scene the previous one left. For example,
    // with left at -1 under right, the drawing runs left, a, b, right, so the touch is heard by
    // right, b, a. Raising a to 2 only reorders it within left, giving right, a, b.
    struct Step {
        const char* change;
        std::function<void()> apply;
        Log heard;
    };
    const Step steps[] = {
        {"as built", [] {}, {"right:began1", "b:began1", "a:began1"}},
        {"left raised", [&] { left->setLocalZOrder(1); }, {"b:began1", "a:began1", "right:began1"}},
        {"left under right, above it",
         [&] {
             // Held across the move, because taking the node off its parent could otherwise drop
             // the last reference before it is added to right.
             left->retain();
             left->removeFromParentAndCleanup(false);
             right->addChild(left);
             left->release();
         },
         {"b:began1", "a:began1", "right:began1"}},
        {"left under right, below it", [&] { left->setLocalZOrder(-1); }, {"right:began1", "b:began1", "a:began1"}},
        {"a raised within left", [&] { testing_support::TouchInjector::findNode(scene, "a")->setLocalZOrder(2); },
         {"right:began1", "a:began1", "b:began1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        log.clear();
        touches.tap(Vec2(), 1);
        EXPECT_EQ(log, step.heard);
    }
}

TEST_F(EventDispatcherTest, AListenerRemovedAndAddedAgainInOneDispatchIsKeptOnce) {
    Node* owner = node(scene, "owner");
    // Drawn below owner, so in each tap owner's listener has already heard the touch when this
    // node's handler removes it and adds it again.
    Node* other = node(scene, "other", -1);
    auto* again = listen(owner, false, false);
    engine::WeakPtr<engine::EventListener> weak(again);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, engine::Event*) {
        dispatcher->removeEventListener(again);
        dispatcher->addEventListenerWithSceneGraphPriority(again, owner);
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, other);
    touches.tap(Vec2(), 1);
    EXPECT_EQ(dispatcher->listenerCount(engine::EventListener::Type::TOUCH_ONE_BY_ONE), 2u);
    log.clear();
    touches.tap(Vec2(), 1);
    // A single line shows that the listener was not stored twice, and that being added again does
    // not make it hear the same touch a second time.
    EXPECT_EQ(log, (Log{"owner:began1"}));
    dispatcher->removeEventListener(again);
    // After the final removal and a frame, a weak pointer that has not expired would mean a
    // reference was left behind by the repeated removing and adding.
    frames.step();
    EXPECT_TRUE(weak.expired());
}

// A claimant taken away during its touch hears no more of it, and coming back does not give the
// claim back; the other claimants hear the touch to its end.
TEST_F(EventDispatcherTest, AClaimantRemovedDuringItsTouchHearsNoMoreOfIt) {
    struct Case {
        const char* how;
        bool inHandler;  // removed by the top claimant's moved handler, else between events
    };
    for (const Case& c : {Case{"between events", false}, Case{"by another claimant's handler", true}}) {
        SCOPED_TRACE(c.how);
        log.clear();
        Node* bottom = node(scene, "bottom");
        Node* middle = node(scene, "middle");
        Node* top = node(scene, "top");
        listen(bottom, true, false);
        auto* gone = listen(middle, true, false);
        // Keeps the listener alive through the removal, so that the same object can be added back.
        gone->retain();
        auto* topListener = listen(top, true, false);
        auto takeAway = [&] {
            dispatcher->removeEventListener(gone);
            dispatcher->addEventListenerWithSceneGraphPriority(gone, middle);
        };
        topListener->onTouchMoved = [&](Touch*, engine::Event*) {
            log.push_back("top:moved");
            // Top hears the move before middle, so here the claimant is taken away during the very
            // event it was about to receive.
            if (c.inHandler) takeAway();
        };
        touches.down(1, Vec2());
        if (!c.inHandler) takeAway();
        touches.move(1, Vec2(1, 1));
        touches.up(1, Vec2(1, 1));
        EXPECT_EQ(log, (Log{"top:began1", "middle:began1", "bottom:began1", "top:moved", "bottom:moved1", "top:ended1",
                            "bottom:ended1"}));
        // Back in its place for the next touch.
        log.clear();
        // A different touch id begins with fresh claims, so middle is asked again and hears this
        // one to its end.
        touches.tap(Vec2(), 2);
        EXPECT_EQ(log, (Log{"top:began2", "middle:began2", "bottom:began2", "top:ended2", "middle:ended2", "bottom:ended2"}));
        gone->release();
        for (Node* n : {bottom, middle, top}) n->removeFromParent();
    }
}

// A claimant whose node is paused or off the scene for a while misses what happens meanwhile and
// hears the rest of its touch once back.
TEST_F(EventDispatcherTest, AClaimantAwayDuringItsTouchHearsTheRestOnceBack) {
    struct Case {
        const char* how;
        std::function<void(Node*)> away;
        std::function<void(Node*)> back;
    };
    const Case cases[] = {
        {"paused", [](Node* n) { n->pause(); }, [](Node* n) { n->resume(); }},
        {"off the scene", [](Node* n) { n->removeFromParentAndCleanup(false); },
         [this](Node* n) { scene->addChild(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        log.clear();
        Node* n = node(scene, "n");
        n->retain();
        listen(n, true, false);
        // The claim is made here and outlasts the absence, unlike that of a listener that was
        // removed. Only the move made while the node is away is missed, which leaves one moved
        // line out of two moves.
        touches.down(1, Vec2());
        c.away(n);
        touches.move(1, Vec2(1, 1));
        c.back(n);
        touches.move(1, Vec2(2, 2));
        touches.up(1, Vec2(2, 2));
        EXPECT_EQ(log, (Log{"n:began1", "n:moved1", "n:ended1"}));
        n->removeFromParent();
        n->release();
    }
}

// A touch that ends or is cancelled leaves no claim behind: the next touch with the same id goes
// only to those who claim it.
TEST_F(EventDispatcherTest, ANewTouchStartsWithoutTheClaimsOfTheLastOne) {
    Node* bottom = node(scene, "bottom");
    Node* top = node(scene, "top");
    listen(bottom, true, false);
    int begun = 0;
    auto* once = listen(top, true, false);
    // Claims only the first touch: the counter is 1 for the first down and 2 for the second. This
    // handler replaces the logging one, so no "top:began1" appears. If the cancelled touch left
    // its claim behind, top would log the second touch's move and end.
    once->onTouchBegan = [&](Touch*, engine::Event*) { return ++begun == 1; };
    touches.down(1, Vec2());
    touches.cancel(1);
    touches.down(1, Vec2());
    touches.move(1, Vec2(1, 1));
    touches.up(1, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"bottom:began1", "top:cancelled1", "bottom:cancelled1", "bottom:began1", "bottom:moved1",
                        "bottom:ended1"}));
}

// A priority changed by a handler leaves the dispatch under way in its order.
TEST_F(EventDispatcherTest, APriorityChangedWhileDeliveringAppliesFromTheNextEvent) {
    auto fixed = [&](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, engine::Event*) {
            log.push_back(name);
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(l, priority);
        return l;
    };
    auto* a = fixed("a", 1);
    auto* b = fixed("b", 2);
    auto* c = fixed("c", 3);
    // The original handler is copied before it is replaced, and the new one holds that copy by
    // value so it can still call it.
    auto onceA = a->onTouchBegan;
    a->onTouchBegan = [&, onceA](Touch* t, engine::Event* e) {
        dispatcher->setPriority(c, -1);
        dispatcher->setPriority(b, 1);  // ties with a, and counts as added after it
        return onceA(t, e);
    };
    touches.tap(Vec2(), 1);
    touches.tap(Vec2(), 1);
    // The first tap keeps the order it started with, a, b, c, although a's handler has already
    // changed the priorities. The second runs by the new values: c at -1, then a and b both at 1,
    // with a first.
    EXPECT_EQ(log, (Log{"a", "b", "c", "c", "a", "b"}));
}
