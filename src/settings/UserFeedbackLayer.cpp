/*
 * Builds the feedback form from a layout, swaps some of its nodes for working controls and submits
 * what the user enters through an HTTP client. init() puts an EditBox in the contact field's place
 * under the same name and radio buttons in place of the boxes; their group reports a choice to
 * onSelect(), which keeps the kind in `type`. onClickOkItem() looks the fields up again by name,
 * so those names tie building and submitting together. The two StringVerification functions work
 * on their argument alone, scanning it from left to right in runs of allowed characters.
 */
#include "settings/UserFeedbackLayer.h"


#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "net/KelHttpClient.h"
#include "ui/DialogFactory.h"
#include "ui/LayerMask.h"
#include "ui/VisibleRect.h"

namespace {

const std::string& text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }

// No answer callback is passed, so nothing here runs when the dialog is closed.
void showResult(const char* key) {
    DialogFactory::getInstance()->showDialog(text("toast"), text(key), nullptr, nullptr, true, "dialog");
}

}  // namespace

// onSelect() indexes the array with a run-time value, which needs it to exist in storage. Before
// C++17 that takes this definition; since then the in-class member is implicitly inline and this
// line merely repeats it.
constexpr int UserFeedbackLayer::kTypes[4];

bool UserFeedbackLayer::init() {
    if (!engine::Layer::init()) return false;
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    // A missing layout does not make init() fail: the layer then holds at most the mask, and
    // everything below, which needs `root`, is skipped.
    if (!root) return true;
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(VisibleRect::center());
    root->setName("ui_settingUserFeedbackLayer");
    addChild(root);

    const struct {
        const char* node;
        const char* key;
    } labels[] = {{"Text_2", "set_userFeedBack2"}, {"Text_3", "UserFeedback1"}, {"Text_4", "UserFeedback2"},
                  {"Text_4_0", "ElementName1"},    {"Text_4_1", "book_build"},  {"Text_5", "UserFeedback5"},
                  {"Text_6", "UserFeedback6"}};
    for (const auto& label : labels) {
        // The cast gives null both for a missing node and for one of another type, so a changed
        // layout loses that label and nothing else.
        if (auto* t = dynamic_cast<engine::ui::Text*>(root->getChildByName(label.node))) t->setString(text(label.key));
    }
    if (auto* back = dynamic_cast<engine::ui::Widget*>(root->getChildByName("return"))) {
        back->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
            // This comes last because removal can destroy the layer, and the lambda with it.
            removeFromParentAndCleanup(true);
        });
        // The position is converted from the layout's own value, so this should run once per
        // layout; a second pass would convert an already converted position.
        back->setPosition(CommonManager::getInstance()->convertPos(back->getPosition()));
    }

    // Fetched before the EditBox is made, since that takes the same name and a later search could
    // find either of them.
    auto* contactField = dynamic_cast<engine::ui::TextField*>(KelTool::getNodeByName("TextField_2", this));
    if (auto* message = dynamic_cast<engine::ui::TextField*>(KelTool::getNodeByName("TextField_1", this))) {
        message->setPlaceHolderColor(engine::Color3B(220, 220, 220));
        message->setPlaceHolder(text("UserFeedback7"));
    }
    if (contactField) {
        contactField->setPlaceHolder(text("UserFeedback8"));
        // The contact entry takes the placeholder field's place; it stays hidden and disabled, so
        // every submission carries the fixed contact.
        auto* background = engine::ui::Scale9Sprite::create(kEntryBackground);
        auto* entry = background ? engine::ui::EditBox::create(contactField->getContentSize(), background) : nullptr;
        if (entry) {
            entry->setName("TextField_2");
            entry->setPosition(contactField->getPosition());
            const std::string font = engine::FileUtils::getInstance()->fullPathForFilename(kFont);
            const float size = contactField->getFontSize();
            entry->setFontColor(engine::Color4B(144, 167, 178, 255));
            entry->setFont(font, size);
            entry->setPlaceHolder(contactField->getPlaceHolder());
            entry->setPlaceholderFont(font, size);
            entry->setPlaceholderFontColor(engine::Color4B(144, 167, 178, 255));
            entry->setReturnType(engine::ui::EditBox::KeyboardReturnType::DEFAULT);
            entry->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
            entry->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
            // From here `root` holds the entry, and the lookup in onClickOkItem() can reach it.
            root->addChild(entry);
            background->setVisible(false);
            entry->setVisible(false);
            entry->setEnabled(false);
            entry->setText(kContact);
        }
        contactField->setEnabled(false);
        // The old field goes last, after its size, position, font size and placeholder have been
        // read. With it gone, "TextField_2" names the EditBox alone.
        contactField->removeFromParent();
    }

    group = engine::ui::RadioButtonGroup::create();
    if (group) {
        group->addEventListener([this](engine::ui::RadioButton*, int index, engine::ui::RadioButtonGroup::EventType) {
            onSelect(index);
        });
        // `group` is a plain pointer; being a child of `root` is what keeps the group alive for as
        // long as the form.
        root->addChild(group);
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "CheckBox_" + std::to_string(i);
        engine::Node* box = root->getChildByName(name);
        auto* button = engine::ui::RadioButton::create(kBox, kBoxMark);
        // A box that is missing from the layout, or a button that cannot be made, is passed over
        // and the others are still built.
        if (!box || !button) continue;
        type = 0;
        button->setName(name);
        // The button takes over the box's name and place before the box is removed, so the layout
        // still decides where each choice stands.
        button->setPosition(box->getPosition());
        if (group) group->addRadioButton(button);
        root->addChild(button);
        box->removeFromParent();
    }

    if (auto* submit = dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_3"))) {
        submit->addClickEventListener([this](engine::Ref* sender) { onClickOkItem(sender); });
        submit->setTitleText(text("Submit"));
    }
    return true;
}

