/*
 * Opens three course gallery screens on a prepared catalogue and set of course folders, then
 * drives them by taps and checks what they show and open. The fixture writes the catalogue and
 * folders before a gallery is created. Tests read the outcome from the node tree, from strings
 * collected by stub openers, and from the search paths and resolution order of the shared
 * FileUtils. Those two lists are global state, which is why several tests check them right after a
 * tap.
 */
#include "course/MyAnima.h"

#include "course/MyDrawing.h"
#include "course/MyProgram.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "sim/server/PngFiles.h"
#include "tests/src/course/CourseScreenFixture.h"

namespace {

// The array holds a single RGBA value whatever the size, so callers choose nothing but the
// dimensions, which is what the scaling test measures.
std::string picture(int width, int height) {
    const uint8_t rgba[4] = {40, 80, 160, 255};
    return sim::PngFiles::encode(width, height, rgba);
}

class GalleryTest : public CourseScreenFixture {
protected:
    // Adds the new gallery to the scene so that taps can reach it. The null check is an EXPECT
    // because gtest's ASSERT macros return without a value and do not compile in a function that
    // returns a pointer.
    template <class T>
    T* open() {
        T* gallery = keep(T::create());
        EXPECT_NE(gallery, nullptr);
        scene->addChild(gallery);
        return gallery;
    }
    // Keeps the order of the list, so comparing the result checks sorting as well as membership.
    static std::vector<int> ids(const std::vector<CourseListInfo>& courses) {
        std::vector<int> out;
        for (const auto& c : courses) out.push_back(c.courseId);
        return out;
    }
    // Turns the visibility of both paging buttons into one string: "- next" means that only the
    // forward button shows.
    static std::string buttons(BaseCsbLayer* gallery) {
        return std::string(find(gallery, "last")->isVisible() ? "last" : "-") + " " +
               (find(gallery, "next")->isVisible() ? "next" : "-");
    }
    static std::vector<std::string> order() { return engine::FileUtils::getInstance()->getSearchResolutionsOrder(); }
    static std::vector<std::string> paths() { return engine::FileUtils::getInstance()->getSearchPaths(); }
};

}  // namespace

