#pragma once

#include <functional>
#include <string>

// The dialog-factory calls of the server client and the login service: the network-error dialog
// and the "loading" layer. Each goes to the dialog factory unless a hook replaces it (tests); the
// scene query defaults to the director's running scene. Main thread only.
class DialogBridge {
public:
    struct Hooks {
        // A confirmation dialog with OK and Cancel, no action on either, on the running scene,
        // node name "dialog".
        std::function<void(const std::string& title, const std::string& text)> showDialog;
        // A named layer of the given type on the running scene, and its removal by name.
        std::function<void(const std::string& name, int type)> showLayer;
        std::function<void(const std::string& name)> removeLayer;
        std::function<bool()> isSceneRunning;
    };

    static constexpr const char* kLoadingLayer = "loading";
    static constexpr int kLoadingLayerType = 90001;

    static void setHooks(Hooks hooks);
    static void resetHooks() { setHooks(Hooks()); }

    // A failed request shows the network dialog only when its requester set a callback and a
    // scene is running; requests without a callback (start-up checks) fail silently.
    static bool shouldShowNetworkError(bool hasCallback, bool sceneRunning) { return hasCallback && sceneRunning; }
    // Applies that rule with the texts of "toast" and "networkError".
    static void showNetworkError(bool hasCallback);

    static void showLoading();
    static void removeLoading();
};
