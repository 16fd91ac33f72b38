/*
 * Handles the ends of a Ref's life: the last release, the hand-over to the frame's pool, and the
 * record that weak handles watch.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() {
    if (liveness_) {
        liveness_->object = nullptr;
        if (--liveness_->holders == 0) delete liveness_;
    }
}

void Ref::releaseLast() {
    if (refCount_ == 0) {
        log("Ref::release: object %p has no reference left", static_cast<void*>(this));
        return;
    }
    // With the count at 0, a release() during destruction logs and returns instead of deleting
    // twice.
    refCount_ = 0;
    delete this;
}

Ref* Ref::autorelease() {
    Director::getInstance()->getAutoreleasePool()->addObject(this);
    return this;
}

void Ref::freeLiveness(Liveness* liveness) { delete liveness; }

Ref::Liveness* Ref::liveness() const {
    if (!liveness_) liveness_ = new Liveness{const_cast<Ref*>(this), 1};
    return liveness_;
}

}  // namespace engine
