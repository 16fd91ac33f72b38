/*
 * Draws the settings screen, its panels and several of the screens opened from it, and saves each
 * picture as a PNG under /tmp. Apart from the settings screen's init nothing is asserted, so the
 * pictures are for looking at.
 */
#include <gtest/gtest.h>
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/Image.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "core/CommonManager.h"
#include "settings/FirmwareUpdate.h"
#include "settings/SettingLayer.h"
#include "settings/LanguageLayer.h"
#include "settings/VersionInfo.h"
#include "settings/ProblemLayer.h"
#include "settings/UserFeedbackLayer.h"
#include "support/FirmwareRig.h"
namespace {
void shot(const char* f) {
    auto* image = engine::utils::captureScene(engine::Director::getInstance()->getRunningScene());
    image->saveToFile(std::string("/tmp/") + f, true);
}
}
TEST(ScratchShot, Settings) {
    testsupport::FirmwareRig rig;
    auto* s = new SettingLayer(); ASSERT_TRUE(s->init()); s->autorelease(); rig.scene()->addChild(s);
    rig.frames(30);
    shot("set_voice.png");
    // The hide methods take true to hide and false to show. The old panel is hidden before the
    // next is shown, so each picture has one panel.
    s->hideVoice(true); s->hideUpgrade(false); shot("set_upgrade.png");
    s->hideUpgrade(true); s->hideLanguage(false); shot("set_language.png");
    s->hideLanguage(true); s->hideAboutus(false); shot("set_about.png");
    s->hideAboutus(true); s->hideHelp(false); shot("set_help.png");
    auto* l = LanguageLayer::create(); s->addChild(l); rig.frames(1); shot("language.png"); l->removeFromParent();
    auto* v = VersionInfo::create(); s->addChild(v); rig.frames(1); shot("version.png"); v->removeFromParent();
    auto* p = new ProblemLayer(); p->init(); p->autorelease(); s->addChild(p);
    // Puts the questions in place directly, so initList() can fill the page without waiting for a
    // server reply.
    CommonManager::getInstance()->setQuestionList({{1, "How do I connect the robot?", "Switch it on."}, {2, "Why does a motor not turn?", std::string(600, 'x')}});
    p->initList(); rig.frames(2); shot("faq.png"); p->removeFromParent();
    auto* u = new UserFeedbackLayer(); u->init(); u->autorelease(); s->addChild(u); rig.frames(1); shot("feedback.png");
}
