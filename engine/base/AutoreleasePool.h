#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects handed over by autorelease(); each entry is released once when the pool is drained,
// which the director does at the end of every frame.
class AutoreleasePool {
public:
    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool();

    void addObject(Ref* object);
    // Releases every entry. Objects autoreleased by destructors during the drain are released too.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }
    bool isClearing() const { return clearing_; }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
    bool clearing_ = false;
};

}  // namespace engine
