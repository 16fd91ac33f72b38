// The dispatcher keeps its touch order as the scene changes instead of working it out per touch.
// These tests drive a scene through many random changes and check every touch against the order
// read afresh from the tree as it is drawn, so a listener left in a stale place shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/TouchInjector.h"

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Vec2;

namespace {

using Log = std::vector<std::string>;

class ListenerOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        for (Node* n : nodes) n->release();
    }

    Node* makeNode(Node* parent, int z) {
        Node* n = Node::create();
        n->retain();  // kept by the test, so nodes taken off the scene can come back
        nodes.push_back(n);
        if (parent) parent->addChild(n, z);
        return n;
    }

    // Claims every touch and lets it through, so each touch's claimants are all who heard it.
    void listen(Node* n) {
        auto* l = EventListenerTouchOneByOne::create();
        const std::string name = "L" + std::to_string(nextName++);
        l->onTouchBegan = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " began");
            return true;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { log.push_back(name + " ended"); };
        dispatcher->addEventListenerWithSceneGraphPriority(l, n);
        listeners[n].push_back({name, l});
    }

    // The nodes as drawn: children below 0 first, then the node, then the other children, each
    // group in the order the node keeps its children.
    static void drawOrder(Node* n, std::vector<Node*>& out) {
        for (Node* child : n->getChildren()) {
            if (child->getLocalZOrder() < 0) drawOrder(child, out);
        }
        out.push_back(n);
        for (Node* child : n->getChildren()) {
            if (child->getLocalZOrder() >= 0) drawOrder(child, out);
        }
    }

    std::vector<Node*> onScene() const {
        std::vector<Node*> out;
        drawOrder(scene, out);
        return out;
    }

    // Names of the listeners in delivery order: the node drawn last first, a node's own listeners
    // in the order they were added.
    std::vector<std::string> expectedOrder() const {
        std::vector<Node*> drawn = onScene();
        std::vector<std::string> out;
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            auto found = listeners.find(*it);
            if (found == listeners.end()) continue;
            for (const auto& entry : found->second) out.push_back(entry.first);
        }
        return out;
    }

    static Log phase(const std::vector<std::string>& names, const std::string& what) {
        Log out;
        for (const auto& name : names) out.push_back(name + " " + what);
        return out;
    }

    static std::vector<std::string> keep(const std::vector<std::string>& names, const std::set<std::string>& wanted) {
        std::vector<std::string> out;
        for (const auto& name : names) {
            if (wanted.count(name)) out.push_back(name);
        }
        return out;
    }

    template <class T>
    const T& pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    }
    int randomZ() { return std::uniform_int_distribution<int>(-2, 2)(rng); }

    static void subtree(Node* n, std::set<Node*>& out) {
        out.insert(n);
        for (Node* child : n->getChildren()) subtree(child, out);
    }

    // One random change of the scene or of its listeners; returns what it did.
    std::string change() {
        std::vector<Node*> drawn = onScene();
        std::vector<Node*> movable;
        for (Node* n : drawn) {
            if (n != scene) movable.push_back(n);
        }
        std::vector<Node*> off;
        for (Node* n : nodes) {
            if (!n->getParent()) off.push_back(n);
        }
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
            case 0:
                if (movable.empty()) break;
                {
                    Node* n = pick(movable);
                    int z = randomZ();
                    n->setLocalZOrder(z);
                    return "z-order " + std::to_string(z);
                }
            case 1:
                if (movable.empty()) break;
                {
                    Node* n = pick(movable);
                    std::set<Node*> inside;
                    subtree(n, inside);
                    std::vector<Node*> targets;
                    for (Node* t : drawn) {
                        if (!inside.count(t)) targets.push_back(t);
                    }
                    Node* target = pick(targets);
                    n->removeFromParentAndCleanup(false);
                    target->addChild(n, randomZ());
                    return "moved to another parent";
                }
            case 2:
                if (movable.size() < 4) break;
                pick(movable)->removeFromParentAndCleanup(false);
                return "taken off the scene";
            case 3:
                if (off.empty()) break;
                pick(drawn)->addChild(pick(off), randomZ());
                return "put back on the scene";
            case 4: {
                Node* n = makeNode(pick(drawn), randomZ());
                if (rng() % 2) listen(n);
                return "new node";
            }
            case 5:
                listen(pick(nodes));
                return "listener added";
            case 6: {
                std::vector<Node*> with;
                for (const auto& entry : listeners) {
                    if (!entry.second.empty()) with.push_back(entry.first);
                }
                if (with.empty()) break;
                auto& own = listeners[pick(with)];
                auto victim = own.begin() + static_cast<long>(rng() % own.size());
                dispatcher->removeEventListener(victim->second);
                own.erase(victim);
                return "listener removed";
            }
        }
        return "nothing";
    }

    std::set<std::string> heardBegan() const {
        std::set<std::string> out;
        for (const auto& line : log) {
            if (line.size() > 6 && line.compare(line.size() - 6, 6, " began") == 0) out.insert(line.substr(0, line.size() - 6));
        }
        return out;
    }

    void buildStartingScene() {
        for (int i = 0; i < 6; ++i) {
            Node* top = makeNode(scene, randomZ());
            listen(top);
            for (int j = 0; j < 3; ++j) {
                Node* child = makeNode(top, randomZ());
                if (j != 1) listen(child);
            }
        }
    }

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::Scene* scene = nullptr;
    std::vector<Node*> nodes;
    std::map<Node*, std::vector<std::pair<std::string, EventListenerTouchOneByOne*>>> listeners;
    testing_support::TouchInjector touches;
    Log log;
    std::mt19937 rng{20261227};
    int nextName = 0;
};

}  // namespace

// A change between a touch's start and its move: the start goes down the order as it was, the
// rest of the touch to the same claimants in the order as it is now.
TEST_F(ListenerOrderTest, EveryTouchFollowsTheSceneAsDrawnThroughRandomChanges) {
    buildStartingScene();
    for (int step = 0; step < 300; ++step) {
        std::vector<std::string> before = expectedOrder();
        log.clear();
        touches.down(1, Vec2());
        const std::string what = change();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_EQ(log, phase(before, "began"));

        const std::vector<std::string> claimants = keep(expectedOrder(), heardBegan());
        log.clear();
        touches.move(1, Vec2(1, 1));
        ASSERT_EQ(log, phase(claimants, "moved"));
        log.clear();
        touches.up(1, Vec2(1, 1));
        ASSERT_EQ(log, phase(claimants, "ended"));
    }
}

// Changes made by a handler leave the order of the dispatch under way as it was: a removed
// listener and one whose node left the scene hear nothing more, one added hears from the next
// touch on; the next touch sees the scene as it is.
TEST_F(ListenerOrderTest, ChangesMadeWhileATouchIsDeliveredApplyFromTheNextTouch) {
    buildStartingScene();
    std::string what;
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        what = change();
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(first, -1);
    for (int step = 0; step < 300; ++step) {
        std::vector<std::string> before = expectedOrder();
        log.clear();
        touches.tap(Vec2(), 1);
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        // Who can still hear once the handler has run, among those there before it.
        const std::vector<std::string> after = expectedOrder();
        const std::vector<std::string> stayed = keep(before, std::set<std::string>(after.begin(), after.end()));
        Log wanted = phase(stayed, "began");
        Log ends = phase(keep(after, heardBegan()), "ended");
        wanted.insert(wanted.end(), ends.begin(), ends.end());
        ASSERT_EQ(log, wanted);
    }
}
