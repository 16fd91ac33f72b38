/*
 * Drives the share card through editing, saving, capturing and sharing, and checks both what it
 * shows and what CourseManager has stored. The stored stage decides the mode a card opens in, so
 * tests that need a certain record write it before opening the card. Confirming a pop-up changes
 * only the card; "finish" stores the entries and switches to the saved mode, where "share"
 * captures the card to a picture and opens the chooser. Failing saves are provoked by putting
 * directories where files belong, and late results by destroying the card before its pop-ups
 * answer.
 */
#include <cmath>
#include <string>
#include <vector>

#include "course/AgeChoice.h"
#include "course/CourseProgram.h"
#include "course/CourseScreens.h"
#include "course/CourseShare.h"
#include "course/PhotoChoice.h"
#include "course/SexChoice.h"
#include "course/TimeChoice.h"
#include "core/AppSettings.h"
#include "engine/ui/ImageView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/EditBox.h"
#include "tests/src/course/ShareCardFixture.h"
#include "ui/KelEditBox.h"
#include "ui/PopMenu.h"
#include "ui/ShareChoice.h"

using sim::PngFiles;

namespace {

class CourseShareTest : public ShareCardFixture {
protected:
    // The reference taken by keep() outlives removeFromParent(), so a closed card can still be
    // asked for its parent. It also means that removing a card does not destroy it while its entry
    // in kept_ remains.
    CourseShare* openCard(int courseId = 1, const std::string& title = "小车") {
        engine::ValueMap info;
        info["name"] = engine::Value(title);
        CourseShare* card = keep(CourseShare::create(courseId, CourseInfoMap(info)));
        EXPECT_NE(card, nullptr);
        scene->addChild(card);
        return card;
    }
    // Needs an entry box that is already open. The text is set directly instead of key by key, and
    // the tap on the done button is what hands it to the card.
    void typeInto(const std::string& text) {
        KelEditBox* box = popUp<KelEditBox>();
        ASSERT_NE(box, nullptr);
        box->getEditBox()->setText(text);
        touches.tap(testing_support::TouchInjector::worldCenter(box->getDoneButton()));
    }
};

}  // namespace

TEST_F(CourseShareTest, OpensInTheModeItsStageSays) {
    struct Case {
        int stage;
        bool saved;
    };
    // Stage 4 opens the saved mode, with edit and share; 0 and 3 open the editing mode, with
    // finish and an enabled photo button.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.stage);
        CourseShareData card;
        card.name = "Mia";
        storeCard(1, c.stage, card);
        CourseShare* share = openCard();
        EXPECT_EQ(shown(share, "btnList"), !c.saved);
        EXPECT_EQ(shown(share, "finish"), !c.saved);
        EXPECT_EQ(shown(share, "edit"), c.saved);
        EXPECT_EQ(shown(share, "share"), c.saved);
        EXPECT_EQ(button(share, "photoBtn")->isEnabled(), !c.saved);
        EXPECT_EQ(text(share, "name"), "Mia");
        share->removeFromParent();
    }
}

TEST_F(CourseShareTest, AFirstOpeningShowsTheDefaultsAndFinishStoresEmptyTexts) {
    CourseShare* share = openCard();
    EXPECT_EQ(text(share, "title"), "小车");
    EXPECT_EQ(text(share, "name"), "填写姓名");
    EXPECT_EQ(text(share, "desc"), "填写搭建心得");
    EXPECT_EQ(text(share, "age"), "3");
    EXPECT_EQ(text(share, "date"), "2017年1月1日");
    EXPECT_EQ(text(share, "time"), "0小时0分钟");
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(KelTool::getNodeByName("sex", share))->getRenderFile(),
              ShareCardCore::kSexPictures[0]);
    tap(share, "finish");
    const CourseStageInfo stored = CourseManager::getInstance()->getCourseStage(1);
    EXPECT_EQ(stored.stage, 4);
    // The placeholders are shown, never stored.
    EXPECT_EQ(stored.shareData.name, "");
    EXPECT_EQ(stored.shareData.desc, "");
    share->removeFromParent();

    share = openCard();
    EXPECT_FALSE(shown(share, "finish"));
    EXPECT_EQ(text(share, "name"), "填写姓名");
    tap(share, "edit");
    tap(share, "nameEdit");
    KelEditBox* box = popUp<KelEditBox>();
    ASSERT_NE(box, nullptr);
    // The box opens empty although the card displays a placeholder, so that text cannot be taken
    // over as a typed name. The hint in the box is a separate text.
    EXPECT_EQ(box->getEditBox()->getText(), "");
    EXPECT_EQ(box->getEditBox()->getPlaceHolder(), "Your name");
}

