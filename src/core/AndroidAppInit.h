#pragma once

namespace android {
class JavaEnv;
}

class LaunchDelegate;

// The platform's start-up hook, called with the JNI environment before the engine starts the
// app: logs its name at debug level under "main", points the app's platform seams at their
// sources (phone locale from the engine's device, the Java package from the settings, the native
// handlers, the serial-number report to the server), and makes the one LaunchDelegate, which the
// holder keeps for the life of the process. A second call replaces (and destroys) the first one.
void androidAppInit(android::JavaEnv* env);

// The delegate the holder keeps; null before the first androidAppInit.
LaunchDelegate* heldLaunchDelegate();

// Tests: destroys the held delegate.
void releaseLaunchDelegate();
