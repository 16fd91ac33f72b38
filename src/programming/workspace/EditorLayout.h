#pragma once

#include <string>

#include "core/KelTool.h"
#include "engine/scene/Node.h"

// What the parameter editors share when they build themselves from their layout files.
class EditorLayout {
public:
    // The layout at `path` anchored at its middle on the visible area's centre, named `name` and
    // added to `host` at `zOrder`; null (logged by the loader) when it does not load.
    static engine::Node* addCentred(engine::Node* host, const std::string& path, const std::string& name,
                                    int zOrder = 0);
    // The first node of that name and class below `root` (depth first, `root` included).
    template <class T>
    static T* find(engine::Node* root, const std::string& name) {
        return dynamic_cast<T*>(KelTool::getNodeByName(name, root));
    }
    // The dim mask behind a pop-up's content: z-order -1, swallowing every touch it gets.
    static bool addMask(engine::Node* host);
    // A swallowing one-by-one listener at the node's place in the draw order, routed to the node's
    // touch-began (and, with `ended`, touch-ended) handler.
    static void listenTouches(engine::Node* node, bool ended = false);
    // Shown or hidden, and taking taps or not, together.
    static void setActive(engine::Node* widget, bool on);
    // Scales by 1.2 over 0.4 s and back, for ever.
    static void pulse(engine::Node* node);
    // `chinese` in either Chinese script (languages 0 and 1), which take larger type, else `other`.
    static float fontSize(float chinese, float other);
    // Removes the pop-up with the close sound.
    static void close(engine::Node* popup);
};