TEST_F(CourseShareTest, EntriesStartFromTheStoredRecordAndOlderPlaceholderTextsStay) {
    CourseShareData card;
    card.name = "填写姓名";  // what older files stored for an untouched card
    card.desc = "Crane";
    storeCard(1, 0, card);
    CourseShare* share = openCard();
    tap(share, "nameEdit");
    EXPECT_EQ(popUp<KelEditBox>()->getEditBox()->getText(), "填写姓名");
    typeInto("Ann");
    EXPECT_EQ(text(share, "name"), "Ann");
    tap(share, "nameEdit");  // unsaved: the entry offers the stored name again
    EXPECT_EQ(popUp<KelEditBox>()->getEditBox()->getText(), "填写姓名");
    // An empty entry brings the placeholder back on the card, but finish then stores an empty
    // name, so the old placeholder text leaves the record.
    typeInto("");
    EXPECT_EQ(text(share, "name"), "填写姓名");
    tap(share, "descEdit");
    // Percent signs would be altered, or read arguments that do not exist, if the text were used
    // as a format string; it must come back unchanged.
    typeInto("%s%n%d 长文本");
    tap(share, "finish");
    const CourseShareData stored = CourseManager::getInstance()->getCourseStage(1).shareData;
    EXPECT_EQ(stored.name, "");
    EXPECT_EQ(stored.desc, "%s%n%d 长文本");
}

TEST_F(CourseShareTest, PickerResultsFillTheCardUntilFinishStoresThem) {
    CourseShare* share = openCard();
    tap(share, "sexEdit");
    tap(popUp<SexChoice>(), "women");
    tap(popUp<SexChoice>(), "ok");
    tap(share, "ageEdit");
    // Ages are held between 3 and 99: 150 becomes 99 here, and 1 becomes 3 on the second card.
    popUp<AgeChoice>()->initOther(150);
    tap(popUp<AgeChoice>(), "ok");
    tap(share, "timeEdit");
    popUp<TimeChoice>()->initOther(1, 5);
    tap(popUp<TimeChoice>(), "ok");
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(KelTool::getNodeByName("sex", share))->getRenderFile(),
              ShareCardCore::kSexPictures[1]);
    EXPECT_EQ(text(share, "age"), "99");
    EXPECT_EQ(text(share, "time"), "1小时5分钟");
    // Nothing is stored before "finish"; "return" drops it.
    EXPECT_EQ(CourseManager::getInstance()->getCourseStage(1).stage, 0);
    tap(share, "return");
    EXPECT_EQ(share->getParent(), nullptr);
    share = openCard();
    EXPECT_EQ(text(share, "age"), "3");
    tap(share, "ageEdit");
    popUp<AgeChoice>()->initOther(1);
    tap(popUp<AgeChoice>(), "ok");
    tap(share, "finish");
    const CourseShareData stored = CourseManager::getInstance()->getCourseStage(1).shareData;
    EXPECT_EQ(stored.age, 3);
    // Still 0 although the first card had picked picture 1: that card was left by return, and the
    // second one started from the stored record.
    EXPECT_EQ(stored.sex, 0);
    // The age survives a reload of the stage file.
    CourseShareData aged = stored;
    aged.age = 42;
    ASSERT_TRUE(CourseManager::getInstance()->saveEditShare(1, aged));
    CourseTool::initCourseInfo();
    EXPECT_EQ(CourseManager::getInstance()->getCourseStage(1).shareData.age, 42);
}

TEST_F(CourseShareTest, PhotosCoverTheirAreaAndBadFilesLeaveTheButtonAsLaidOut) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        float scale;  // 0: the button stays as laid out
    };
    const auto png = [](int w, int h) {
        return [w, h](const std::string& path) { ASSERT_TRUE(PngFiles::write(path, w, h)); };
    };
    const auto bytes = [](std::string content) {
        return [content](const std::string& path) { std::ofstream(path, std::ios::binary) << content; };
    };
    const auto truncated = [png](const std::string& path) {
        // A PNG's signature and header chunk take 33 bytes, so cutting at 60 leaves the size
        // readable but the picture data incomplete.
        png(64, 64)(path);
        std::filesystem::resize_file(path, 60);
    };
    // A valid header claiming 16384 x 16384 with no pixel data behind it.
    const auto huge = [](const std::string& path) {
        // Both dimensions are big-endian 0x4000. At four bytes a pixel the picture would need 1
        // GiB, so the size in a header alone must not get it shown.
        std::vector<uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                       0, 0, 0x40, 0, 0, 0, 0x40, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header.data()), header.size());
    };
    // Covering the 480 x 640 button takes the larger of 480 / width and 640 / height. For 4000 x
    // 3000 these are 0.12 and about 0.213, so the height decides; for 480 x 1280 they are 1 and
    // 0.5, so the width decides and the picture is taller than its area.
    const Case cases[] = {
        {"960 x 960", png(960, 960), 640.0f / 960},
        {"480 x 1280", png(480, 1280), 1.0f},
        {"4000 x 3000", png(4000, 3000), 640.0f / 3000},
        {"missing", nullptr, 0},
        {"empty file", bytes(""), 0},
        {"not a PNG", bytes("GIF89a not a png at all"), 0},
        {"truncated", truncated, 0},
        {"claims 16384 x 16384", huge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use course 1's photo path; without this the missing case would find the 4000 x
        // 3000 picture of the case before it.
        std::filesystem::remove(photoPath(1));
        if (c.write) c.write(photoPath(1));
        CourseShare* share = openCard();
        engine::ui::Button* photo = button(share, "photoBtn");
        if (c.scale > 0) {
            EXPECT_NEAR(photo->getScale(), c.scale, 1e-5);
            EXPECT_EQ(photo->getNormalFile(), engine::FileUtils::getInstance()->getWritablePath() + "/course_share_1.png");
        } else {
            EXPECT_EQ(photo->getScale(), 1.0f);
            EXPECT_EQ(photo->getNormalFile(), "res/ui/course/share/share_photo.png");
            EXPECT_EQ(photo->getContentSize(), engine::Size(480, 640));
            EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureForKey(photoPath(1)), nullptr);
        }
        share->removeFromParent();
        engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    }
}

