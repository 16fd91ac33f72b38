#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Layer.h"

class KelHttpClient;

namespace engine {
class Node;
}
namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

// The FAQ page: a dimmed layer that asks the server for the questions each time it enters the
// scene and lists them; a tap on a question unfolds its answer below it (any number may be open).
// A reply that comes after the page has gone changes nothing: the page detaches every request it
// made, and their callbacks hold it weakly. Modal.
class ProblemLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/set/problemLayer.csb";
    static constexpr const char* kItemLayout = "csb/set/problemNode.csb";

    ProblemLayer() = default;
    ~ProblemLayer() override;
    void onEnter() override;
    // False only when the layer cannot be made.
    bool init() override;

    // Rebuilds the list from the stored questions; every answer folded.
    void initList();
    void onClickOkItem(engine::Ref*) {}

    engine::ui::ListView* getList() const { return list; }

private:
    // Folds or unfolds one item.
    void toggle(engine::ui::Widget* item, engine::Node* itemRoot);

    engine::ui::ListView* list = nullptr;
    // The latest request, and every request made, so each can be detached.
    std::shared_ptr<KelHttpClient> client;
    std::vector<std::weak_ptr<KelHttpClient>> clients;
};
