/*
 * Plays one long scenario file through the host and then checks its traces: the printed lines, the
 * speeds sent to the robot and the screenshots on disk. The fixture gives the app a temporary
 * folder for the shots and removes it afterwards. All the checks read the result of that single
 * run, so they come after it and do not affect one another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "host/HostApp.h"
#include "host/ScenarioRunner.h"
#include "support/TempFolder.h"

using host::HostApp;
using host::ScenarioRunner;

namespace {

class EditorScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        shots_ = testing_support::TempFolder::make("orrin-editor-shots");
        HostApp::Options options = HostApp::defaultOptions();
        options.shotsDir = shots_;
        app_ = std::make_unique<HostApp>(options, out_);
        ASSERT_TRUE(app_->setUp());
    }
    void TearDown() override {
        // The app goes first, so it is no longer there when its screenshot folder is deleted.
        app_.reset();
        std::filesystem::remove_all(shots_);
    }
    bool printed(const std::string& text) const { return out_.str().find(text) != std::string::npos; }

    // Declared ahead of the app, which writes to it, so it outlives the app.
    std::ostringstream out_;
    std::string shots_;
    std::unique_ptr<HostApp> app_;
};

TEST_F(EditorScenarioTest, EveryEditorOnceWithItsChoiceInTheBlockAndTheFile) {
    // Ends the test if the scenario fails, since the checks below would then only repeat that
    // failure many times over.
    ASSERT_EQ(ScenarioRunner(*app_).runFile(std::string(ORRIN_RES_DIR) + "/scenarios/editors.txt"), 0) << out_.str();
    for (const char* line : {"] editor ui_pro_color opened\n", "] param 1 FileNode_Color title \"\" tag -1 colour 7\n",
                             "] editor ui_pro_color closed\n", "] param 1 vacancy_input title \"80\" tag -1\n",
                             "] param 10 vacancy_input title \"3\" tag -1\n",
                             "] param 2 FileNode_2 title \"Tilt left\" tag 2\n",
                             "] param 3 FileNode_2 title \"Cow\" tag -1 colour 10\n",
                             "] param 4 FileNode_2 title \"speed\" tag 1700000008\n",
                             "] param 7 FileNode_1 title \"left\" tag 2\n", "] param 6 FileNode_1 title \"40\" tag -1\n",
                             "] param 8 FileNode_list title \">=\" tag 2\n", "] editor CourseBookShow opened\n",
                             "] editor ui_proVolumeSelector closed\n"}) {
        EXPECT_TRUE(printed(line)) << line;
    }
    // The run drove the motor of the chosen colour at the chosen speed.
    bool driven = false;
    // Passes if the pair turns up anywhere among the recorded speeds. 7 is the colour and 80 the
    // number that the lines above expect in parameter 1.
    for (const auto& speed : app_->robotSpeeds()) driven = driven || speed == std::make_pair(7, 80);
    EXPECT_TRUE(driven);
    // The hold opened nothing: the keyboard opens once for the motor block, once for the wait.
    std::string text = out_.str();
    size_t count = 0;
    // Each search starts one character past the last match, so every opening is counted once and
    // the loop ends at npos.
    for (size_t at = text.find("editor ui_proKeyboardLayer opened"); at != std::string::npos;
         at = text.find("editor ui_proKeyboardLayer opened", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 2u);
    // The confirm button lets its touch go on to the row beneath, which the block then takes.
    EXPECT_TRUE(printed("] param 4 FileNode_2 title \"fast\" tag 1700000008\n"));
    // The saved block has to agree with the printed line: the tag is stored under the parameter's
    // name and the title as the text.
    EXPECT_TRUE(printed("{\"Index\":12,\"FileNode_2\":\"1700000008\",\"Text\":\"fast\"}"));
    for (const char* shot : {"canvas", "colour", "slider", "keypad", "direction", "sound", "variable-add", "variable",
                             "voice", "loudness", "picker", "handbook"}) {
        // The names are joined without a separator, so the folder's string has to end with one.
        EXPECT_TRUE(std::filesystem::is_regular_file(shots_ + "editors/" + shot + ".png")) << shot;
    }
}

}  // namespace
