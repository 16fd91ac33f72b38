/*
 * Fills the age drum, opens it on a given age and, on "ok", passes the chosen age to the callback
 * before closing.
 */
#include "course/AgeChoice.h"

#include "course/ChoiceSupport.h"

AgeChoice* AgeChoice::create() { return createWithCsb<AgeChoice>(kLayout); }

void AgeChoice::initUI() {
    ChoiceSupport::addBackdrop(this);
    drum.attach(dynamic_cast<engine::ui::ListView*>(getNodeByName("ageList")));
    drum.fill(2, 100);
}

// Age 10 jumps to 9; ages 1 and 120 jump to the ends, 1 and 99.
void AgeChoice::initOther(int age) {
    // The row below the value's row goes to the bottom of the window.
    drum.jumpTo(age <= 2 ? 1 : age <= 99 ? age - 1 : 99);
}

void AgeChoice::initClick() {
    ChoiceSupport::onClick(this, "ok", [this] {
        if (callBack) callBack(drum.value());
        removeFromParent();
    });
    ChoiceSupport::onClick(this, "cancel", [this] { removeFromParent(); });
    BaseCsbLayer::initClick();
}
