/*
 * Lets the user pick camera or gallery and passes the choice to the platform service on "ok".
 * Until then a tap only changes the mode, through initOther.
 */
#include "course/PhotoChoice.h"

#include "course/ChoiceSupport.h"
#include "platform/ToolService.h"

PhotoChoice* PhotoChoice::create() { return createWithCsb<PhotoChoice>(kLayout); }

// ShareCardCore::refreshPhoto builds the same name by itself, so the two must change together.
std::string PhotoChoice::fileName(int courseId) { return "course_share_" + std::to_string(courseId) + ".png"; }

void PhotoChoice::initUI() {
    ChoiceSupport::addBackdrop(this);
    initOther(kCamera);
}

void PhotoChoice::initOther(int newMode) {
    mode = newMode;
    const bool camera = newMode == kCamera;
    // The marker stands at 400 for the camera and 800 for the gallery; the chosen button is
    // disabled, the other enabled.
    ChoiceSupport::placeX(this, "choice", camera ? 400.0f : 800.0f);
    ChoiceSupport::enable(this, "photo", !camera);
    ChoiceSupport::enable(this, "img", camera);
}

void PhotoChoice::initClick() {
    ChoiceSupport::onClick(this, "photo", [this] { initOther(kCamera); });
    ChoiceSupport::onClick(this, "img", [this] { initOther(kGallery); });
    ChoiceSupport::onClick(this, "ok", [this] {
        // Built at the tap, so setCourseId may be called after create.
        const std::string name = fileName(courseId);
        if (mode == kCamera) {
            ToolService::getInstance()->openCamera(name, callBack);
        } else {
            ToolService::getInstance()->usePhoto(name, callBack);
        }
        removeFromParent();
    });
    ChoiceSupport::onClick(this, "cancel", [this] { removeFromParent(); });
    BaseCsbLayer::initClick();
}
