#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Prefetch.h"
#include "engine/base/Ref.h"

namespace engine {

namespace {
constexpr size_t kAhead = 32;  // far enough for a drain that only counts down
}  // namespace

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    if (clearing_) return;
    clearing_ = true;
    while (!objects_.empty()) {
        // Swap into a kept buffer so a steady frame rate does not allocate.
        draining_.swap(objects_);
        // A large drain frees objects far apart: ask for each a few places ahead.
        const size_t n = draining_.size();
        const bool ahead = n >= kScatteredFrom;
        for (size_t i = 0; i < n; ++i) {
            if (ahead && i + kAhead < n) prefetchLines(draining_[i + kAhead], 3);
            draining_[i]->release();
        }
        draining_.clear();
    }
    clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
