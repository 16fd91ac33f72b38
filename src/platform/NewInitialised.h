#pragma once

#include <new>

// A no-throw `new` of T followed by its `init()`; null (the object deleted) when either fails.
// For the services' plugins and singletons, which own what they make rather than autoreleasing it.
template <class T>
T* newInitialised() {
    T* made = new (std::nothrow) T();
    if (made && !made->init()) {
        delete made;
        made = nullptr;
    }
    return made;
}
