/*
 * Drives the notice dialog through simulated taps and stepped frames, with its input prepared as a
 * picture in the writable folder and a one-entry list in CommonManager. The list has to be set
 * before the dialog is created. Results are read from the fakes around it: the device's list of
 * opened URLs, the recorded page events and the log of sound effects.
 */
#include <string>
#include <vector>

#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/base/Device.h"
#include "engine/ui/Button.h"
#include "sim/server/PngFiles.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/NoticeDialog.h"

using sim::PngFiles;

namespace {

class NoticeDialogTest : public UiFixture {
protected:
    // The opened URLs live in the device singleton, so they are cleared here on top of what the
    // base fixture resets.
    void SetUp() override {
        UiFixture::SetUp();
        engine::Device::getInstance()->reset();
    }
    // One notice whose picture is a 64 x 48 PNG in the writable folder (or `picture` bytes).
    void notice(const std::string& url, const std::string* picture = nullptr) {
        const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
        std::filesystem::create_directories(writable + "notice");
        if (picture) {
            std::ofstream(writable + "notice/notice_1.png", std::ios::binary) << *picture;
        } else {
            // A failed ASSERT returns from this helper alone: the notice list would keep its
            // former content and the calling test would go on.
            ASSERT_TRUE(PngFiles::write(writable + "notice/notice_1.png", 64, 48));
        }
        NoticeInfo info;
        info.url = url;
        info.imgFile = "notice/notice_1.png";
        info.isReady = true;
        CommonManager::getInstance()->setNoticeList({info});
    }
    NoticeDialog* open() {
        // Closing takes the dialog out of the scene. The reference held by keep lets a test still
        // call getParent on it afterwards.
        NoticeDialog* dialog = keep(NoticeDialog::create());
        EXPECT_NE(dialog, nullptr);
        scene->addChild(dialog);
        return dialog;
    }
    void tap(NoticeDialog* dialog, const char* name) {
        touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName(name, dialog)));
    }
    static size_t pageEvents() {
        return android::JavaLayer::getInstance()->dataTolstatHelper().count("recordPage", "NoticeDialog");
    }
};

TEST_F(NoticeDialogTest, TheFirstNoticeZoomsInAtItsOwnSize) {
    notice("http://example.org/news");
    NoticeDialog* dialog = open();
    EXPECT_EQ(pageEvents(), 1u);
    engine::ui::Button* picture = dialog->getPictureButton();
    EXPECT_EQ(picture->getNormalFile(), engine::FileUtils::getInstance()->getWritablePath() + "notice/notice_1.png");
    EXPECT_EQ(picture->getContentSize(), engine::Size(64, 48));
    // The zoom changes the scale and leaves the content size alone: the 64 x 48 picture first
    // shows as 25.6 x 19.2 and reaches its full size after 0.4 s.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.4f);
    frames.stepSeconds(0.4f);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
}

TEST_F(NoticeDialogTest, ThePictureOpensOnlyWebLinksAndClosesTheDialog) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The link's scheme decides whether it is opened: http and https are, the other two schemes
    // and the empty link are not. The dialog closes in all five cases.
    for (const Case& c : {Case{"http://example.org/news", true}, Case{"https://example.org/a?b=1", true},
                          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false}, Case{"", false}}) {
        // The check below compares the whole list of opened URLs, so those of the previous case
        // must be gone.
        engine::Device::getInstance()->reset();
        notice(c.url);
        NoticeDialog* dialog = open();
        frames.stepSeconds(0.4f);
        // The copy is opened, whatever the list holds by then.
        NoticeInfo other;
        other.url = "http://example.org/other";
        CommonManager::getInstance()->setNoticeList({other});
        tap(dialog, "icon");
        EXPECT_EQ(dialog->getParent(), nullptr) << c.url;
        const auto& opened = engine::Device::getInstance()->openedURLs();
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
}

TEST_F(NoticeDialogTest, WithoutANoticeOrItsPictureOnlyCloseWorksAndTakesASecond) {
    const std::string broken = "not a png";
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 0) {
            CommonManager::getInstance()->setNoticeList({});
        } else {
            notice("http://example.org/news", &broken);
        }
        NoticeDialog* dialog = open();
        EXPECT_FALSE(dialog->getPictureButton()->getRendererNormal()->hasPicture()) << variant;
        if (variant == 0) {
            touches.tap(engine::Vec2(1024, 768));  // where the picture would be
            EXPECT_EQ(dialog->getParent(), scene);
        }
        tap(dialog, "close");
        // The two steps bracket the closing time of one second: the dialog is still in the scene
        // at 0.95 s and gone at 1.05 s.
        frames.stepSeconds(0.95f);
        EXPECT_EQ(dialog->getParent(), scene) << variant;
        frames.stepSeconds(0.1f);
        EXPECT_EQ(dialog->getParent(), nullptr) << variant;
        EXPECT_TRUE(engine::Device::getInstance()->openedURLs().empty());
    }
    // The sound log runs across both variants, so two entries mean one close sound per round and
    // none for the tap where the picture would be.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>(2, VoiceManager::getVoiceFile(VOICE_CLOSE)));
}

}  // namespace