TEST_F(GalleryTest, GalleriesListTheDownloadedCoursesInCatalogueOrder) {
    // Course 2 is in the catalogue but gets no folder, so it is listed nowhere. Course 3, in the
    // second list, is the one the program gallery leaves out. The folders are made in the order 1,
    // 3, 4, so a result of 4, 1, 3 can come from the catalogue order but not from creation or
    // numeric order.
    catalogue({4, 1, 3, 2}, {3});
    for (int id : {1, 3, 4}) course(id);
    EXPECT_EQ(ids(open<MyAnima>()->getCourses()), (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(ids(open<MyDrawing>()->getCourses()), (std::vector<int>{4, 1, 3}));
    // The program gallery: downloaded and with a programming stage.
    EXPECT_EQ(ids(open<MyProgram>()->getCourses()), (std::vector<int>{4, 1}));
}

TEST_F(GalleryTest, LastAndNextShowWhereThereIsAPageToGoTo) {
    const struct {
        std::vector<int> downloaded;
        std::vector<std::string> pages;  // the buttons on each page, paging forward
    } cases[] = {{{}, {"- -"}}, {{1}, {"- -"}}, {{1, 2, 3}, {"- next", "last next", "last -"}}};
    for (const auto& c : cases) {
        // The catalogue holds three courses in each case; the folders alone decide the page count,
        // so those of the previous case have to go first.
        std::filesystem::remove_all(writable_ + "course");
        catalogue({1, 2, 3});
        for (int id : c.downloaded) course(id);
        // The common base pointer as return type lets one loop run three unrelated create calls.
        const std::function<BaseCsbLayer*()> galleries[] = {[this] { return open<MyAnima>(); },
                                                            [this] { return open<MyDrawing>(); },
                                                            [this] { return open<MyProgram>(); }};
        for (const auto& make : galleries) {
            BaseCsbLayer* gallery = make();
            std::vector<std::string> seen;
            for (size_t page = 0; page < c.pages.size(); ++page) {
                // Recorded before the tap, so three courses give three entries from two taps; on
                // the last page the button is hidden and no tap follows.
                seen.push_back(buttons(gallery));
                if (find(gallery, "next")->isVisible()) tap(gallery, "next");
            }
            EXPECT_EQ(seen, c.pages) << typeid(*gallery).name() << " " << c.downloaded.size();
            // Takes this gallery out of the scene before the next one opens, so that it cannot
            // receive the other's taps.
            gallery->removeFromParent();
        }
    }
}

TEST_F(GalleryTest, AnimationPicturesShowAThousandWideAndBuildPicturesAtTheirOwnSize) {
    catalogue({1, 2});
    // The first picture is narrower than 1000 and the second wider, so one has to be enlarged
    // while the other shows that build pictures are not fitted to that width.
    course(1, {{"course_a1.png", picture(800, 600)}, {"course_a2.png", picture(1100, 900)}});
    course(2);  // no pictures: nothing to scale
    MyAnima* anima = open<MyAnima>();
    MyDrawing* drawing = open<MyDrawing>();
    const auto page = [](BaseCsbLayer* gallery, int index) {
        return find<engine::ui::PageView>(gallery, "playList")->getItem(index);
    };
    // 800 wide is scaled by 1.25 to 1000, and 600 high becomes 750; the page is 4 larger each way,
    // giving 1004 by 754. The picture's position, (502, 377), is half of that.
    EXPECT_EQ(page(anima, 0)->getContentSize(), engine::Size(1004, 754));
    EXPECT_EQ(page(drawing, 0)->getContentSize(), engine::Size(1250, 1000));
    auto* first = dynamic_cast<engine::ui::Button*>(page(anima, 0)->getChildren()[0]);
    EXPECT_FLOAT_EQ(first->getScale(), 1.25f);
    EXPECT_EQ(first->getTag(), 1);
    EXPECT_EQ(first->getPosition(), engine::Vec2(502, 377));
    // Page 1 belongs to course 2, whose button keeps scale 1 because it has no picture to fit.
    EXPECT_FLOAT_EQ(page(anima, 1)->getChildren()[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(page(drawing, 0)->getChildren()[0]->getScale(), 1.0f);
    EXPECT_EQ(page(drawing, 0)->getChildren()[0]->getContentSize(), engine::Size(1100, 900));
}

TEST_F(GalleryTest, AnimationTapPlaysTheVideoWithTheLanguageZeroInfoAndThenForgetsTheOrder) {
    catalogue({1, 2});
    // The two names differ, so "1 Car" below proves that the plain plist was read and not the
    // English one.
    course(1, {{"courseInfo.plist", sim::CourseFixture::infoPlist("Car", "", "")},
               {"courseInfo_en.plist", sim::CourseFixture::infoPlist("Car en", "", "")}});
    course(2);
    std::vector<std::string> videos;
    // Stands in for the video screen: it records id and name, then returns an empty node that ends
    // up as the scene's last child.
    CourseScreens::getInstance()->setVideoOpener([&](int id, const CourseInfoMap& info) {
        videos.push_back(std::to_string(id) + " " + info.text("name"));
        return engine::Node::create();
    });
    MyAnima* anima = open<MyAnima>();
    EXPECT_EQ(order(), std::vector<std::string>{""});
    frames.step(1);
    tap(anima, "playList");
    ASSERT_EQ(videos, std::vector<std::string>{"1 Car"});
    const std::string folder = CourseFolder::path(1, true);
    EXPECT_EQ(paths().front(), folder);
    // The course folder goes in front of the empty entry, which stays as the fallback.
    EXPECT_EQ(order(), (std::vector<std::string>{folder, ""}));
    tap(anima, "next");
    EXPECT_EQ(order(), std::vector<std::string>{""});  // paging empties it; the search path stays
    EXPECT_EQ(paths().front(), folder);
    frames.stepSeconds(0.5f);
    // Removes the stub node returned for the first tap, so the second tap meets the gallery again.
    scene->getChildren().back()->removeFromParent();
    tap(anima, "playList");
    EXPECT_EQ(videos.back(), "2 ");  // a folder without the plist: an empty map
}

TEST_F(GalleryTest, BuildTapOpensTheManualViewOnlyWithoutACourse) {
    catalogue({3});
    course(3);
    std::vector<std::string> manuals;
    // Packs the three arguments into one string, so a single comparison covers id, info and the
    // view-only flag.
    CourseScreens::getInstance()->setManualOpener([&](int id, const CourseInfoMap& info, bool viewOnly) {
        manuals.push_back(std::to_string(id) + (info.empty() ? " empty" : " info") + (viewOnly ? " view-only" : ""));
        return engine::Node::create();
    });
    MyDrawing* drawing = open<MyDrawing>();
    frames.step(1);
    tap(drawing, "playList");
    // The id is 0 although the page shows course 3. The course reaches the manual through the
    // front search path alone, which the next check covers.
    EXPECT_EQ(manuals, std::vector<std::string>{"0 empty view-only"});
    EXPECT_EQ(paths().front(), CourseFolder::path(3, false));
    EXPECT_EQ(order(), std::vector<std::string>{""});
}

TEST_F(GalleryTest, ProgramGalleryDrawsOneSampleAtATimeInTheCurrentLanguage) {
    catalogue({1, 2, 3});
    // The three courses cover a drawable sample, a sample file that does not parse, and no sample
    // file.
    fullCourse(1);
    course(2, {{"pro_sample.json", "not a program"}});
    course(3);
    MyProgram* programs = open<MyProgram>();
    engine::Node* icon = find(programs, "icon");
    // Counts children by name instead of looking one up, so a sample left behind by paging would
    // show as 2.
    const auto samples = [icon] {
        size_t n = 0;
        for (engine::Node* child : icon->getChildren()) n += child->getName() == MyProgram::kSampleNode;
        return n;
    };
    EXPECT_EQ(find<engine::ui::Text>(programs, "name")->getString(), "Course 1 en");
    ASSERT_EQ(samples(), 1u);
    engine::Node* sample = icon->getChildByName(MyProgram::kSampleNode);
    EXPECT_GT(sample->getChildrenCount(), 0u);
    // The sample hangs 100 below the top edge of the icon, so its y follows the icon's height.
    EXPECT_EQ(sample->getPosition(), engine::Vec2(400, icon->getContentSize().height - 100));
    EXPECT_FLOAT_EQ(sample->getScale(), 0.7f);
    EXPECT_EQ(paths().front(), CourseFolder::path(1, false));
    EXPECT_EQ(order().front(), CourseFolder::path(1, false));

    // The name already shown was read in English; the new language is checked on the next page,
    // where the suffix is gone.
    language(LANGUAGE_CH);
    tap(programs, "next");
    EXPECT_EQ(find<engine::ui::Text>(programs, "name")->getString(), "Course 2");
    ASSERT_EQ(samples(), 1u);  // text that is no program draws no blocks
    EXPECT_EQ(icon->getChildByName(MyProgram::kSampleNode)->getChildrenCount(), 0u);
    tap(programs, "next");
    EXPECT_EQ(samples(), 0u);  // no sample file
    tap(programs, "last");
    EXPECT_EQ(samples(), 1u);
}

TEST_F(GalleryTest, ProgramGalleryStartReusesTheProgrammingScreen) {
    catalogue({1, 2});
    course(1);
    course(2);
    // Fetched before the gallery opens, so the later comparison can tell reuse from a newly
    // created screen.
    ProgrammingMainLayer* before = ProgramControl::screen();
    MyProgram* programs = open<MyProgram>();
    tap(programs, "next");
    tap(programs, "startBtn");
    // Counting by name catches a second programming screen even if the pointer returned by
    // ProgramControl stayed the same.
    size_t screens = 0;
    for (engine::Node* child : scene->getChildren()) screens += child->getName() == "ProgrammingMainLayer";
    EXPECT_EQ(screens, 1u);
    EXPECT_EQ(ProgramControl::screen(), before);
    EXPECT_TRUE(before->isSliding());
    EXPECT_EQ(programs->getCourseId(), 2);
    const std::vector<std::string> recorded = analytics();
    // The event first, then the screen's own page event.
    EXPECT_EQ(std::vector<std::string>(recorded.end() - 2, recorded.end()),
              (std::vector<std::string>{"recordCalculateEvent course_program=2", "recordPage programs"}));
}
