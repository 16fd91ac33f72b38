#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}
class PopMenu;

// The one entry for confirmation dialogs, and the named layers made by type. Dialogs and layers go
// on the running scene; nothing is shown while no scene runs. Main thread only; lives from first
// use to the end of the process.
class DialogFactory : public engine::Ref {
public:
    // Layer types of showLayer.
    static constexpr int kTypeNone = 10001;
    static constexpr int kTypeBluetoothList = 10002;
    static constexpr int kTypeBlueConnet = 10003;
    static constexpr int kTypeDeviceList = 10004;
    static constexpr int kTypeLoading = 90001;

    // Told of every dialog shown (new or re-filled): its title, text, node name and the dialog
    // itself, filled and placed (which buttons it shows can be read from it).
    using DialogObserver = std::function<void(const std::string& title, const std::string& text,
                                              const std::string& name, PopMenu* dialog)>;
    // Told of every layer that showLayer adds: its node name and type.
    using LayerObserver = std::function<void(const std::string& name, int type)>;

    static DialogFactory* getInstance();

    bool init() { return true; }

    // Re-uses the dialog named `name` among parent's direct children (parent null: the running
    // scene), re-filling it; otherwise a new dialog goes onto the running scene at the next dialog
    // z-order. The labels are not used: the buttons read "btn_ok" and "btn_cancel". Returns the
    // dialog, or null when nothing could be shown.
    PopMenu* showDialog(const std::string& title, const std::string& text, std::function<void(int)> callback,
                        engine::Node* parent = nullptr, bool onlyOk = false, const std::string& name = "dialog",
                        const std::string& okLabel = "OK", const std::string& cancelLabel = "Cancel");

    // The direct child `name` of parent (null: the running scene) when there is one; otherwise the
    // layer of `type`, named `name` and tagged `type`, added at its own z-order: the scan list, the
    // connect screen, the module list or the loading view. Null (and nothing added) for type
    // 10001, an unlisted type, or a failed creation.
    engine::Node* showLayer(const std::string& name, int type, engine::Node* parent = nullptr);
    // Removes (with clean-up) the direct child `name` of parent (null: the running scene).
    void removeLayer(const std::string& name, engine::Node* parent = nullptr);

    void setDialogObserver(DialogObserver observer) { dialogObserver_ = std::move(observer); }
    void setLayerObserver(LayerObserver observer) { layerObserver_ = std::move(observer); }

private:
    DialogFactory() = default;
    engine::Node* makeLayer(int type);

    DialogObserver dialogObserver_;
    LayerObserver layerObserver_;
};
