/*
 * Lets the user pick hours and minutes on two drums and hands both to callBack on ok.
 */
#include "course/TimeChoice.h"

#include "course/ChoiceSupport.h"

TimeChoice* TimeChoice::create() { return createWithCsb<TimeChoice>(kLayout); }

void TimeChoice::initUI() {
    ChoiceSupport::addBackdrop(this);
    hoursDrum.attach(dynamic_cast<engine::ui::ListView*>(getNodeByName("list1")));
    hoursDrum.fill(-1, 100);
    minutesDrum.attach(dynamic_cast<engine::ui::ListView*>(getNodeByName("list2")));
    minutesDrum.fill(-1, 61);
}

void TimeChoice::initOther(int hours, int minutes) {
    // Hours go in as hours + 2, so 5 becomes 7; negatives become 1 and anything from 98 up becomes
    // 100.
    hoursDrum.jumpTo(hours < 0 ? 1 : hours < 98 ? hours + 2 : 100);
    minutesDrum.jumpTo(minutes < 0 ? 1 : minutes < 59 ? minutes + 2 : 61);
}

void TimeChoice::initClick() {
    ChoiceSupport::onClick(this, "ok", [this] {
        // Runs before the removal, which may end this layer's life.
        if (callBack) callBack(hoursDrum.value(), minutesDrum.value());
        removeFromParent();
    });
    ChoiceSupport::onClick(this, "cancel", [this] { removeFromParent(); });
    BaseCsbLayer::initClick();
}
