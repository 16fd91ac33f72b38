/*
 * Asks whether to leave the app, with a dialog and a spoken prompt, and ends the director when the
 * answer is yes.
 */
#include "shell/ExitDialog.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "platform/DataTolstatService.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

void ExitDialog::show() {
    DataTolstatService::getInstance()->recordCountEvent("exit_btn");
    CommonManager* common = CommonManager::getInstance();
    PopMenu* dialog = DialogFactory::getInstance()->showDialog(common->getStringByName("toast"),
                                                               common->getStringByName("app_exit_toast"),
                                                               &ExitDialog::onConfirmed, nullptr, false, "dialog");
    if (dialog) dialog->setName(kName);
    VoiceManager::getInstance()->playVoiceNavigation("app_exit_toast");
}

// Static, so the dialog can call it without an object to keep alive. Any button other than 1
// leaves the app running.
void ExitDialog::onConfirmed(int button) {
    if (button == 1) engine::Director::getInstance()->end();
}
