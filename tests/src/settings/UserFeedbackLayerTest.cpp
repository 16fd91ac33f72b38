/*
 * Drives the feedback form with injected touches and compares what the simulated server received
 * with what was typed. A form test opens the form in the rig's scene, writes a message, taps
 * Button_3 and waits until the rig has recorded the resulting dialog, because the reply arrives
 * asynchronously. Recorded dialogs pile up in rig.dialogs during a test, so the numbers waited for
 * are running totals. The pattern test at the end needs no form, as it calls the static checks
 * directly.
 */
#include "settings/UserFeedbackLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"
#include "engine/ui/TextField.h"
#include "sim/server/AppServer.h"
#include "support/FirmwareRig.h"
#include "support/TouchInjector.h"

using testing_support::TouchInjector;
using testsupport::FirmwareRig;

namespace {

class UserFeedbackLayerTest : public ::testing::Test {
protected:
    // As the settings screen builds it.
    UserFeedbackLayer* open() {
        // The reference from new goes to the autorelease pool, so once addChild has run the scene
        // keeps the form alive and the returned pointer is only borrowed.
        auto* form = new UserFeedbackLayer();
        EXPECT_TRUE(form->init());
        form->autorelease();
        rig.scene()->addChild(form);
        return form;
    }
    engine::Node* find(const char* name) const { return KelTool::getNodeByName(name, rig.scene()); }
    void write(const std::string& message) { dynamic_cast<engine::ui::TextField*>(find("TextField_1"))->setString(message); }
    void tap(const char* name) { touches.tap(TouchInjector::worldCenter(find(name))); }
    // The fields of the feedback requests the server got so far, decoded.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& r : rig.server().requests()) {
            // The request log is shared by all routes, so other traffic is passed over. A field
            // that cannot be decoded becomes "?", which shows up as a mismatch in the comparison.
            if (r.route != "Support_getData") continue;
            out.push_back("model " + r.field("model") + " type " + r.field("type") + " content \"" +
                          rig.server().decodeField(r.field("content")).value_or("?") + "\" contact " +
                          rig.server().decodeField(r.field("contact_way")).value_or("?"));
        }
        return out;
    }
    // Unlike sent(), this leaves out requests whose status is still 0, so a test can wait for the
    // answers and not merely for the arrival.
    size_t feedbackAnswered() const {
        size_t n = 0;
        for (const auto& r : rig.server().requests()) n += r.route == "Support_getData" && r.status != 0 ? 1 : 0;
        return n;
    }

    FirmwareRig rig;
    TouchInjector touches;
};

}  // namespace

TEST_F(UserFeedbackLayerTest, EachBoxSendsItsTypeWithTheFixedContact) {
    UserFeedbackLayer* form = open();
    // The contact entry took the placeholder field's place, hidden and disabled.
    auto* contact = dynamic_cast<engine::ui::EditBox*>(find("TextField_2"));
    ASSERT_NE(contact, nullptr);
    EXPECT_FALSE(contact->isVisible());
    EXPECT_FALSE(contact->isEnabled());
    EXPECT_EQ(contact->getText(), "13012345678");
    EXPECT_EQ(form->getGroup()->getSelectedButtonIndex(), 0);
    EXPECT_NE(dynamic_cast<engine::ui::RadioButton*>(find("CheckBox_3")), nullptr);

    // The type is not the number in the box's name: CheckBox_4 gives 1 and CheckBox_1 gives 0. The
    // first row relies on the initial selection, the last one comes back to 0 by a tap.
    const struct {
        const char* box;  // nullptr: untouched
        int type;
    } cases[] = {{nullptr, 0}, {"CheckBox_2", 2}, {"CheckBox_3", 3}, {"CheckBox_4", 1}, {"CheckBox_1", 0}};
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        if (c.box) tap(c.box);
        EXPECT_EQ(form->getType(), c.type) << (c.box ? c.box : "none");
        write("Box " + std::to_string(c.type) + " ok");
        tap("Button_3");
        expected.push_back("model 2 type " + std::to_string(c.type) + " content \"Box " + std::to_string(c.type) +
                           " ok\" contact 13012345678");
        // One dialog per send: after the third send exactly three must be on record. It is
        // answered here so that the next round's taps start without it.
        ASSERT_TRUE(rig.waitUntil([&] { return rig.dialogs.size() == expected.size(); }));
        ASSERT_TRUE(rig.answer(true));
    }
    EXPECT_EQ(sent(), expected);
}

TEST_F(UserFeedbackLayerTest, AnEmptyMessageSendsNothingAndEveryResultShowsItsDialog) {
    UserFeedbackLayer* form = open();
    // The field has not been written to yet, so the message is empty. The warning is expected at
    // once, without waiting, because no server is involved.
    tap("Button_3");
    ASSERT_FALSE(rig.dialogs.empty());
    EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("Cannot be blank"));
    EXPECT_TRUE(rig.dialogs.back().onlyOk);
    ASSERT_TRUE(rig.answer(true));
    // A single blank is a message; sent twice, each answer shows, the second re-using the dialog.
    write(" ");
    tap("Button_3");
    tap("Button_3");
    // Both conditions are needed: a reply that has left the server has not necessarily been shown.
    // The total is 3, the blank warning at index 0 and the two successes at 1 and 2.
    ASSERT_TRUE(rig.waitUntil([&] { return feedbackAnswered() == 2 && rig.dialogs.size() == 3; }));
    EXPECT_EQ(rig.dialogs[1].text, FirmwareRig::text("Sent"));
    EXPECT_EQ(rig.dialogs[2].text, FirmwareRig::text("Sent"));
    EXPECT_EQ(sent().size(), 2u);
    ASSERT_TRUE(rig.answer(true));
    // The form keeps its message; a refusal after it has closed still tells.
    rig.server().setReply("Support", "getData", R"({"error":7})");
    tap("Button_3");
    // The form goes while the reply is still outstanding, so it must not be used after this line.
    // The fourth dialog has to come up without it.
    form->removeFromParent();
    ASSERT_TRUE(rig.waitUntil([&] { return rig.dialogs.size() == 4; }));
    EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("networkError"));
}

TEST(UserFeedbackPatternsTest, EmailAndPhone) {
    const struct {
        const char* text;
        bool email;
        bool phone;
    } cases[] = {
        {"a.b-c_d@mail.com", true, false}, {"x@y.co.uk", true, false}, {"x@Y.com", false, false},
        {"x@y.c", false, false},           {"@y.com", false, false},   {"13012345678", false, true},
        {"x@y.abcd", false, false},        {"x@y.com.uk", true, false}, {"x@y.com.u", false, false},
        {"14712345678", false, true},      {"15412345678", false, false}, {"1301234567", false, false},
        {"18112345678", false, false},     {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserFeedbackLayer::StringVerificationEmail(c.text), c.email) << c.text;
        EXPECT_EQ(UserFeedbackLayer::StringVerificationPhone(c.text), c.phone) << c.text;
    }
}
