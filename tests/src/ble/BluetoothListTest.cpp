/*
 * Follows a found device from its text to the connect call and the change of screens. The tests
 * open the host, report texts through BlueService and step frames, since the pick takes effect
 * only after a delay. A result is read from the recorded connect calls and from which screens the
 * host still holds. Two guards are covered: the scan screen picks once, and the host opens one
 * connect screen.
 */
#include <string>
#include <vector>

#include "ble/BlueConnet.h"
#include "ble/BluetoothList.h"
#include "tests/src/ble/ConnectionFixture.h"

namespace {

// The scan screen in its host, fed found-device texts as the radio would hand them over.
class BluetoothListTest : public ConnectionFixture {
protected:
    // The base class creates the radio, so its SetUp() has to run before the range can be cleared.
    void SetUp() override {
        ConnectionFixture::SetUp();
        // Only the texts a test reports are found.
        radio->range().clear();
    }
    // Looked up afresh each time, because the screen leaves the scene after a pick; the result is
    // then null.
    BluetoothList* scanList() const {
        return dynamic_cast<BluetoothList*>(testing_support::TouchInjector::findNode(scene, "BluetoothList"));
    }
    // Counts only direct children of the layout root. Without a host the loop runs over an empty
    // vector and gives 0.
    size_t connectScreens() const {
        auto* root = host() ? static_cast<BlueCommon*>(host())->getLayoutRoot() : nullptr;
        size_t n = 0;
        for (engine::Node* child : root ? root->getChildren() : std::vector<engine::Node*>()) {
            n += dynamic_cast<BlueConnet*>(child) ? 1 : 0;
        }
        return n;
    }
    static void found(const std::string& text) { BlueService::getInstance()->foundedDeviceChanged(text); }
};

// The name must contain "Orrin" in exactly this case, at any position. The address is the part
// between the first and second "&", so "Orrin&AA:02&more&parts" connects to AA:02. A missing or
// empty address is ignored, and bytes that are not valid UTF-8 or a name of 4000 characters do no
// harm to the match.
TEST_F(BluetoothListTest, OnlyANewNameWithTheControllerPrefixIsTaken) {
    struct Case {
        std::string text;
        std::string connectsTo;  // "" none
    };
    const Case cases[] = {
        {"Orrin-RC01&C8:FD:19:4A:00:01", "C8:FD:19:4A:00:01"},
        {"Orrin&AA:02&more&parts", "AA:02"},
        {"MyOrrinBot&AA:03", "AA:03"},
        {"orrin-rc01&AA:04", ""},
        {"ORRIN&AA:05", ""},
        {"Headset-7&AA:06", ""},
        {"Orrin-RC01", ""},
        {"Orrin&", ""},
        {"&AA:08", ""},
        {"&&", ""},
        {"", ""},
        {"Orrin\xff\xfe\x80 bot&AA:09", "AA:09"},
        {std::string(4000, 'x') + "Orrin&AA:10", "AA:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        android::JavaLayer::getInstance()->registry().clearCalls();
        // A case that connected leaves the host on another screen, so each case starts with a new
        // host and no recorded calls.
        if (host()) host()->removeFromParent();
        ASSERT_NE(openHost(), nullptr);
        step(2);
        found(c.text);
        // One second, longer than both delays, so a missing connect call means that the text was
        // refused and not that it is still waiting.
        step(64);
        const std::vector<std::string> connects = callsTo("connect");
        if (c.connectsTo.empty()) {
            EXPECT_TRUE(connects.empty());
            EXPECT_NE(scanList(), nullptr);
        } else {
            EXPECT_EQ(connects, std::vector<std::string>{"\"" + c.connectsTo + "\""});
            EXPECT_EQ(scanList(), nullptr);
        }
    }
}

TEST_F(BluetoothListTest, ThePickConnectsAfterPointFourSecondsAndTheScreenGoesAfterPointSeven) {
    ASSERT_NE(openHost(), nullptr);
    step(2);
    found("Orrin-RC01&AA:01");
    EXPECT_TRUE(scanList()->hasPicked());
    int frames = 0;
    while (callsTo("connect").empty() && frames < 64) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 26);  // the first frame at 0.4 s or later with dt = 1/64
    EXPECT_EQ(connectScreens(), 1u);
    while (scanList() && frames < 64) {
        step();
        ++frames;
    }
    // The count runs on from the pick: 44/64 s is 0.6875 and still short of 0.7, 45/64 s is 0.703.
    EXPECT_EQ(frames, 45);
}

TEST_F(BluetoothListTest, OneControllerIsPickedWhateverComesAfter) {
    ASSERT_NE(openHost(), nullptr);
    step(2);
    const size_t scansBefore = callsTo("scanLeDevice").size();
    found("Orrin-RC01&AA:01");
    // About 0.2 s, so the second controller turns up while the first pick is still waiting to
    // connect.
    step(13);
    found("Orrin-RC02&AA:02");  // a second controller within the screen's last 0.7 s
    found("Orrin-RC01&AA:01");
    ASSERT_TRUE(tap("refresh"));
    // After a pick the refresh button must not start another scan.
    EXPECT_EQ(callsTo("scanLeDevice").size(), scansBefore);
    step(64);
    EXPECT_EQ(callsTo("connect"), std::vector<std::string>{"\"AA:01\""});
    EXPECT_EQ(connectScreens(), 1u);
}

// Both calls go straight to the list, so only the host's own guard can keep the second pick from
// opening another connect screen.
TEST_F(BluetoothListTest, TheHostTakesOneChoice) {
    ASSERT_NE(openHost(), nullptr);
    step(2);
    BluetoothList* list = scanList();
    ASSERT_NE(list, nullptr);
    // Two picks by hand, past the screen's own guard.
    list->addBluetoothItem("AA:01", "first");
    list->addBluetoothItem("AA:02", "second");
    step(64);
    EXPECT_EQ(connectScreens(), 1u);
}

}  // namespace