TEST_F(CourseShareTest, ASecondPhotoOfTheSameNameShowsInTheCapturedCard) {
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    ASSERT_TRUE(PngFiles::write(photoPath(1), 480, 640, PngFiles::Kind::Rgba, red));
    storeCard(1, 0, {});
    CourseShare* share = openCard();
    // The lambda is called on the spot, so the setting receives the green picture's bytes, not a
    // function.
    keltool().settings().picture = [&green] {
        const std::string temp = engine::FileUtils::getInstance()->getWritablePath() + "green.png";
        PngFiles::write(temp, 480, 640, PngFiles::Kind::Rgba, green);
        return PngFiles::bytesOf(temp);
    }();
    tap(share, "photoBtn");
    tap(popUp<PhotoChoice>(), "ok");
    // The chosen photo arrives on a later frame, so frames must pass before the card is captured.
    frames.step(2);
    tap(share, "finish");
    tap(share, "share");
    PngFiles::Picture capture;
    ASSERT_TRUE(PngFiles::read(writable() + "1.png", capture));
    engine::Node* all = KelTool::getNodeByName("all", share);
    EXPECT_EQ(capture.width, static_cast<int>(all->getContentSize().width));
    EXPECT_EQ(capture.height, static_cast<int>(all->getContentSize().height));
    EXPECT_TRUE(capture.hasAlpha);
    // The photo's centre in the card: the laid-out button at (300, 500) from the lower left.
    const size_t at = (static_cast<size_t>(capture.height - 500) * capture.width + 300) * 4;
    // Green shows that the new file was loaded; a texture still cached under the unchanged name
    // would give red.
    EXPECT_EQ(capture.rgba[at + 0], 0);
    EXPECT_EQ(capture.rgba[at + 1], 255);
    EXPECT_EQ(capture.rgba[at + 2], 0);
    ASSERT_NE(popUp<ShareChoice>(), nullptr);
    EXPECT_EQ(popUp<ShareChoice>()->getTitleString(), "");
}

TEST_F(CourseShareTest, AFailedCaptureSaveOpensNoChooser) {
    storeCard(1, 4, {});
    // A directory with something in it stands where the picture belongs, so the capture cannot be
    // written there.
    std::filesystem::create_directories(writable() + "1.png/occupied");
    CourseShare* share = openCard();
    tap(share, "share");
    EXPECT_EQ(popUp<ShareChoice>(), nullptr);
    EXPECT_EQ(share->getParent(), scene);
    EXPECT_TRUE(shown(share, "share"));
}

TEST_F(CourseShareTest, TheShareTextNamesTheCourseAndTimeVerbatim) {
    CourseShareData card;
    card.hours = 1;
    card.minutes = 5;
    storeCard(1, 4, card);
    // The second title consists of format directives, which would come out changed if the sentence
    // were built with the title inside a format string.
    for (const std::string title : {"小车", "%s%n%x"}) {
        CourseShare* share = openCard(1, title);
        tap(share, "share");
        ShareChoice* chooser = popUp<ShareChoice>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->getContentString(), "我用Pemra智能积木搭建完成了" + title +
                                                   "，耗时1小时5分钟，Pemra智能积木非常有趣，大家快来一起玩吧" +
                                                   AppSettings::getInstance()->getShareLink());
        tap(chooser, "shareBtn3");
        const auto& shares = android::JavaLayer::getInstance()->shareSDKUtils().shares();
        ASSERT_FALSE(shares.empty());
        EXPECT_EQ(shares.back().imagePath,
                  "files/" + engine::FileUtils::getInstance()->fullPathForFilename(ShareChoice::kPicture));
        share->removeFromParent();
    }
}

