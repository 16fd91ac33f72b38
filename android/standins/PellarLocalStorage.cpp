/*
 * Sends a saved id to native code on request; the id is captured by value for the later frame.
 */
#include "android/standins/PellarLocalStorage.h"

#include "android/NativeMethods.h"

namespace android {

PellarLocalStorage::PellarLocalStorage() : JavaStandIn("cpp/PellarLocalStorage") {}

void PellarLocalStorage::reportSavedId(int id) {
    deliver([id] { Java_com_tolvex_orrin_cpp_PellarLocalStorage_saveID(id); });
}

}  // namespace android