void UserFeedbackLayer::onSelect(int index) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    KelTool::kelLog("choice index ==%d", index);
    // `index` is the place in the group, not the number sent: the second button, index 1, gives
    // kind 2, and the fourth, index 3, gives kind 1. An index outside 0 to 3 leaves the earlier
    // kind in force.
    if (index >= 0 && index < 4) type = kTypes[index];
}

void UserFeedbackLayer::onClickOkItem(engine::Ref*) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    auto* entry = dynamic_cast<engine::ui::EditBox*>(KelTool::getNodeByName("TextField_2", this));
    auto* field = dynamic_cast<engine::ui::TextField*>(KelTool::getNodeByName("TextField_1", this));
    // Without an EditBox the contact is sent as an empty string; the submission is not held back
    // for it.
    const std::string contact = entry ? entry->getText() : std::string();
    const std::string message = field ? field->getString() : std::string();
    // Only a message of length zero is refused; a missing field counts as one too.
    if (message.empty()) {
        showResult("Cannot be blank");
        return;
    }
    auto client = KelHttpClient::create();
    if (!client) return;
    // Touches nothing of the form: the answer may come after it has closed.
    client->setCallBack([](int result) { showResult(result == 0 ? "Sent" : "networkError"); });
    client->submitFeedBack(type, message, contact);
}

// The form's patterns, matched by hand: the e-mail one is
// ^[A-Za-z0-9_.-]+@[a-z0-9]+\.[a-z]{2,3}(\.[a-z]{2})?$ and the phone one
// ^1(3\d|47|5([0-3]|[5-9])|8(0|2|[5-9]))\d{8}$.
namespace {

// Plain ASCII ranges, independent of the locale. Bytes of a multi-byte UTF-8 character fall
// outside them whether char is signed or not.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// The length of the run of characters from `at` that pass `test`.
template <class Test>
size_t run(const std::string& text, size_t at, Test test) {
    // The bound is tested before the character is read, so an `at` at or beyond the end gives 0.
    size_t n = 0;
    while (at + n < text.size() && test(text[at + n])) ++n;
    return n;
}

}  // namespace

bool UserFeedbackLayer::StringVerificationEmail(std::string text) {
    const size_t local = run(text, 0, [](char c) {
        return isDigit(c) || isLower(c) || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '-';
    });
    // The length test guards the read of text[local] when the local part runs to the end.
    if (local == 0 || local >= text.size() || text[local] != '@') return false;
    size_t at = local + 1;
    const size_t host = run(text, at, [](char c) { return isDigit(c) || isLower(c); });
    if (host == 0) return false;
    at += host;
    if (at >= text.size() || text[at] != '.') return false;
    const size_t top = run(text, ++at, isLower);
    if (top < 2 || top > 3) return false;
    at += top;
    if (at == text.size()) return true;
    return text[at] == '.' && run(text, at + 1, isLower) == 2 && at + 3 == text.size();
}

// The first line settles the length and that all characters are digits, so the rest need only
// compare the second and third. "14712345678" passes, while "15412345678" and "18112345678" do
// not.
bool UserFeedbackLayer::StringVerificationPhone(std::string text) {
    if (text.size() != 11 || text[0] != '1' || run(text, 1, isDigit) != 10) return false;
    const char a = text[1];
    const char b = text[2];
    return a == '3' || (a == '4' && b == '7') || (a == '5' && b != '4') || (a == '8' && (b == '0' || b == '2' || b >= '5'));
}
