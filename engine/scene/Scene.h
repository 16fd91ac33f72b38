#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class BaseLight;
class Camera;

// The root of a scene graph run by the director. Its size is the window size; its lower-left
// corner sits at its position.
//
// It has a default camera of its own (not a child, so 2D trees are as before): flag DEFAULT,
// depth 0, seeing the design plane as it is. Cameras added anywhere under the scene draw too.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    Scene();
    ~Scene() override;

    Camera* getDefaultCamera() const { return defaultCamera_; }
    // The default camera and every camera under the scene, by depth (equal depths: the default
    // first, then tree order).
    std::vector<Camera*> getCameras() const;

    // What one camera draws: the nodes whose camera mask holds its flag while they and all their
    // ancestors are visible, in tree order (cameras and lights themselves are not drawn).
    struct DrawList {
        Camera* camera = nullptr;
        std::vector<Node*> nodes;
    };
    std::vector<DrawList> getDrawLists() const;
    // The lights that light: those under the scene that are visible with all their ancestors, in
    // tree order. Lights, like cameras, are not drawn.
    std::vector<BaseLight*> getLights() const;

private:
    Camera* defaultCamera_ = nullptr;
};

}  // namespace engine
