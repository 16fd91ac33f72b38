/*
 * Keeps the picked value while the dialog is open and reports it through callBack on "ok"; the
 * caller sets the starting choice with initOther.
 */
#include "course/SexChoice.h"

#include "course/ChoiceSupport.h"

SexChoice* SexChoice::create() { return createWithCsb<SexChoice>(kLayout); }

void SexChoice::initUI() { ChoiceSupport::addBackdrop(this); }

void SexChoice::initOther(int sex) {
    value = sex;
    // Any value other than 0 shows as girl, while `value` keeps the number it was given.
    const bool girl = sex != 0;
    ChoiceSupport::placeX(this, "choice", girl ? 800.0f : 400.0f);
    ChoiceSupport::enable(this, "man", girl);
    ChoiceSupport::enable(this, "women", !girl);
}

void SexChoice::initClick() {
    ChoiceSupport::onClick(this, "ok", [this] {
        // Called before the removal, which may destroy the dialog together with callBack and
        // value.
        if (callBack) callBack(value);
        removeFromParent();
    });
    ChoiceSupport::onClick(this, "cancel", [this] { removeFromParent(); });
    ChoiceSupport::onClick(this, "man", [this] { initOther(0); });
    ChoiceSupport::onClick(this, "women", [this] { initOther(1); });
    BaseCsbLayer::initClick();
}
