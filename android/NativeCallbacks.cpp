/*
 * Creates the shared handler table on first use and empties it by assigning a fresh one.
 */
#include "android/NativeCallbacks.h"

namespace android {

NativeCallbacks* NativeCallbacks::getInstance() {
    static NativeCallbacks instance;
    return &instance;
}

void NativeCallbacks::clear() { *this = NativeCallbacks(); }

}  // namespace android
