#pragma once

// Native calls that belong to no service: unzip through BluetoothUtils (package "cpp") and the
// keyboard hide of the engine's own Java activity. A missing method is logged and does nothing.

// The engine's activity class sits outside the app's package.
constexpr const char* kEngineActivityClass = "engine/lib/EngineActivity";

// Null texts pass as Java nulls.
void CommonJNI_unzip(const char* zipPath, const char* folder);
void setHideKeyboard();
