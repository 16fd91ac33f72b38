/*
 * Checks the dispatcher's single observer, which hears custom events ahead of their listeners. It
 * is set apart from the listeners, so removing them leaves it in place, but disabling the
 * dispatcher silences it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"

namespace {

TEST(EventDispatcherObserverTest, HearsEveryCustomEventBeforeItsListenersAndSurvivesListenerRemoval) {
    engine::EventDispatcher dispatcher;
    std::vector<std::string> heard;
    int data = 7;
    dispatcher.setCustomEventObserver([&](const engine::EventCustom& e) {
        heard.push_back("observer " + e.getEventName() +
                        (e.getUserData() == &data ? " data" : ""));
    });
    dispatcher.addCustomEventListener("ping", [&](engine::EventCustom*) { heard.push_back("listener ping"); });

    dispatcher.dispatchCustomEvent("ping", &data);
    dispatcher.dispatchCustomEvent("nobody");  // no listener: still observed
    dispatcher.removeAllEventListeners();
    dispatcher.dispatchCustomEvent("ping");
    dispatcher.setEnabled(false);
    dispatcher.dispatchCustomEvent("off");
    dispatcher.setEnabled(true);
    // An empty function removes the observer, so "after" goes unheard.
    dispatcher.setCustomEventObserver({});
    dispatcher.dispatchCustomEvent("after");

    EXPECT_EQ(heard, (std::vector<std::string>{"observer ping data", "listener ping", "observer nobody",
                                               "observer ping"}));
}

TEST(EventDispatcherObserverTest, AnObserverMayReplaceItselfWhileHearing) {
    engine::EventDispatcher dispatcher;
    int first = 0;
    int second = 0;
    dispatcher.setCustomEventObserver([&](const engine::EventCustom&) {
        ++first;
        // Replaces the function that is still running, so the dispatcher must keep the old one
        // alive until it returns. The new observer first hears the next event, which leaves each
        // count at 1.
        dispatcher.setCustomEventObserver([&](const engine::EventCustom&) { ++second; });
    });
    dispatcher.dispatchCustomEvent("a");
    dispatcher.dispatchCustomEvent("b");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
