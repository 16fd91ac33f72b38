#pragma once

// The back key's question whether to leave the app, on the running scene: shown under the node
// name "dialog", then named "popscene", so that the back key finds it open. OK ends the app.
class ExitDialog {
public:
    static constexpr const char* kName = "popscene";

    // Records "exit_btn", shows the dialog and says its prompt.
    static void show();
    static void onConfirmed(int button);
};