TEST_F(CourseShareTest, ResultsThatComeAfterTheCardHasGoneDoNothing) {
    CourseShare* share = openCard();  // kept first
    tap(share, "ageEdit");
    // Kept and then detached, the pop-up stays alive with its link to the card and can still
    // answer once the card is destroyed. The entry box below is treated the same way.
    AgeChoice* age = keep(popUp<AgeChoice>());
    age->removeFromParent();
    tap(share, "nameEdit");
    KelEditBox* box = keep(popUp<KelEditBox>());
    box->removeFromParent();
    ASSERT_TRUE(PngFiles::write(photoPath(1), 10, 10));
    tap(share, "photoBtn");
    tap(popUp<PhotoChoice>(), "ok");  // the photo result comes on a later frame
    engine::WeakPtr<CourseShare> gone(share);
    share->removeFromParent();
    // The card was kept first, so this erases its entry and with it the test's last owning
    // reference. The weak pointer confirms below that nothing else, such as a pop-up's callback,
    // keeps the card alive.
    kept_.erase(kept_.begin());
    // These frames let the pending photo result arrive while the card no longer exists.
    frames.step(3);
    ASSERT_TRUE(gone.expired());
    // Back in the scene so that a touch can reach it; its ok now reports an age for a card that is
    // gone.
    scene->addChild(age);
    tap(age, "ok");
    scene->addChild(box);
    box->getEditBox()->setText("late");
    touches.tap(testing_support::TouchInjector::worldCenter(box->getDoneButton()));
    // The box still closes itself, and stage 0 shows that no late answer reached the stored
    // record.
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(CourseManager::getInstance()->getCourseStage(1).stage, 0);
}

TEST_F(CourseShareTest, AFailedStoreSaysSoAndStaysInTheEditingMode) {
    // With a non-empty directory at the stage file's path, finish cannot store the record.
    std::filesystem::create_directories(writable() + CourseTool::kStageFile + "/occupied");
    CourseShare* share = openCard();
    tap(share, "finish");
    PopMenu* dialog = popUp<PopMenu>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, "context"), "Not saved");
    // The dialog only informs, so it offers no cancel; the card behind it keeps finish, which can
    // be tapped again.
    EXPECT_FALSE(shown(dialog, "cancel"));
    EXPECT_TRUE(shown(share, "finish"));
    EXPECT_FALSE(shown(share, "share"));
}

TEST_F(CourseShareTest, EdgeButtonsKeepTheirDistanceFromTheLeftAndEnteringIsCounted) {
    for (float width : {2048.0f, 2400.0f}) {
        setView(width, engine::ResolutionPolicy::FIXED_HEIGHT);
        CourseShare* share = openCard(7);
        // At 2400 the left edge lies 176 units further out, so both buttons go from 100 to -76.
        EXPECT_FLOAT_EQ(KelTool::getNodeByName("return", share)->getPositionX(), 100 - (width - 2048) / 2);
        EXPECT_FLOAT_EQ(KelTool::getNodeByName("last", share)->getPositionX(), 100 - (width - 2048) / 2);
        share->hideStage();
        EXPECT_FALSE(shown(share, "next"));
        share->removeFromParent();
    }
    const auto& events = android::JavaLayer::getInstance()->dataTolstatHelper().events();
    ASSERT_FALSE(events.empty());
    // Opening a card is counted under this event name, with the course id as its value.
    EXPECT_EQ(events.back().name, "course_program");
    EXPECT_EQ(events.back().value, 7);
}

TEST_F(CourseShareTest, LastOpensTheProgrammingPageAndTheStartUpOpenerMakesTheCard) {
    CourseShare::registerOpener();
    CourseInfoMap info;
    info.set("name", engine::Value("吊车"));
    // The opener only makes the card; adding it to the scene is left to the caller, which the test
    // does after checking it.
    auto* card = dynamic_cast<CourseShare*>(CourseScreens::getInstance()->shareCard(2, info));
    ASSERT_NE(card, nullptr);
    keep(card);
    EXPECT_EQ(card->getCourseId(), 2);
    EXPECT_EQ(card->getCourseInfo(), info);
    EXPECT_EQ(text(card, "title"), "吊车");
    scene->addChild(card);

    tap(card, "last");
    EXPECT_EQ(card->getParent(), nullptr);
    CourseProgram* page = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        // The page is found by type among the scene's children, since the tap returns no pointer
        // to it.
        if (auto* found = dynamic_cast<CourseProgram*>(child)) page = found;
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCourseId(), 2);
    EXPECT_EQ(page->getCourseInfo(), info);
    CourseScreens::getInstance()->setShareCardOpener({});
}
